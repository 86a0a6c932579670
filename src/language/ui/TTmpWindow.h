#pragma once

#include "core/ui/LongLists.h"
#include "core/ui/ToolWindowFrame.h"

#include <QHash>

class QAction;
class QMenu;
class QMenuBar;

namespace tess {

class TTmpController;

// The "Documentation" window: the list of document links with its Files menu, bound to its
// controller. The list is shown in a fixed-width font so the dashes line up.
class TTmpWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    TTmpWindow(TTmpController &controller, QWidget *parent, int twipsPerPixel);
    ~TTmpWindow() override;

    // Reads the controller's list text, selection, captions and tool tip into the widgets.
    void refresh() override;

    LongTextView *list() const { return doc_; }
    QMenu *filesMenu() const { return files_; }
    QAction *action(const QString &name) const { return actions_.value(name); }

    // Positions in the controller's list text (CR-LF line ends) and in the widget (LF, long
    // lines cut).
    int textPosition(int widgetPosition) const;
    int widgetPosition(int textPosition) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void toolActivated() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void selectTitleAt(int widgetPos);
    void showSelection();
    void takeSelection();

    TTmpController &c_;
    QMenuBar *bar_ = nullptr;
    QMenu *files_ = nullptr;
    QMenu *sendTo_ = nullptr;
    LongTextView *doc_ = nullptr;
    QHash<QString, QAction *> actions_;
    int tpp_;
    bool showing_ = false; // the window itself is setting the list's text or selection
};

} // namespace tess
