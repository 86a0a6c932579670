/*
 * Shows the DXF options a DXFselectController holds and passes the user's actions back to it.
 * Typed text and check box states go into the controller as they change, buttons and focus moves
 * go through its methods, and refresh() copies its state back into the widgets. The controller's
 * refreshWindow hook belongs to the newest window and the destructor gives it back to the one
 * before, so windows must be destroyed in the reverse order of their making.
 */
#include "dxf/ui/DXFselectWindow.h"

#include "dxf/DXFselectController.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace tess {

// The lower limit of 1 keeps the layout here and the size in refresh() from dividing by zero.
DXFselectWindow::DXFselectWindow(DXFselectController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller), tpp_(std::max(1, twipsPerPixel))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    const int tpp = tpp_;
    // Positions are in twips, and each is divided on its own with the fraction dropped: at 15
    // twips per pixel the rows at 710, 1000 and 1290 start at pixels 47, 66 and 86, so gaps differ
    // by one.
    auto place = [tpp](QWidget *w, int l, int t, int wd, int h) { w->setGeometry(l / tpp, t / tpp, wd / tpp, h / tpp); };

    auto *version = new QButtonGroup(this);
    r12_ = new QRadioButton(QStringLiteral("R12"), this);
    place(r12_, 240, 120, 1200, 255);
    version->addButton(r12_);
    const char *const cmdCaptions[5] = {"OK", "Cancel", "Browse", "Default", "Save"};
    for (int i = 0; i < 5; ++i) {
        cmd_[size_t(i)] = new QPushButton(QString::fromLatin1(cmdCaptions[i]), this);
        // An auto-default button of a dialog would also be clicked by Return in a line edit, on
        // top of the returnPressed handling below.
        cmd_[size_t(i)]->setAutoDefault(false);
        connect(cmd_[size_t(i)], &QPushButton::clicked, this, [this, i] { press(i); });
    }
    place(cmd_[0], 2280, 120, 1035, 330);
    place(cmd_[1], 3480, 120, 1035, 330);

    f_[0] = new QGroupBox(c_.frameCaption[0], this);
    place(f_[0], 120, 780, 4455, 2655);
    for (int i = 0; i < 8; ++i) {
        chk_[size_t(i)] = new QCheckBox(c_.chkCaption[size_t(i)], f_[0]);
        place(chk_[size_t(i)], 240, 300 + 280 * i, 2040, 255);
        connect(chk_[size_t(i)], &QCheckBox::clicked, this, [this, i](bool on) {
            c_.Chk[size_t(i)] = on;
            c_.ChkMouseUp(i);
        });
    }
    l_[0] = new QLabel(c_.labelCaption[0], f_[0]);
    place(l_[0], 2400, 300, 1200, 255);
    th_ = new QLineEdit(f_[0]);
    th_->setAlignment(Qt::AlignRight);
    place(th_, 3600, 270, 720, 285);
    auto *kind = new QButtonGroup(this);
    view_[0] = new QRadioButton(QStringLiteral("2D"), f_[0]);
    view_[1] = new QRadioButton(QStringLiteral("3D"), f_[0]);
    place(view_[0], 2520, 900, 900, 255);
    place(view_[1], 2520, 1200, 900, 255);
    for (int i = 0; i < 2; ++i) {
        kind->addButton(view_[size_t(i)]);
        connect(view_[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            c_.ChooseView(i == 1);
            c_.ViewMouseUp(i == 1);
            refresh();
        });
    }

    f_[1] = new QGroupBox(c_.frameCaption[1], this);
    place(f_[1], 120, 3540, 4455, 2595);
    place(cmd_[2], 240, 300, 1035, 330);
    cmd_[2]->setParent(f_[1]);
    fileTitle_ = new QLineEdit(f_[1]);
    fileTitle_->setReadOnly(true);
    place(fileTitle_, 1400, 300, 2880, 330);
    for (int i = 1; i < 6; ++i) {
        l_[size_t(i)] = new QLabel(c_.labelCaption[size_t(i)], f_[1]);
        place(l_[size_t(i)], 240, 420 + 290 * i, 2600, 255);
        wbsu_[size_t(i - 1)] = new QLineEdit(f_[1]);
        wbsu_[size_t(i - 1)]->setAlignment(Qt::AlignRight);
        place(wbsu_[size_t(i - 1)], 3000, 390 + 290 * i, 1275, 285);
    }
    cmd_[3]->setParent(f_[1]);
    cmd_[4]->setParent(f_[1]);
    place(cmd_[3], 1560, 2200, 1035, 330);
    place(cmd_[4], 3240, 2200, 1035, 330);
    for (int b = 0; b < 6; ++b) {
        QLineEdit *e = box(b);
        e->installEventFilter(this);
        // textEdited reports typing alone, so the setText calls of refresh() are not written back
        // to the controller.
        connect(e, &QLineEdit::textEdited, this, [this, b](const QString &t) {
            if (b == 0)
                c_.TH = t;
            else
                c_.WBsu[size_t(b - 1)] = t;
        });
        connect(e, &QLineEdit::returnPressed, this, [this, b] {
            // Return goes in as key 13, then the keyboard focus follows c_.focus: 0 to 5 is a box,
            // kOkFocus the OK button, anything else the Save button.
            c_.BoxKeyUp(b, 13);
            if (c_.focus >= 0 && c_.focus <= 5)
                box(c_.focus)->setFocus();
            else
                cmd_[size_t(c_.focus == DXFselectController::kOkFocus ? 0 : 4)]->setFocus();
            refresh();
        });
    }
    // The modal window takes the hook from the kept modeless one while it is up.
    previousRefresh_ = c_.refreshWindow;
    // The QPointer turns null when the window is destroyed, so a copy of the hook called later
    // does nothing.
    c_.refreshWindow = [w = QPointer(this)] {
        if (w && w->c_.loaded)
            w->refresh();
    };
    refresh();
}

