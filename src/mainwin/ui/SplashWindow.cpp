/*
 * Builds a frameless modal dialog out of hand-placed labels and leaves the decisions about it to a
 * SplashController. The constructor lays out the logo and the controller's texts from measurements
 * in twips, then connects two signals: one switches the cursor, the other accepts the dialog and
 * so ends exec(). The first show starts the controller; after that, key presses and mouse releases
 * are passed on to it.
 */
#include "mainwin/ui/SplashWindow.h"

#include "mainwin/SplashController.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace tess {

namespace {

// The parent owns the label, so nothing here deletes it. Sizes are set as fractional points
// because the layout uses values such as 8.25 and 26.25.
QLabel *makeLabel(QWidget *parent, const QString &text, QRect r, qreal points, bool bold, Qt::Alignment align)
{
    auto *label = new QLabel(text, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    label->setFont(f);
    label->setAlignment(align);
    label->setWordWrap(true);
    label->setGeometry(r);
    label->setAutoFillBackground(false);
    return label;
}

} // namespace

// The controller is kept by reference and must outlive the window.
SplashWindow::SplashWindow(SplashController &controller, QWidget *parent, int twipsPerPixel)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool), controller_(controller)
{
    // Rounds to the nearest pixel: at 15 twips per pixel the width 7305 becomes 487 and the height
    // 4290 becomes 286. twipsPerPixel must not be zero.
    const auto px = [twipsPerPixel](int twips) { return int(std::lround(double(twips) / twipsPerPixel)); };
    const auto rect = [&](int l, int t, int w, int h) { return QRect(px(l), px(t), px(w), px(h)); };

    setModal(true);
    setFixedSize(px(7305), px(4290));
    setStyleSheet(QStringLiteral("tess--SplashWindow { background: rgb(0, 0, 255); }"));
    setAutoFillBackground(true);
    QPalette outer = palette();
    outer.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(outer);

    frame_ = new QFrame(this);
    // Leaves a narrow blue border: at 15 twips per pixel the frame starts at 8 and is 472 wide, so
    // it ends 7 pixels short of the width 487.
    frame_->setGeometry(rect(120, 120, 7080, 4050));
    frame_->setFrameShape(QFrame::NoFrame);
    frame_->setAutoFillBackground(true);
    QPalette inner = frame_->palette();
    inner.setColor(QPalette::Window, QColor(192, 192, 255));
    frame_->setPalette(inner);

    // Positions inside the frame are the window's less the frame's offset.
    const auto inFrame = [&](int l, int t, int w, int h) { return rect(l - 120, t - 120, w, h); };

    auto *logo = new QLabel(frame_);
    logo->setGeometry(inFrame(360, 795, 1815, 2385));
    logo->setFrameShape(QFrame::Box);
    logo->setScaledContents(true);
    // The picture is made at the label's own size, so the geometry has to be set before this.
    logo->setPixmap(QPixmap::fromImage(splashLogo(logo->width(), logo->height())));

    product_ = makeLabel(frame_, controller.productName(), inFrame(2940, 1140, 3450, 1215), 26.25, true,
                         Qt::AlignCenter);
    version_ = makeLabel(frame_, controller.versionText(), inFrame(4230, 2700, 2625, 285), 12, true,
                         Qt::AlignRight | Qt::AlignVCenter);
    auto *title = makeLabel(frame_, controller.makerTitle(), inFrame(3060, 600, 3900, 450), 18, true,
                            Qt::AlignLeft | Qt::AlignVCenter);
    auto *line1 = makeLabel(frame_, controller.makerLine1(), inFrame(2460, 3060, 4500, 210), 8.25, false,
                            Qt::AlignRight | Qt::AlignVCenter);
    auto *line2 = makeLabel(frame_, controller.makerLine2(), inFrame(2460, 3270, 4500, 210), 8.25, false,
                            Qt::AlignRight | Qt::AlignVCenter);

    // A release over the frame or a label is delivered to that child first, so each of them is
    // watched.
    for (QWidget *w : {static_cast<QWidget *>(frame_), static_cast<QWidget *>(logo),
                       static_cast<QWidget *>(product_), static_cast<QWidget *>(version_),
                       static_cast<QWidget *>(title), static_cast<QWidget *>(line1), static_cast<QWidget *>(line2)})
        w->installEventFilter(this);

    connect(&controller_, &SplashController::pointerChanged, this, &SplashWindow::setBusy);
    connect(&controller_, &SplashController::closeRequested, this, &QDialog::accept);

    // Without a parent the primary screen is used; with no screen at all the window is not moved.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// shown_ keeps a later show, after a hide for example, from starting the controller a second time.
void SplashWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        // Once it is up: the timers run from here.
        QTimer::singleShot(0, &controller_, &SplashController::activated);
    }
}

void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    // Every key reaches the window first; only those that type a character close it.
    controller_.keyPressed(event->text());
    // The base class is not called, so Escape does not reject the dialog by itself; accepting
    // keeps the key from going on to the parent.
    event->accept();
}

bool SplashWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        controller_.clicked();
        // Ends the event here. Passed on, it could rise from a label to the watched frame and
        // count as a second click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SplashWindow::setBusy(bool busy)
{
    const QCursor cursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    // The labels have no cursor of their own and take the frame's.
    setCursor(cursor);
    frame_->setCursor(cursor);
}

} // namespace tess
