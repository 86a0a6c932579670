#pragma once

#include "core/Records.h"
#include "core/ToolWindowController.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>
#include <functional>

namespace tess {

// The "Data Links" dialog: edits one document link (title, link, comment) for the
// Documentation window and hands it back in `result`. It changes no table itself.
class URLController : public ToolWindowController {
public:
    explicit URLController(Services services)
        : ToolWindowController(services, QStringLiteral("URL"), QStringLiteral("Data Links"), true)
    {
    }

    // The values of the controls.
    QString caption;                  // the window caption
    QString comment;                  // the explanatory text the opener sets
    bool browseVisible = true;
    std::array<QString, 3> LK;        // title, link, comment boxes
    std::array<QString, 3> labels;    // captions of "Title", "Link", "Comment"
    std::array<QString, 3> buttons;   // captions of Browse, Save, Cancel
    std::array<QString, 3> labelTips, boxTips, buttonTips;

    // What the dialog hands back: the saved texts, or an empty link for a cancel.
    DocLink result;

    // Shows the dialog modal over its opener and returns when it has closed (set by the
    // window layer). Unset, the dialog cannot be shown and counts as cancelled.
    std::function<void(URLController &)> runModal;
    // The clock and the locale of the title made when Save finds it empty.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QLocale locale;

    // Shows the dialog modal and waits; it is closed afterwards whatever way it ended.
    void ShowModal();

    // The buttons: 0 Browse, 1 Save, 2 Cancel.
    void HandleLinkDialogButton(int index);
    // A key pressed in the dialog: Esc cancels the die view's current tool; the dialog stays.
    void KeyDown(int key);
    // Each time the dialog becomes active: its tool tips.
    void Activate();
    // The pointer moved over the dialog at its current place: redraws the die view under
    // it once when the dialog moved since the last redraw.
    void MouseMoved();
    // After a layout: the die view redraws under the dialog.
    void LaidOut();

    // The title Save makes from the date and time: dd/mmm/yyyy_hh:mm:ss with AM or PM.
    static QString dateTitle(const QDateTime &when, const QLocale &locale);

protected:
    void onLoad() override;
    void onClose(bool byUser) override;

private:
    void applyLabels();
    int redrawLeft_ = 0, redrawTop_ = 0;
};

} // namespace tess
