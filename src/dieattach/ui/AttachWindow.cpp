/*
 * Builds the window's controls over the controller's arrays and keeps the two in step. A user
 * action first writes its value into the controller, then calls the controller's handler, and in
 * most cases ends in refresh(), which copies the controller's state back into the widgets. The
 * event filter follows the keyboard focus of the value boxes and the pointer over options and
 * frames. The controller can also ask for a refresh itself, through the callback the constructor
 * gives it.
 */
#include "dieattach/ui/AttachWindow.h"

#include "dieattach/AttachController.h"
#include "dieattach/AttachPreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace tess {

namespace {
// Twips to pixels of this window.
int px(int twips, int tpp) { return twips / tpp; }
} // namespace

AttachWindow::AttachWindow(AttachController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller)
{
    // Used as a divisor below, so it is kept at 1 or more. At 15 twips per pixel the client area
    // becomes 358 by 218 pixels.
    const int tpp = std::max(1, twipsPerPixel);
    // The inner ring frame reaches down to 3195 twips: the client area holds all of it.
    setFixedSize(px(5370, tpp), px(3270, tpp));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // Without tracking, Qt sends mouse moves only while a button is held, and the preview could
    // not follow the pointer. Each widget has its own flag, so frames, options and picture set it
    // too.
    setMouseTracking(true);
    // Positions are relative to the widget's parent: options, labels and boxes are placed inside
    // their frame, not in the window.
    auto place = [tpp](QWidget *w, int l, int t, int wd, int h) { w->setGeometry(l / tpp, t / tpp, wd / tpp, h / tpp); };

    const int frameTops[3][4] = {{1680, 120, 3615, 1035}, {1680, 1200, 3615, 555}, {1680, 1860, 3615, 1335}};
    for (int i = 0; i < 3; ++i) {
        f_[size_t(i)] = new QGroupBox(c_.frameCaption[size_t(i)], this);
        place(f_[size_t(i)], frameTops[i][0], frameTops[i][1], frameTops[i][2], frameTops[i][3]);
        f_[size_t(i)]->installEventFilter(this);
        f_[size_t(i)]->setMouseTracking(true);
    }
    // Each row gives the frame, left and top, in the controller's option order; so option 6 sits
    // in the first frame, below options 0 and 1.
    const int optPlace[7][3] = {{0, 120, 300}, {0, 120, 540}, {2, 120, 300}, {2, 120, 540},
                                {2, 120, 780}, {2, 120, 1020}, {0, 120, 780}};
    auto *styleGroup = new QButtonGroup(this);
    auto *ringGroup = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        QRadioButton *o = new QRadioButton(c_.optCaption[size_t(i)], f_[size_t(optPlace[i][0])]);
        o->setObjectName(QStringLiteral("Opt(%1)").arg(i)); // two of them read "None"
        place(o, optPlace[i][1], optPlace[i][2], 1155, 240);
        (i == 0 || i == 1 || i == 6 ? styleGroup : ringGroup)->addButton(o);
        o->installEventFilter(this);
        o->setMouseTracking(true);
        // Qt emits clicked for user action and not for setChecked(), so the checks made by
        // refresh() do not run the handlers again.
        connect(o, &QRadioButton::clicked, this, [this, i] {
            if (syncing_)
                return;
            c_.ChooseOption(i);
            c_.HandleAttachOptionMouseUp(i);
            refresh();
        });
        opt_[size_t(i)] = o;
    }
    // Labels reach from the options to their boxes: the language file's captions are longer
    // than the built-in ones.
    const int boxPlace[6][5] = {{0, 1290, 240, 2580, 180}, {0, 1290, 480, 2580, 420}, {0, 1290, 720, 2580, 690},
                                {1, 120, 240, 2580, 180},  {2, 1290, 240, 2580, 180}, {2, 1290, 540, 2580, 480}};
    for (int i = 0; i < 6; ++i) {
        QWidget *frame = f_[size_t(boxPlace[i][0])];
        l_[size_t(i)] = new QLabel(c_.labelCaption[size_t(i)], frame);
        // Label 3 stands alone in its frame and may be wider. The others end at 1290 + 1260 =
        // 2550, just before their box at 2580.
        place(l_[size_t(i)], boxPlace[i][1], boxPlace[i][2], i == 3 ? 2295 : 1260, 240);
        v_[size_t(i)] = new QLineEdit(frame);
        v_[size_t(i)]->setObjectName(QStringLiteral("V(%1)").arg(i));
        v_[size_t(i)]->setAlignment(Qt::AlignRight);
        place(v_[size_t(i)], boxPlace[i][3], boxPlace[i][4], 855, 285);
        v_[size_t(i)]->installEventFilter(this);
        // textEdited reports typing but not setText(), so refresh() does not feed its own text
        // back into V.
        connect(v_[size_t(i)], &QLineEdit::textEdited, this, [this, i](const QString &t) { c_.V[size_t(i)] = t; });
        connect(v_[size_t(i)], &QLineEdit::returnPressed, this, [this, i] {
            // 13 is the Return key code. The handler may move the controller's focus index, and
            // the keyboard focus then follows it: 0 to 5 is a value box, anything else goes to the
            // first button.
            c_.HandleAttachValueKeyUp(i, 13);
            if (c_.focus >= 0 && c_.focus <= 5)
                v_[size_t(c_.focus)]->setFocus();
            else
                cmd_[0]->setFocus();
            refresh();
        });
    }
    ortho_ = new QCheckBox(QStringLiteral("Ortho Attach to Side"), f_[2]);
    place(ortho_, 1200, 960, 2235, 255);
    connect(ortho_, &QCheckBox::clicked, this, [this](bool on) {
        c_.Ortho = on;
        c_.OrthoMouseUp();
    });
    for (int i = 0; i < 3; ++i) {
        cmd_[size_t(i)] = new QPushButton(c_.cmdCaption[size_t(i)], this);
        // In a dialog, an auto-default button would also react to Return pressed in a value box.
        cmd_[size_t(i)]->setAutoDefault(false);
        place(cmd_[size_t(i)], 240, 1680 + 420 * i, 1155, 375);
        connect(cmd_[size_t(i)], &QPushButton::clicked, this, [this, i] {
            // The boxes must be stored before the handler runs, as it works from the controller's
            // values. Afterwards the widgets are refreshed only if the controller still counts as
            // loaded.
            storeBoxes();
            c_.HandleDieAttachButton(i);
            if (c_.loaded)
                refresh();
        });
    }
    picture_ = new QLabel(this);
    picture_->setScaledContents(true);
    place(picture_, 120, 120, 1380, 1380);
    picture_->setMouseTracking(true);
    // The controller keeps this callback and may outlive the window; the QPointer turns null when
    // the window is destroyed, and the call then does nothing.
    c_.refreshWindow = [w = QPointer(this)] {
        if (w)
            w->refresh();
    };
    refresh();
}

