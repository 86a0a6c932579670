/*
 * Turns keys, mouse input, scroll bar moves and button clicks into calls on the controller's
 * navigation, and shows what comes back. An event filter on the view, both bars and the corner box
 * hands raw input to viewer_.nav, and apply carries out the resulting effect by quitting,
 * reinitialising, or moving the bars and repainting. The bars mirror navigation state, so syncBars
 * writes them under a flag that stops their signals from feeding back. A resize or reload goes
 * through the controller's Form_Load and then refresh. The menu handlers make their secondary
 * windows on first use, and saving and printing share capture.
 */
#include "viewer/ui/ViewerWindow.h"

#include "core/Prompter.h"
#include "core/SaveImage.h"
#include "viewer/ViewerController.h"
#include "viewer/ui/HelpWindow.h"
#include "viewer/ui/SceneView.h"
#include "viewer/ui/SetupWindow.h"
#include "viewer/ui/WireListWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace vantrel {

namespace {

const int Bar = 17; // scroll bar thickness and shift button size

// Packs the modifiers into one bit mask, so combinations stay distinct: Shift with Alt gives 1 + 4
// = 5.
int shiftValue(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// The key codes the navigation table is written in.
int keyCode(const QKeyEvent *e)
{
    // The keypad bit only matters for plus and minus, which have codes of their own there. Equal
    // and underscore count as plus and minus, so those keys work with or without Shift on a US
    // layout. A result of 0 means the table has no such key, and eventFilter then leaves the key
    // to the focused control.
    const bool pad = e->modifiers() & Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Escape: return Navigation::KeyEsc;
    case Qt::Key_Home: return Navigation::KeyHome;
    case Qt::Key_Left: return Navigation::KeyLeft;
    case Qt::Key_Up: return Navigation::KeyUp;
    case Qt::Key_Right: return Navigation::KeyRight;
    case Qt::Key_Down: return Navigation::KeyDown;
    case Qt::Key_D: return Navigation::KeyD;
    case Qt::Key_L: return Navigation::KeyL;
    case Qt::Key_R: return Navigation::KeyR;
    case Qt::Key_U: return Navigation::KeyU;
    case Qt::Key_Plus: return pad ? Navigation::KeyPadPlus : Navigation::KeyPlus;
    case Qt::Key_Equal: return Navigation::KeyPlus;
    case Qt::Key_Minus: return pad ? Navigation::KeyPadMinus : Navigation::KeyMinus;
    case Qt::Key_Underscore: return Navigation::KeyMinus;
    default: return 0;
    }
}

} // namespace

ViewerWindow::ViewerWindow(ViewerController &viewer, tess::Prompter &prompter, QWidget *parent)
    : QWidget(parent), viewer_(viewer), prompter_(prompter)
{
    setWindowTitle(viewer_.Caption);
    setObjectName(QStringLiteral("Main"));
    view_ = new SceneView(viewer_, this);
    view_->setObjectName(QStringLiteral("Scene"));
    pitch_ = new QScrollBar(Qt::Vertical, this);
    pitch_->setObjectName(QStringLiteral("ScrollPitch"));
    pitch_->setRange(Navigation::PitchMin, Navigation::PitchMax);
    yaw_ = new QScrollBar(Qt::Horizontal, this);
    yaw_->setObjectName(QStringLiteral("ScrollYaw"));
    yaw_->setRange(Navigation::YawMin, Navigation::YawMax);
    // The index is the direction handed to Trans, and layoutControls places the buttons by the
    // same index: 0 left, 1 right, 2 up, 3 down. Change the order in all these places together.
    const Qt::ArrowType arrows[4] = {Qt::LeftArrow, Qt::RightArrow, Qt::UpArrow, Qt::DownArrow};
    for (int i = 0; i < 4; ++i) {
        trans_[size_t(i)] = new QToolButton(this);
        trans_[size_t(i)]->setObjectName(QStringLiteral("Trans%1").arg(i));
        trans_[size_t(i)]->setArrowType(arrows[i]);
        trans_[size_t(i)]->setFixedSize(Bar, Bar);
        trans_[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(trans_[size_t(i)], &QToolButton::clicked, this, [this, i] {
            viewer_.nav.cam.Trans(i);
            view_->update();
            dummy_->setFocus();
        });
    }
    dummy_ = new QLineEdit(this);
    dummy_->setObjectName(QStringLiteral("Dummy"));
    dummy_->setFixedSize(Bar, Bar);
    dummy_->setFrame(false);
    // Connected after setRange, so a value clamped into the range there does not reach the
    // navigation. Changes made by syncBars are dropped here as well.
    connect(pitch_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_)
            apply(viewer_.nav.PitchBarChanged(v));
    });
    connect(yaw_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_)
            apply(viewer_.nav.YawBarChanged(v));
    });
    // The window sees every key first, whichever of its controls has the focus.
    for (QWidget *w : std::initializer_list<QWidget *>{view_, pitch_, yaw_, dummy_})
        w->installEventFilter(this);
    view_->setFocusPolicy(Qt::StrongFocus);

    // The callback captures this window, so the destructor has to take it back.
    viewer_.sceneChanged = [this] { view_->sceneChanged(); };
    buildMenu();
    // The window is still hidden, so Qt holds the resize event back until it is shown; Form_Load
    // and layoutControls first run then.
    resize(800, 600);
    syncBars();
}

