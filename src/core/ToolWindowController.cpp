/*
 * Runs the life of a tool window apart from its drawing: load() runs onLoad once, show() loads
 * first, and close() resets the flags before onClose. A change of visibility is passed on through
 * the optional windowChanged callback. TD holds the text of the box in focus, set on entry and
 * compared on leaving.
 */
#include "core/ToolWindowController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"

namespace tess {

ToolWindowController::ToolWindowController(Services services, QString form, QString title, bool keepsSize)
    : services_(services), form_(std::move(form)), title_(std::move(title)), keepsSize_(keepsSize)
{
}

void ToolWindowController::load()
{
    if (loaded)
        return;
    // Set before onLoad, so that a load() or show() called from there does not start it again.
    loaded = true;
    FrmL = left;
    FrmT = top;
    TD.clear();
    onLoad();
}

void ToolWindowController::show(bool ownedByMain)
{
    load();
    owned = ownedByMain;
    visible = true;
    if (windowChanged)
        windowChanged(*this);
}

void ToolWindowController::close(bool byUser)
{
    if (!loaded)
        return;
    // Unloaded first, so a close step that runs the common cancel does not close it again.
    loaded = false;
    visible = false;
    onClose(byUser);
    if (windowChanged)
        windowChanged(*this);
}

void ToolWindowController::unloadQuietly()
{
    if (!loaded)
        return;
    // Remembered before the flags are cleared; onClose is not run on this path.
    const bool wasVisible = visible;
    loaded = false;
    visible = false;
    if (wasVisible && windowChanged)
        windowChanged(*this);
}

void ToolWindowController::MouseMoved(int leftTwips, int topTwips)
{
    // FrmL and FrmT hold the position last drawn for, so an unmoved window causes no redraw.
    if (leftTwips == FrmL && topTwips == FrmT)
        return;
    services_.view.processEvents();
    {
        ScopedValue<bool> noClear(services_.state.NoClear[0], true);
        services_.view.drawDieData();
    }
    FrmL = leftTwips;
    FrmT = topTwips;
}

void ToolWindowController::KeyEsc()
{
    switch (esc) {
    case EscKind::Nothing:
        break;
    case EscKind::CommonCancel:
        cancelTool();
        break;
    case EscKind::Own:
        onEsc();
        break;
    }
}

void ToolWindowController::Activate()
{
    load();
    onActivate();
}

QString ToolWindowController::NormaliseBox(const QString &text, const QString &format)
{
    return FormatNumber(TextToNumber(text), format);
}

void ToolWindowController::BoxFocusIn(QString &text, const QString &format)
{
    text = NormaliseBox(text, format);
    TD = text;
}

bool ToolWindowController::BoxFocusOut(QString &text, const QString &format)
{
    text = NormaliseBox(text, format);
    // Both texts are in the same format, so "5" typed over "5.00" is no change.
    if (text == TD)
        return false;
    TD = text;
    return true;
}

void ToolWindowController::log(const QString &line)
{
    LogCommand(services_, line);
}

void ToolWindowController::clearPadSelection()
{
    for (auto &p : services_.state.Pads)
        p.Selected.clear();
}

} // namespace tess