DXFselectWindow::~DXFselectWindow()
{
    c_.refreshWindow = previousRefresh_;
}

// The window lives in this stack frame while exec() blocks. modalRun_ is set before exec() so that
// press, reject and closeEvent know to end it with done(). The dialog result is dropped, so a
// caller has to look at the controller for the outcome.
void DXFselectWindow::ShowModal(DXFselectController &controller, QWidget *parent, int twipsPerPixel)
{
    DXFselectWindow w(controller, parent, twipsPerPixel);
    controller.visible = true;
    w.modalRun_ = true;
    w.exec();
    controller.visible = false;
}

void DXFselectWindow::press(int button)
{
    // The focused box is left first: its value is committed as it would be by a click.
    if (c_.focus >= 0 && c_.focus <= 5)
        c_.setFocus(-1);
    c_.HandleDXFOptionsButton(button);
    // The handler may have unloaded the controller. The window then closes, with Accepted for OK
    // (button 0) and Rejected for the others.
    if (c_.loaded) {
        refresh();
    } else {
        hide();
        if (modalRun_)
            done(button == 0 ? Accepted : Rejected);
    }
}

void DXFselectWindow::refresh()
{
    // Disabling a box can push the focus on to another one; syncing_ keeps the event filter from
    // taking that FocusIn as the user's move.
    syncing_ = true;
    setWindowTitle(c_.caption);
    r12_->setChecked(c_.R12);
    view_[c_.View3D ? 1 : 0]->setChecked(true);
    for (int i = 0; i < 8; ++i) {
        chk_[size_t(i)]->setChecked(c_.Chk[size_t(i)]);
        chk_[size_t(i)]->setText(c_.chkCaption[size_t(i)]);
        chk_[size_t(i)]->setToolTip(c_.chkToolTip[size_t(i)]);
    }
    for (int i = 0; i < 6; ++i) {
        l_[size_t(i)]->setText(c_.labelCaption[size_t(i)]);
        l_[size_t(i)]->setToolTip(c_.labelToolTip[size_t(i)]);
    }
    for (int i = 0; i < 5; ++i) {
        cmd_[size_t(i)]->setText(c_.cmdCaption[size_t(i)]);
        cmd_[size_t(i)]->setToolTip(c_.cmdToolTip[size_t(i)]);
        wbsu_[size_t(i)]->setText(c_.WBsu[size_t(i)]);
        wbsu_[size_t(i)]->setEnabled(c_.WBsuEnabled[size_t(i)]);
        wbsu_[size_t(i)]->setToolTip(c_.boxToolTip[size_t(i)]);
    }
    th_->setText(c_.TH);
    th_->setToolTip(c_.thToolTip);
    fileTitle_->setText(c_.FileTitle);
    fileTitle_->setToolTip(c_.fileTitleToolTip);
    r12_->setToolTip(c_.optToolTip);
    f_[0]->setTitle(c_.frameCaption[0]);
    f_[1]->setTitle(c_.frameCaption[1]);
    f_[1]->setVisible(c_.frame3DVisible);
    setFixedSize(4815 / tpp_, c_.height / tpp_ - 30);
    syncing_ = false;
}

void DXFselectWindow::reject()
{
    // loaded is read after the base has run, since the modal run ends only if the controller is
    // unloaded by then.
    ToolWindowFrame::reject();
    if (modalRun_ && !c_.loaded)
        done(Rejected);
}

void DXFselectWindow::closeEvent(QCloseEvent *event)
{
    ToolWindowFrame::closeEvent(event);
    if (modalRun_ && !c_.loaded)
        done(Rejected);
}

bool DXFselectWindow::eventFilter(QObject *watched, QEvent *event)
{
    for (int b = 0; b < 6; ++b) {
        if (watched != box(b))
            continue;
        if (event->type() == QEvent::FocusIn && !syncing_) {
            c_.setFocus(b);
            refresh();
        } else if (event->type() == QEvent::FocusOut && c_.focus == b) {
            // Reached only while the controller still counts this box as focused: once Return has
            // moved c_.focus from 1 to 2, the FocusOut of box 1 leaves the 2 alone.
            c_.setFocus(-1);
            refresh();
        }
    }
    return ToolWindowFrame::eventFilter(watched, event);
}

void DXFselectWindow::toolActivated()
{
    c_.Activate();
    refresh();
}

} // namespace tess