ViewerWindow::~ViewerWindow()
{
    // The controller outlives the window, and a scene change after this point would otherwise call
    // into a destroyed view.
    viewer_.sceneChanged = nullptr;
    // The setup window has no parent (it stands beside the viewer) but works on the viewer's
    // controller: it goes with this window.
    delete setup_.data();
}

// Both accessors give null until the window was first opened. They are defined here because
// QPointer's conversion needs the complete type, which the header only declares.
SetupWindow *ViewerWindow::setupWindow() const { return setup_; }
WireListWindow *ViewerWindow::wireListWindow() const { return wireList_; }

void ViewerWindow::buildMenu()
{
    menu_ = new QMenu(this);
    menu_->addAction(QStringLiteral("Load KLD File ..."), this, &ViewerWindow::DoLoadKLD);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Save Picture ..."), this, &ViewerWindow::DoSavePic);
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Printer Setup ..."), this, &ViewerWindow::DoPrinterSetup);
    QMenu *print = menu_->addMenu(QStringLiteral("Print Picture"));
    print->addAction(QStringLiteral("No Scale"), this, [this] { PrintPicture(false); });
    print->addAction(QStringLiteral("Fit Page"), this, [this] { PrintPicture(true); });
    menu_->addSeparator();
    QMenu *background = menu_->addMenu(QStringLiteral("Background"));
    background->addAction(QStringLiteral("Black"), this, [this] { viewer_.DoBlack(); });
    background->addAction(QStringLiteral("White"), this, [this] { viewer_.DoWhite(); });
    menu_->addAction(QStringLiteral("Wire Bond Setup ..."), this, &ViewerWindow::DoBondWireSetup);
    menu_->addAction(QStringLiteral("Wire List ..."), this, &ViewerWindow::DoWireList);
    menu_->addSeparator();
    QMenu *help = menu_->addMenu(QStringLiteral("Help"));
    // The two help actions are kept, as the controller decides whether they are enabled and that
    // is read again in refresh and before each pop-up.
    navHelp_ = help->addAction(QStringLiteral("Navagation"), this, [this] { DoHelp(true); });
    viewHelp_ = help->addAction(QStringLiteral("Viewer"), this, [this] { DoHelp(false); });
    help->addAction(QStringLiteral("About"), this, &ViewerWindow::DoAbout);
}

// Brings everything shown in line with the controller after a load, a resize or a
// reinitialisation; apply does the lighter update after a single input.
void ViewerWindow::refresh()
{
    setWindowTitle(viewer_.Caption);
    navHelp_->setEnabled(viewer_.DoNavHelpEnabled);
    viewHelp_->setEnabled(viewer_.DoViewHelpEnabled);
    syncBars();
    if (setup_)
        setup_->refresh();
    view_->update();
}

// setValue emits valueChanged at once when the value differs. If a key moved the pitch from 10 to
// 12, setValue(12) would call PitchBarChanged(12) and then apply, which comes back here; the flag
// cuts that loop.
void ViewerWindow::syncBars()
{
    syncing_ = true;
    pitch_->setValue(viewer_.nav.ScrollPitch);
    yaw_->setValue(viewer_.nav.ScrollYaw);
    syncing_ = false;
}

