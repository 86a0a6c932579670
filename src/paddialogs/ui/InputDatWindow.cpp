/*
 * Shows the die size dialog and keeps its controls in step with the controller. Typed text, radio
 * clicks, focus changes and Enter go to the controller as they happen; it answers through its
 * changed hook, which runs refresh and copies its state into the widgets. The window holds the
 * controller's two hooks until its destructor gives the earlier ones back, so the controller must
 * outlive it, and windows over one controller must go in the reverse order of their making.
 */
#include "paddialogs/ui/InputDatWindow.h"

#include "paddialogs/InputDatController.h"

#include <QApplication>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace tess {

namespace {
// Design places in twips, shown at 15 twips per pixel.
QRect px(int l, int t, int w, int h)
{
    // Whole-number division cuts any remainder: px(1620, 120, 1155, 285) gives 108, 8, 77, 19.
    return {l / 15, t / 15, w / 15, h / 15};
}
} // namespace

InputDatWindow::InputDatWindow(InputDatController &controller, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      c_(controller)
{
    setObjectName(QStringLiteral("InputDat"));
    setWindowTitle(QStringLiteral("Die Data"));
    setFixedSize(4155 / 15, 1110 / 15 + 20);
    const char *captions[] = {"Height", "Width", "Origin"};
    const QRect labelPlaces[] = {px(120, 120, 1455, 255), px(120, 360, 1455, 255), px(120, 780, 1455, 255)};
    for (int i = 0; i < 3; ++i) {
        labels_[size_t(i)] = new QLabel(QString::fromLatin1(captions[i]), this);
        labels_[size_t(i)]->setObjectName(QStringLiteral("L%1").arg(i));
        labels_[size_t(i)]->setGeometry(labelPlaces[i]);
        // refresh marks a label red through the palette's Window colour, which would stay unseen
        // without this fill.
        labels_[size_t(i)]->setAutoFillBackground(true);
    }
    const QRect boxPlaces[] = {px(1620, 120, 1155, 285), px(1620, 420, 1155, 285)};
    for (int i = 0; i < 2; ++i) {
        QLineEdit *b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("T%1").arg(i));
        b->setGeometry(boxPlaces[i]);
        b->setAlignment(Qt::AlignRight);
        b->installEventFilter(this);
        connect(b, &QLineEdit::textEdited, this, [this, i](const QString &text) {
            if (!syncing_)
                c_.SetText(i, text);
        });
        boxes_[size_t(i)] = b;
    }
    origins_[0] = new QRadioButton(QStringLiteral("LLC"), this);
    origins_[1] = new QRadioButton(QStringLiteral("Center"), this);
    for (int i = 0; i < 2; ++i) {
        origins_[size_t(i)]->setObjectName(QStringLiteral("Org%1").arg(i));
        // With exclusivity on, Qt refuses to clear the checked button, so an Org that is neither 0
        // nor 1 could not show as two empty buttons. With it off, a click on the checked button
        // clears it, and the refresh after ChooseOrigin puts the mark back.
        origins_[size_t(i)]->setAutoExclusive(false);
        connect(origins_[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (!syncing_)
                c_.ChooseOrigin(i);
            refresh();
        });
    }
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    ok_->setObjectName(QStringLiteral("Cmd0"));
    cancel_->setObjectName(QStringLiteral("Cmd1"));
    ok_->setGeometry(px(3120, 120, 915, 315));
    cancel_->setGeometry(px(3120, 420, 915, 315));
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, [this] { c_.HandleDieSizeButton(0); });
    connect(cancel_, &QPushButton::clicked, this, [this] { c_.HandleDieSizeButton(1); });

    // The old hooks are saved before bindController overwrites them. The load runs in between, so
    // a change it reports does not reach this window; the refresh at the end shows the loaded
    // state.
    previousChanged_ = c_.changed;
    previousClose_ = c_.closeWindow;
    c_.EnsureLoaded();
    bindController();
    refresh();
}

InputDatWindow::~InputDatWindow()
{
    c_.changed = previousChanged_;
    c_.closeWindow = previousClose_;
}

void InputDatWindow::bindController()
{
    c_.changed = [this] { refresh(); };
    c_.closeWindow = [this] {
        // Up while done runs, so that a close event sent from within it does not call the
        // controller's Close again.
        closing_ = true;
        done(QDialog::Accepted);
        closing_ = false;
    };
}

void InputDatWindow::reopen()
{
    c_.EnsureLoaded();
    bindController();
    refresh();
    if (place_ && !place_->isNull())
        move(place_->x() / 15, place_->y() / 15);
    show();
    raise();
}

void InputDatWindow::refresh()
{
    syncing_ = true;
    // A box that already shows the text is left alone: setText would throw the caret to the end
    // while the user types in the middle.
    for (int i = 0; i < 2; ++i)
        if (boxes_[size_t(i)]->text() != c_.T[size_t(i)])
            boxes_[size_t(i)]->setText(c_.T[size_t(i)]);
    for (int i = 0; i < 2; ++i)
        origins_[size_t(i)]->setChecked(c_.Org == i);
    for (int i = 0; i < 3; ++i) {
        QPalette p = labels_[size_t(i)]->palette();
        p.setColor(QPalette::Window, c_.LabelRed[size_t(i)] ? QColor(255, 0, 0)
                                                             : palette().color(QPalette::Button));
        labels_[size_t(i)]->setPalette(p);
    }
    ok_->setEnabled(c_.OkEnabled);
    setWindowTitle(c_.Caption);
    for (int i = 0; i < 3; ++i) {
        labels_[size_t(i)]->setText(c_.LabelCaption[size_t(i)]);
        labels_[size_t(i)]->setToolTip(c_.LabelTip[size_t(i)]);
    }
    for (int i = 0; i < 2; ++i) {
        boxes_[size_t(i)]->setToolTip(c_.BoxTip[size_t(i)]);
        origins_[size_t(i)]->setText(c_.OrgCaption[size_t(i)]);
        origins_[size_t(i)]->setToolTip(c_.OrgTip[size_t(i)]);
    }
    ok_->setText(c_.CmdCaption[0]);
    ok_->setToolTip(c_.CmdTip[0]);
    cancel_->setText(c_.CmdCaption[1]);
    cancel_->setToolTip(c_.CmdTip[1]);
    // Comes after the captions are set, since the size hints it measures depend on them.
    placeOrigins();
    syncing_ = false;
}

