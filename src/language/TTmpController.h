#pragma once

#include "core/ProcessStarter.h"
#include "core/ToolWindowController.h"
#include "language/DocLinks.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>

namespace tess {

class URLController;

// The texts the Documentation window hands to the link dialog (from the label table).
struct LinkDialogTexts {
    QString AddUrlCaption, AddUrlComment;
    QString AddFileCaption, AddFileComment;
    QString EditCaption, EditComment;
};

// The "Documentation" window: the project's document links as a plain list, opened with the
// helper programs of the settings and edited through the link dialog. Adding, editing and
// removing a link log the lines that replay them (URLADD, URLEDIT, URLREMOVE), so a run log
// keeps the links; viewing and sending to a helper log nothing.
class TTmpController : public ToolWindowController {
public:
    explicit TTmpController(Services services)
        : ToolWindowController(services, QStringLiteral("TTmp"), QStringLiteral("Documentation"), true)
    {
    }

    // The link dialog it opens for Add URL, Add File and Edit (set by the program).
    URLController *linkDialog = nullptr;
    // Starts the helper programs; a test may put its own.
    ProcessStarter *starter = &defaultStarter_;
    // Tells the window that the list text changed.
    std::function<void()> textChanged;

    // The list `Doc`: its text (CR-LF line ends) and its selection, in characters of the text.
    QString docText;
    int selStart = 0;
    int selLength = 0;
    QString docToolTip;
    QString selectedText() const { return docText.mid(selStart, selLength); }

    // Menu items by name ("DoFiles", "DoView", "DoOpenWith", "DoOWBrowser", ..., "DoExit").
    struct MenuItem {
        QString caption;
        bool enabled = true;
    };
    std::map<QString, MenuItem> menu;
    LinkDialogTexts linkTexts;

    // Rebuilds the list text from DocLinks (loads the window when it is not loaded).
    void UpdateDoc();
    // The list follows the project's links.
    bool follow() override;
    // A mouse button released over the list with the caret at `caret`: selects the title of
    // that line (nothing on a comment line).
    void DocMouseUp(int caret);
    // Opens the link of the selected title: by the link's form, or with the chosen helper.
    void OpenDocLink(std::optional<HelperRule> choice = std::nullopt);
    // The Send To submenu opens: its items are enabled by the helpers set.
    void DoOpenWith_Click();
    void DoAdd_Click() { addLink(false); }
    void DoAddFile_Click() { addLink(true); }
    void DoEdit_Click();
    void DoRemove_Click();
    void DoExit_Click() { close(true); }
    // Each time the window becomes active: the list's tool tip.
    void Activate();
    // The pointer moved over the window at its current place, and after a layout: the die
    // view redraws under it (after a move only when it moved since the last redraw).
    void MouseMoved();
    void LaidOut();

    // The Send To items in menu order, with their helpers.
    struct SendToItem {
        const char *name;
        HelperRule rule;
    };
    static const std::array<SendToItem, 7> &sendToItems();

protected:
    void onLoad() override;

private:
    void addLink(bool file);
    bool showLinkDialog();

    QtProcessStarter defaultStarter_;
    int redrawLeft_ = 0, redrawTop_ = 0;
};

} // namespace tess