void ViewerWindow::reinitialise()
{
    viewer_.Form_Load();
    refresh();
}

// Quit and reload return early: after a quit nothing needs drawing, and reinitialise already sets
// the bars and repaints. Otherwise the bars are always synchronised, while the view is only
// redrawn when the effect asks for it.
void ViewerWindow::apply(const NavEffect &e)
{
    if (e.quit) {
        QApplication::exit(0);
        return;
    }
    if (e.reload) {
        reinitialise();
        return;
    }
    // 1 sets the arrow, -1 restores the normal cursor, and other values leave it as it is.
    if (e.cursor == 1)
        view_->setCursor(Qt::UpArrowCursor);
    else if (e.cursor == -1)
        view_->unsetCursor();
    syncBars();
    if (e.repaint)
        view_->update();
}

bool ViewerWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        const int code = keyCode(k);
        // Keys without a code are passed on too, as 0, so the navigation still gets the modifiers
        // held with them.
        const NavEffect e = viewer_.nav.keyDown(code, shiftValue(k->modifiers()));
        apply(e);
        // A key from the table stops here. Otherwise a focused scroll bar would also step on an
        // arrow key, and the corner box would take the letters as text.
        return code != 0;
    }
    case QEvent::KeyRelease:
        apply(viewer_.nav.keyUp(shiftValue(static_cast<QKeyEvent *>(event)->modifiers())));
        return false;
    default:
        break;
    }
    // A press in the corner box restarts the view; returning false lets the box still handle the
    // press itself.
    if (watched == dummy_ && event->type() == QEvent::MouseButtonPress) {
        reinitialise();
        return false;
    }
    // Keys were taken from whichever control had them, but mouse input counts only over the view,
    // so the bars keep their own dragging and wheel handling.
    if (watched != view_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(event);
        const NavEffect e = viewer_.nav.mouseDown(int(m->button()), shiftValue(m->modifiers()), float(m->position().x()),
                                                  float(m->position().y()));
        // The enabled states may have changed since the last refresh, so they are read just before
        // the menu opens. The menu is placed in screen coordinates, hence the global position.
        if (e.popup) {
            navHelp_->setEnabled(viewer_.DoNavHelpEnabled);
            viewHelp_->setEnabled(viewer_.DoViewHelpEnabled);
            menu_->popup(m->globalPosition().toPoint());
        }
        return true;
    }
    case QEvent::MouseMove: {
        // A move event has no button of its own, so this passes the mask of those held: left and
        // right together give 3.
        auto *m = static_cast<QMouseEvent *>(event);
        apply(viewer_.nav.mouseMove(int(m->buttons()), shiftValue(m->modifiers()), float(m->position().x()),
                                    float(m->position().y())));
        return true;
    }
    case QEvent::MouseButtonDblClick:
        apply(viewer_.nav.doubleClick());
        return true;
    case QEvent::Wheel:
        // Qt counts the wheel in eighths of a degree, so a usual notch of 15 degrees arrives as
        // 120 or -120.
        apply(viewer_.nav.wheel(static_cast<QWheelEvent *>(event)->angleDelta().y()));
        return true;
    default:
        return false;
    }
}

void ViewerWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A minimised window keeps its scene and layout instead of being reset.
    if (isMinimized())
        return;
    viewer_.Form_Load();
    layoutControls();
    refresh();
}

// Each position follows from the pitch bar, so it has to be placed first. At 800 by 600 it stands
// at x 783, from y 17 to 566, with the down button below it. The yaw bar then lies at y 583, from
// x 17 to 766, the corner box at 783, 583, and the view fills the remaining 783 by 583.
void ViewerWindow::layoutControls()
{
    const int w = width(), h = height();
    pitch_->setGeometry(w - Bar, Bar, Bar, h - Bar - 2 * Bar);
    trans_[2]->move(pitch_->x(), 0);
    trans_[3]->move(pitch_->x(), pitch_->y() + pitch_->height());
    yaw_->setGeometry(Bar, pitch_->y() + pitch_->height() + Bar, w - Bar - 2 * Bar, Bar);
    trans_[0]->move(0, yaw_->y());
    trans_[1]->move(yaw_->x() + yaw_->width(), yaw_->y());
    dummy_->move(pitch_->x(), yaw_->y());
    view_->setGeometry(0, 0, w - Bar, yaw_->y());
    // With the focus in the box, keys reach the filter without a bar being the focused control.
    dummy_->setFocus();
}

