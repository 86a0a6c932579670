#include "core/ToolWindowController.h"

#include "core/CommandLog.h"
#include "core/ProgramState.h"

namespace tess {

ToolWindowController::ToolWindowController(Services services, QString form, QString title, bool keepsSize)
    : services_(services), form_(std::move(form)), title_(std::move(title)), keepsSize_(keepsSize)
{
}

void ToolWindowController::load()
{
    if (loaded)
        return;
    loaded = true;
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