void InputDatWindow::placeOrigins()
{
    // Captions longer than the design's ("Lower Left Corner") push the second option right and
    // widen the window rather than being cut.
    const QRect design[2] = {px(1620, 840, 1095, 195).adjusted(0, -2, 0, 4),
                             px(2760, 840, 1335, 195).adjusted(0, -2, 0, 4)};
    // The first x the next button may take. With captions that fit, the first button is at 108 and
    // 73 wide, so left becomes 108 + 73 + 6 = 187, past the second one's design place 184; that
    // one is 89 wide, left becomes 282, and the window is made 282 wide instead of 277.
    int left = design[0].left();
    for (int i = 0; i < 2; ++i) {
        QRadioButton *o = origins_[size_t(i)];
        const int x = std::max(design[i].left(), left);
        const int w = std::max(design[i].width(), o->sizeHint().width());
        o->setGeometry(x, design[i].top(), w, design[i].height());
        left = x + w + 6;
    }
    const int wide = std::max(4155 / 15, left);
    if (wide != width())
        setFixedSize(wide, height());
}

bool InputDatWindow::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 2; ++i) {
        if (watched != boxes_[size_t(i)])
            continue;
        if (event->type() == QEvent::FocusIn) {
            c_.FocusIn(i);
        } else if (event->type() == QEvent::FocusOut) {
            // Closing can take the focus from a box after the controller has unloaded; such a loss
            // is not passed on.
            if (c_.Loaded)
                c_.FocusOut(i);
        } else if (event->type() == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // The answer is 0 or 1 for a box and 2 for the OK button. Moving the focus sends
                // the FocusOut and FocusIn of the boxes concerned through this same filter.
                const int next = c_.EnterReleased(i);
                if (next == 2)
                    ok_->setFocus();
                else
                    boxes_[size_t(next)]->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape)
                return true; // Enter moves on at its release; Esc does nothing here
        }
    }
    return QDialog::eventFilter(watched, event);
}

void InputDatWindow::setVisible(bool visible)
{
    const bool showing = visible && !isVisible();
    if (!visible)
        activationOwed_ = false;
    // Closed, it hands the keyboard back to the main window, with a window manager or without.
    const QWidget *active = QApplication::activeWindow();
    // Must be worked out before the window is hidden, because both isVisible and the active window
    // change with that. If another window is active, the keyboard is left there.
    const bool handsBack = !visible && isVisible() && (!active || active == this);
    QDialog::setVisible(visible);
    if (handsBack && parentWidget() && parentWidget()->isVisible())
        parentWidget()->window()->activateWindow();
    if (showing && isVisible()) {
        // Set before activateWindow, as the activation may arrive within that call or later;
        // event() then only clears the flag, and the direct call below is the one that counts.
        activationOwed_ = true;
        activateWindow();
        c_.Activate();
    }
}

bool InputDatWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (activationOwed_)
            activationOwed_ = false;
        else
            c_.Activate();
    }
    // An activation after this is a real return to the window, so it must run Activate even if the
    // one owed for the show never came.
    if (event->type() == QEvent::WindowDeactivate)
        activationOwed_ = false;
    // x and y include the window frame, as move expects, so the place does not drift from one
    // showing to the next: 100 pixels are stored as 1500 twips and read back as 100.
    if (event->type() == QEvent::Hide && place_)
        *place_ = QPoint(x() * 15, y() * 15);
    return QDialog::event(event);
}

void InputDatWindow::closeEvent(QCloseEvent *event)
{
    // The close box unloads the dialog; its close line is logged by the controller.
    if (!closing_ && c_.Loaded)
        c_.Close();
    event->accept();
}

void InputDatWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc does nothing in this dialog; Enter is handled by the boxes.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QDialog itself would reject the dialog on Esc and click a default button on Enter,
        // ending it without the controller's say.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InputDatWindow::ShowModal(InputDatController &controller, QWidget *parent, QPoint *placeTwips)
{
    // Lives on the stack: when exec returns, the destructor gives the hooks back to the window
    // that held them before.
    InputDatWindow w(controller, parent);
    w.place_ = placeTwips;
    if (placeTwips && !placeTwips->isNull())
        w.move(placeTwips->x() / 15, placeTwips->y() / 15);
    w.exec();
}

InputDatWindow *InputDatWindow::ShowModeless(InputDatController &controller, QWidget *parent,
                                             QPoint *placeTwips)
{
    auto *w = new InputDatWindow(controller, parent);
    // The pointer is kept, not the point, so the caller's variable must last as long as the window
    // can still be hidden.
    w->place_ = placeTwips;
    if (placeTwips && !placeTwips->isNull())
        w->move(placeTwips->x() / 15, placeTwips->y() / 15);
    w->setModal(false);
    w->show();
    return w;
}

} // namespace tess