// Grabbing the widget takes in its children, so saved and printed pictures include the bars and
// buttons.
QImage ViewerWindow::capture()
{
    return grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void ViewerWindow::DoLoadKLD()
{
    // The open list shows wires of the file about to be replaced; closing it first also lets its
    // controller finish while the old scene is still loaded.
    if (wireList_)
        wireList_->close();
    viewer_.DoLoadKLD();
    refresh();
}

void ViewerWindow::DoSavePic()
{
    const QString path = prompter_.saveFile(QStringLiteral("Save Picture"), QStringLiteral("*.bmp"),
                                            QStringLiteral("bmp files (*.bmp);;All files (*)"));
    // An empty path writes no file.
    if (!path.isEmpty())
        savePictureToFile(path);
}

void ViewerWindow::savePictureToFile(const QString &path)
{
    // A Windows bitmap whatever the name says; a picture that cannot be written is reported.
    QString why;
    if (!tess::SaveImageFile(path, capture(), "BMP", &why))
        prompter_.message(QStringLiteral("Cannot save the picture to ") + path + QStringLiteral(": ") + why,
                          QStringLiteral("Save Picture"), tess::MsgIcon::Warning);
}

void ViewerWindow::DoPrinterSetup()
{
    // The printer is kept for the window's lifetime, so what is chosen in the dialog holds for
    // later prints.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    QPrintDialog dialog(printer_.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.exec();
}

void ViewerWindow::PrintPicture(bool fit)
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    const QImage picture = capture();
    QPainter p;
    if (!p.begin(printer_.get())) {
        prompter_.message(QStringLiteral("The printer cannot print."), QStringLiteral("Print Picture"),
                          tess::MsgIcon::Warning);
        return;
    }
    const QRect page = printer_->pageLayout().paintRectPixels(printer_->resolution());
    // Converts screen pixels to printer dots so that the unscaled print keeps its size on screen:
    // at 600 dpi against 96 dpi the scale is 6.25, and 800 pixels become 5000 dots, about 8.3
    // inches.
    const double scale = double(printer_->resolution()) / double(logicalDpiX());
    const QRectF target = printPlacement(picture.width() * scale, picture.height() * scale, 0, 0, page.width(),
                                         page.height(), fit);
    p.drawImage(target, picture);
    p.end();
}

void ViewerWindow::DoBondWireSetup()
{
    if (!setup_) {
        setup_ = new SetupWindow(viewer_, viewer_.setup);
        // Without an owner, yet kept above the viewer by the window manager: a click into the
        // viewer (maximised too) never buries the open setup.
        setup_->winId();
        // windowHandle is null until a native window exists, which is why winId is called first.
        if (QWindow *own = setup_->windowHandle())
            own->setTransientParent(window()->windowHandle());
    }
    // An already open setup may lie behind other windows, so it is also raised and activated.
    setup_->show();
    setup_->raise();
    setup_->activateWindow();
}

void ViewerWindow::DoWireList()
{
    if (!wireList_)
        wireList_ = new WireListWindow(viewer_.wireList, this);
    // The controller goes first, because fill copies its lines and button states as they stand.
    viewer_.wireList.DoWireList();
    wireList_->fill();
    wireList_->show();
}

void ViewerWindow::DoHelp(bool navigation)
{
    if (!help_)
        help_ = new HelpWindow(this);
    // Both help texts share one window, so the title and page are loaded on each call.
    help_->load(navigation ? QStringLiteral("Navigation Help") : QStringLiteral("Vantrel Help"),
                navigation ? ViewerController::navHelpPath() : ViewerController::viewHelpPath());
    help_->show();
}

void ViewerWindow::DoAbout()
{
    if (!about_)
        about_ = new AboutWindow(this);
    about_->show();
}

} // namespace vantrel
