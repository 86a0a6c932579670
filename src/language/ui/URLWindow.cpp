/*
 * Lays out the link dialog from design measures in twips and keeps its widgets and the
 * controller's values in step. Typing goes into LK at once, a button click goes to the controller,
 * and refresh() brings the controller's values back. The dialog does not close itself on a click:
 * the controller unloads, its windowChanged hook fires, and the hook ends the modal loop. That
 * hook is borrowed for the dialog's lifetime and given back in the destructor.
 */
#include "language/ui/URLWindow.h"

#include "language/URLController.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tess {

// The scale is raised to at least 1 because each measure below is divided by it.
URLWindow::URLWindow(URLController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller), tpp_(std::max(1, twipsPerPixel))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setMouseTracking(true);
    // Used when the controller holds no size. At 15 twips per pixel this is 566 by 129 pixels.
    if (controller.width <= 0 || controller.height <= 0)
        resize(8490 / tpp_, 1935 / tpp_);
    move(controller.left / tpp_, controller.top / tpp_);
    auto px = [this](int l, int t, int w, int h) { return QRect(l / tpp_, t / tpp_, w / tpp_, h / tpp_); };

    const QRect labelPlaces[] = {px(120, 180, 675, 195), px(120, 480, 675, 195), px(120, 780, 675, 195)};
    const QRect boxPlaces[] = {px(900, 120, 2415, 255), px(900, 420, 2415, 255), px(900, 720, 2415, 255)};
    const QRect buttonPlaces[] = {px(3480, 120, 855, 315), px(4380, 120, 855, 315), px(5280, 120, 855, 315)};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("L%1").arg(i));
        l->setGeometry(labelPlaces[i].adjusted(0, -2, 0, 2));
        labels_[size_t(i)] = l;

        auto *b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("LK%1").arg(i));
        b->setGeometry(boxPlaces[i].adjusted(0, -2, 0, 2));
        // textEdited fires for typing but not for setText(), so refresh() does not echo its own
        // text into the controller.
        connect(b, &QLineEdit::textEdited, this, [this, i](const QString &text) { c_.LK[size_t(i)] = text; });
        boxes_[size_t(i)] = b;

        auto *c = new QPushButton(this);
        c->setObjectName(QStringLiteral("Cmd%1").arg(i));
        c->setGeometry(buttonPlaces[i]);
        // Otherwise Enter in a text box would press one of the buttons.
        c->setAutoDefault(false);
        connect(c, &QPushButton::clicked, this, [this, i] {
            c_.HandleLinkDialogButton(i);
            // The click may have unloaded the controller and so ended the dialog; then there is
            // nothing left to show.
            if (c_.loaded)
                refresh();
        });
        buttons_[size_t(i)] = c;
    }
    // A caption wider than its place (a larger font than the design's) pushes the boxes and
    // buttons right rather than being cut.
    int widest = 0;
    for (size_t i = 0; i < 3; ++i) {
        labels_[i]->setText(c_.labels[i]);
        widest = std::max(widest, labels_[i]->sizeHint().width());
    }
    // The 4 pixels are the least gap between caption and box. At 15 twips per pixel the labels
    // start at 8 and the boxes at 60, so a caption 60 pixels wide gives 60 + 4 - 52 = 12 pixels of
    // shift.
    const int shift = std::max(0, widest + 4 - (boxPlaces[0].left() - labelPlaces[0].left()));
    for (size_t i = 0; i < 3; ++i) {
        labels_[i]->resize(std::max(labels_[i]->width(), widest), labels_[i]->height());
        boxes_[i]->move(boxes_[i]->x() + shift, boxes_[i]->y());
        buttons_[i]->move(buttons_[i]->x() + shift, buttons_[i]->y());
    }
    comment_ = new QLabel(this);
    comment_->setObjectName(QStringLiteral("Comment"));
    comment_->setWordWrap(true);
    comment_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    comment_->setGeometry(px(120, 1140, 5955, 675));

    // The dialog ends when its controller unloads, whoever unloaded it.
    previousHook_ = c_.windowChanged;
    // While the controller stays loaded, notices are passed on to the hook that was there before.
    c_.windowChanged = [this](ToolWindowController &tool) {
        if (!tool.loaded)
            done(QDialog::Rejected);
        else if (previousHook_)
            previousHook_(tool);
    };
    refresh();
    layoutControls();
}

URLWindow::~URLWindow()
{
    // The hook set by the constructor points to this dialog and must not outlive it.
    c_.windowChanged = previousHook_;
}

void URLWindow::refresh()
{
    setWindowTitle(c_.caption);
    comment_->setText(c_.comment);
    buttons_[0]->setVisible(c_.browseVisible);
    for (size_t i = 0; i < 3; ++i) {
        labels_[i]->setText(c_.labels[i]);
        labels_[i]->setToolTip(c_.labelTips[i]);
        buttons_[i]->setText(c_.buttons[i]);
        buttons_[i]->setToolTip(c_.buttonTips[i]);
        boxes_[i]->setToolTip(c_.boxTips[i]);
        // Setting an equal text would still throw the caret to the end, which matters when a
        // refresh comes in the middle of typing.
        if (boxes_[i]->text() != c_.LK[i])
            boxes_[i]->setText(c_.LK[i]);
    }
}

void URLWindow::layoutControls()
{
    // The link and comment boxes and the explanatory text follow the width; the title box
    // and the buttons keep their places. A window too small leaves the rest as it is.
    const int margin = 300 / tpp_;
    for (int i : {1, 2}) {
        QLineEdit *b = boxes_[size_t(i)];
        // At 15 twips per pixel, a window 566 wide with the box at 60 leaves 566 - 60 - 20 = 486.
        const int w = width() - b->x() - margin;
        if (w <= 0)
            return;
        b->resize(w, b->height());
    }
    const int w = width() - comment_->x() - margin;
    const int h = height() - comment_->y() - 600 / tpp_;
    if (w <= 0)
        return;
    // The width is applied before the height is tested, so the text still follows the width when
    // no height is left for it.
    comment_->resize(w, comment_->height());
    if (h <= 0)
        return;
    comment_->resize(w, h);
}

void URLWindow::toolActivated()
{
    c_.Activate();
    // Activate() sets the tool tips in the controller; the refresh carries them to the widgets.
    refresh();
}

void URLWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc cancels the die view's tool, not this dialog.
    if (event->key() == Qt::Key_Escape) {
        c_.KeyDown(27);
        event->accept();
        return;
    }
    ToolWindowFrame::keyPressEvent(event);
}

void URLWindow::mouseMoveEvent(QMouseEvent *event)
{
    ToolWindowFrame::mouseMoveEvent(event);
    c_.MouseMoved();
}

void URLWindow::resizeEvent(QResizeEvent *event)
{
    ToolWindowFrame::resizeEvent(event);
    // The controls are laid out even while hidden; the controller hears of the change only when
    // the window can be seen.
    layoutControls();
    if (isVisible())
        c_.LaidOut();
}

} // namespace tess
