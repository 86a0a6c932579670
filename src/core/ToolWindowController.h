#pragma once

#include "core/Services.h"

#include <QString>
#include <functional>

namespace tess {

// What every tool window shares: its remembered place (and for some windows size) in
// twips, whether it is loaded and shown, and its own close steps. The window in ui/ reads
// the geometry when it opens and writes it back when it moves.
class ToolWindowController {
public:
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

    // The common cancel of the die view's current tool (set by the main controller).
    std::function<void(bool noClear)> commonCancel;
    // Asks the window layer to show, hide or raise this window.
    std::function<void(ToolWindowController &)> windowChanged;

protected:
    virtual void onLoad() {}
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