void AttachWindow::storeBoxes()
{
    for (int i = 0; i < 6; ++i)
        c_.V[size_t(i)] = v_[size_t(i)]->text();
    // The box left for a button commits its value first.
    if (c_.focus >= 0 && c_.focus <= 5)
        c_.setFocus(AttachController::kApplyFocus);
}

// Copies one way, from controller to widgets, and needs every control to exist, so the constructor
// calls it last.
void AttachWindow::refresh()
{
    syncing_ = true;
    setWindowTitle(c_.caption);
    for (int i = 0; i < 3; ++i) {
        f_[size_t(i)]->setTitle(c_.frameCaption[size_t(i)]);
        cmd_[size_t(i)]->setText(c_.cmdCaption[size_t(i)]);
        cmd_[size_t(i)]->setToolTip(c_.cmdToolTip[size_t(i)]);
    }
    for (int i = 0; i < 7; ++i) {
        // Qt ignores setChecked(false) on the checked button of an exclusive group; that button
        // goes off when another member is set.
        opt_[size_t(i)]->setChecked(c_.Opt[size_t(i)]);
        opt_[size_t(i)]->setText(c_.optCaption[size_t(i)]);
        opt_[size_t(i)]->setToolTip(c_.optToolTip[size_t(i)]);
    }
    for (int i = 0; i < 6; ++i) {
        // A focused box that already shows the value is left alone, since setText() would move the
        // cursor to the end while the user types.
        if (!v_[size_t(i)]->hasFocus() || v_[size_t(i)]->text() != c_.V[size_t(i)])
            v_[size_t(i)]->setText(c_.V[size_t(i)]);
        v_[size_t(i)]->setEnabled(c_.VEnabled[size_t(i)]);
        l_[size_t(i)]->setEnabled(c_.LEnabled[size_t(i)]);
        l_[size_t(i)]->setText(c_.labelCaption[size_t(i)]);
        l_[size_t(i)]->setToolTip(c_.labelToolTip[size_t(i)]);
        v_[size_t(i)]->setToolTip(c_.labelToolTip[size_t(i)]);
    }
    ortho_->setChecked(c_.Ortho);
    picture_->setPixmap(QPixmap::fromImage(AttachPreviewPicture(c_.picture)));
    syncing_ = false;
}

bool AttachWindow::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 6; ++i) {
        if (watched != v_[size_t(i)])
            continue;
        if (event->type() == QEvent::FocusIn) {
            c_.V[size_t(i)] = v_[size_t(i)]->text();
            c_.setFocus(i);
            // The index is checked because the controller may already have moved its focus
            // elsewhere; that newer choice must not be overwritten with -1, meaning no box.
            refresh();
        } else if (event->type() == QEvent::FocusOut && c_.focus == i) {
            c_.V[size_t(i)] = v_[size_t(i)]->text();
            c_.setFocus(-1);
            refresh();
        }
    }
    // The controller chooses the preview picture for the option or frame under the pointer, so the
    // picture alone is redrawn here, without a full refresh.
    if (event->type() == QEvent::MouseMove) {
        for (int i = 0; i < 7; ++i)
            if (watched == opt_[size_t(i)])
                c_.OptionMouseMove(i);
        for (int i = 0; i < 3; ++i)
            if (watched == f_[size_t(i)])
                c_.FrameMouseMove(i);
        picture_->setPixmap(QPixmap::fromImage(AttachPreviewPicture(c_.picture)));
    }
    return ToolWindowFrame::eventFilter(watched, event);
}

void AttachWindow::mouseMoveEvent(QMouseEvent *event)
{
    c_.FormMouseMove(float(c_.left), float(c_.top));
    picture_->setPixmap(QPixmap::fromImage(AttachPreviewPicture(c_.picture)));
    ToolWindowFrame::mouseMoveEvent(event);
}

void AttachWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape goes to the controller as key code 27 and stops here; other keys keep the base
    // window's handling.
    if (event->key() == Qt::Key_Escape) {
        c_.KeyDown(27);
        event->accept();
        return;
    }
    ToolWindowFrame::keyPressEvent(event);
}

void AttachWindow::toolActivated()
{
    c_.Activate();
    refresh();
}

} // namespace tess
