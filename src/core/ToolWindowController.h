#pragma once

#include "core/Services.h"

#include <QString>
#include <functional>

namespace tess {

// What every tool window shares: its remembered place (and for some windows size) in
// twips, whether it is loaded and shown, and its own close steps. The window in ui/ reads
// the geometry when it opens and writes it back when it moves. Besides: the redraw of the
// die view after the window was dragged over it, what Esc does, the activation step (captions
// and tool tips), and the value boxes that commit once, when they lose the focus changed.
class ToolWindowController {
public:
    // What Esc does in the window: nothing, the die view's common cancel, or the window's own.
    enum class EscKind { Nothing, CommonCancel, Own };

    ToolWindowController(Services services, QString form, QString title, bool keepsSize);
    virtual ~ToolWindowController() = default;

    const QString &form() const { return form_; }
    const QString &title() const { return title_; }
    bool keepsSize() const { return keepsSize_; }

    int left = 0, top = 0, width = 0, height = 0;
    bool loaded = false;
    bool visible = false;
    bool owned = false; // shown owned by the main window

    // Loads the window (hidden) when it is not loaded; its geometry stays as remembered.
    void load();
    // Loads it and shows it, owned by the main window or not.
    void show(bool ownedByMain);
    // Closes a loaded window: runs its own close steps, then unloads it. A window that is
    // not loaded is left alone. byUser: closed by its close box or its own buttons.
    void close(bool byUser = false);
    // Unloads it without its close steps and without a log line: the undo of a load made by a
    // command line that then failed.
    void unloadQuietly();
    // Open: loaded and shown. An open window follows the design after every command.
    bool isOpen() const { return loaded && visible; }

    // The design may have changed since the window last took its values from it (a command by
    // menu, key, mouse or script line, a failed command put back): takes again only what now
    // differs from what they were taken from, and never logs, asks, redraws or opens anything.
    // What the person chose in the window and the design has not overtaken stays. True when a
    // value changed, so that the window shows them again.
    virtual bool follow() { return false; }

    // The place the frame last saw the window at (twips); set at load and after each redraw
    // on drag.
    int FrmL = 0, FrmT = 0;
    // The text of the focused value box when it got the focus; one for all boxes of a window.
    QString TD;
    EscKind esc = EscKind::Nothing;
    // The frame redraws the die view after the window was dragged (MouseMoved).
    bool redrawOnDrag = false;

    // The mouse moved over the window, now at (left, top) twips: when it has been dragged since
    // the frame last looked, pending events run, the die view is redrawn without clearing,
    // and the new place is remembered. A move without a change of place draws nothing.
    void MouseMoved(int leftTwips, int topTwips);
    // Esc went down in the window. The window never closes on it.
    void KeyEsc();
    // The window became active: its captions and tool tips from the language tables.
    void Activate();

    // Value boxes. A box's text is normalised as TextToNumber of it in `format` (a precision
    // text such as "0.000", or "0" for counts). Getting the focus normalises and copies it
    // into TD; losing it normalises again and returns true (TD taking the text) when it then
    // differs from TD: the caller runs the box's commit. Equal text: nothing happens.
    static QString NormaliseBox(const QString &text, const QString &format);
    void BoxFocusIn(QString &text, const QString &format);
    bool BoxFocusOut(QString &text, const QString &format);

    // The common cancel of the die view's current tool (set by the main controller).
    std::function<void(bool noClear)> commonCancel;
    // Asks the window layer to show, hide or raise this window.
    std::function<void(ToolWindowController &)> windowChanged;

protected:
    virtual void onLoad() {}
    virtual void onEsc() {}
    virtual void onActivate() {}
    virtual void onClose(bool /*byUser*/) {}
    void log(const QString &line);
    void cancelTool(bool noClear = false)
    {
        if (commonCancel)
            commonCancel(noClear);
    }
    void clearPadSelection();

    Services services_;

private:
    QString form_;
    QString title_;
    bool keepsSize_;
};

} // namespace tess
