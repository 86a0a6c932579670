/*
 * Builds two fixed-size dialogs that hold no settings of their own: a click goes to the
 * controller, and refresh() then copies the controller's state back into the widgets. ShowModal()
 * loads the controller before the first dialog is built, and that dialog closes itself once a
 * button has left the controller unloaded. The second window only displays, so refresh() is its
 * whole traffic with its controller.
 */
#include "paddialogs/ui/RenumWindow.h"

#include "paddialogs/RenumController.h"
#include "paddialogs/RenumManController.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace tess {

namespace {
// Turns twips into whole pixels, dropping fractions; tpp must not be 0. At 15 twips per pixel,
// 120, 120, 1035, 315 becomes 8, 8, 69, 21.
QRect px(int l, int t, int w, int h, int tpp) { return {l / tpp, t / tpp, w / tpp, h / tpp}; }
} // namespace

RenumWindow::RenumWindow(RenumController &controller, QWidget *parent, int tpp)
    : ToolWindowFrame(controller, parent, tpp), c_(controller)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(3030 / tpp, 1020 / tpp);
    const char *opts[] = {"CCW", "CW"};
    for (int i = 0; i < 2; ++i) {
        auto *o = new QRadioButton(QString::fromLatin1(opts[i]), this);
        o->setObjectName(QStringLiteral("Opt%1").arg(i));
        o->setGeometry(px(120, 120 + 240 * i, 1035, 315, tpp));
        // With Qt's own exclusion on, the checked button could not be unchecked by
        // setChecked(false); off, refresh() alone decides both marks from the direction.
        o->setAutoExclusive(false);
        // A click on the option already chosen is no choice: it logs nothing.
        connect(o, &QRadioButton::clicked, this, [this, i] {
            if (c_.direction != i)
                c_.OptClick(i);
            // Needed also when the direction stays: without exclusion a click on the checked
            // button unchecks it, and this puts the mark back.
            refresh();
        });
        opt_[size_t(i)] = o;
    }
    chk_ = new QCheckBox(QStringLiteral("PkgPin = Pin"), this);
    chk_->setObjectName(QStringLiteral("Chk0"));
    // Two pixels are added above and four below: at 15 twips per pixel the height grows from 17 to
    // 23.
    chk_->setGeometry(px(120, 720, 1395, 255, tpp).adjusted(0, -2, 0, 4));
    connect(chk_, &QCheckBox::clicked, this, [this](bool on) {
        c_.SetPkgPin(on);
        refresh();
    });
    const char *cmds[] = {"Select Pin #1", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(cmds[i]), this);
        b->setObjectName(QStringLiteral("Cmd%1").arg(i));
        b->setGeometry(px(1560, 120 + 420 * i, 1335, 375, tpp));
        // Keeps Enter from pressing one of these buttons, as it would with a dialog's auto-default
        // buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] {
            c_.HandleAutoRenumberButton(i);
            closeIfUnloaded();
        });
        cmd_[size_t(i)] = b;
    }
    // Where the font is wider than the design's, the check box's caption pushes the buttons
    // right instead of being cut.
    const int over = std::max(0, chk_->sizeHint().width() - chk_->width());
    // The buttons and the window grow by the same amount: a box 93 wide whose caption needs 110
    // moves both buttons and the right edge by 17.
    if (over > 0) {
        chk_->resize(chk_->sizeHint().width(), chk_->height());
        for (QPushButton *b : cmd_)
            b->move(b->x() + over, b->y());
        setFixedSize(width() + over, height());
    }
    refresh();
}

void RenumWindow::refresh()
{
    setWindowTitle(c_.Caption);
    for (int i = 0; i < 2; ++i) {
        opt_[size_t(i)]->setChecked(c_.direction == i);
        opt_[size_t(i)]->setText(c_.OptCaption[size_t(i)]);
        opt_[size_t(i)]->setToolTip(c_.OptTip[size_t(i)]);
        cmd_[size_t(i)]->setText(c_.CmdCaption[size_t(i)]);
        cmd_[size_t(i)]->setToolTip(c_.CmdTip[size_t(i)]);
    }
    chk_->setChecked(c_.pkgPin);
    chk_->setText(c_.ChkCaption);
    chk_->setToolTip(c_.ChkTip);
}

// Asks the controller's loaded flag instead of the button index, so the controller decides which
// button ends the dialog.
void RenumWindow::closeIfUnloaded()
{
    if (!c_.loaded)
        done(QDialog::Accepted);
}

// Tells the controller of the close only while it is still loaded, then ends the exec() loop with
// done().
void RenumWindow::closeEvent(QCloseEvent *event)
{
    if (c_.loaded)
        c_.CloseBox();
    event->accept();
    done(QDialog::Rejected);
}

void RenumWindow::ShowModal(RenumController &controller, QWidget *parent, int tpp)
{
    // Must come first: the constructor already reads captions, direction and check state through
    // refresh().
    controller.load();
    RenumWindow w(controller, parent, tpp);
    w.setModal(true);
    w.exec();
}

RenumManWindow::RenumManWindow(RenumManController &controller, QWidget *parent, int tpp)
    : ToolWindowFrame(controller, parent, tpp), c_(controller)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(2625 / tpp, 900 / tpp);
    const char *captions[] = {"Total Pads", "Pad Number"};
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(QString::fromLatin1(captions[i]), this);
        l->setObjectName(QStringLiteral("L%1").arg(i));
        l->setGeometry(px(300, 240 + 300 * i, 1035, 255, tpp));
        // The label may grow to fit its caption but never gets narrower than the design's width.
        l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
        labels_[size_t(i)] = l;
        auto *v = new QLabel(this);
        v->setObjectName(QStringLiteral("LL%1").arg(i));
        v->setGeometry(px(1440, 240 + 300 * i, 855, 255, tpp));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values_[size_t(i)] = v;
    }
    // The counters change with every click in the die view: the window shows them as the open
    // tool windows follow the design after it.
    refresh();
}

// Refreshes on every showing, since the counters may have moved on while the window was hidden.
void RenumManWindow::showEvent(QShowEvent *event)
{
    ToolWindowFrame::showEvent(event);
    refresh();
}

void RenumManWindow::refresh()
{
    setWindowTitle(c_.Caption);
    for (int i = 0; i < 2; ++i) {
        labels_[size_t(i)]->setText(c_.LCaption[size_t(i)]);
        labels_[size_t(i)]->setToolTip(c_.LTip[size_t(i)]);
    }
    values_[0]->setText(c_.totalPads);
    values_[1]->setText(c_.padNumber);
}

} // namespace tess
