/*
 * Lays out the stacked device editor's window and couples it to its controller in both directions.
 * Clicks, edits and picks store their value in the controller and then call its handler; the
 * controller answers through refreshWindow, and refresh() rewrites the controls from its fields.
 * While that runs, refreshing_ keeps the changes from counting as picks. An unseen line edit,
 * keyBox_, holds the keyboard focus between actions, so that the arrow keys and Home reach the
 * controller. The step box is the exception: it takes the focus for typing and hands it back on
 * Enter.
 */
#include "editors/ui/StackedWindow.h"

#include "editors/StackedController.h"
#include "editors/ui/FitText.h"

#include "core/ui/CurrentFollower.h"
#include "core/ui/LongLists.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace tess {

namespace {

// Divides twips down to whole pixels, dropping the remainder; a width or height that would vanish
// becomes 1 pixel.
void place(QWidget *w, int tpp, int left, int top, int width, int height)
{
    w->setGeometry(left / tpp, top / tpp, std::max(1, width / tpp), std::max(1, height / tpp));
}

// Centres a strip 30 twips high on `top`: for 3900 it reaches from 3885 to 3915.
QFrame *separator(QWidget *parent, int tpp, int top)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, tpp, 60, top - 15, 4560, 30);
    return line;
}

} // namespace

StackedWindow::StackedWindow(StackedController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller), tpp_(std::max(1, twipsPerPixel))
{
    // Already raised to at least 1 in the initializer list, because place() divides by it.
    const int t = tpp_;
    setFixedSize(4680 / t, 5370 / t);

    // `index` is the slot in cmd_ and the command number. Clicks go through press() instead of
    // straight to the controller, so that the key box can get the focus back afterwards.
    const auto button = [&](int index, const QString &text, QWidget *owner, int l, int tp, int w, int h) {
        auto *b = new QPushButton(text, owner);
        place(b, t, l, tp, w, h);
        b->setAutoDefault(false);
        b->setObjectName(QStringLiteral("Cmd%1").arg(index));
        watch(b);
        connect(b, &QPushButton::clicked, this, [this, index] { press(index); });
        cmd_[size_t(index)] = b;
    };
    button(0, QStringLiteral("Browse ..."), this, 120, 60, 915, 315);
    filePath_ = new QLineEdit(this);
    filePath_->setObjectName(QStringLiteral("FilePath0"));
    filePath_->setReadOnly(true);
    place(filePath_, t, 1080, 60, 3495, 285);
    button(6, QStringLiteral("Remove"), this, 120, 420, 915, 315);
    labels_[2] = new QLabel(QStringLiteral("Stacked Pins"), this);
    place(labels_[2], t, 1920, 420, 1215, 195);
    labels_[3] = new QLabel(QStringLiteral("All Pins"), this);
    place(labels_[3], t, 3300, 420, 1215, 195);

    auto *group = new QGroupBox(this);
    place(group, t, 120, 780, 1695, 2655);
    // The pictures of the move, centre and turn buttons show what each does.
    struct Pic {
        // A grid of three by three buttons, 480 twips apart and 495 wide, so neighbours overlap
        // slightly. The straight moves are commands 1 to 4 (left, up, right, down), the diagonals
        // 7 to 10 clockwise from the upper left, and 5 is the centre.
        int index;
        const char *glyph;
        int left, top;
    } pics[] = {{7, "\u2196", 120, 180}, {2, "\u2191", 600, 180},  {8, "\u2197", 1080, 180},
                {1, "\u2190", 120, 660}, {5, "\u25CE", 600, 660},  {3, "\u2192", 1080, 660},
                {10, "\u2199", 120, 1140}, {4, "\u2193", 600, 1140}, {9, "\u2198", 1080, 1140}};
    for (const Pic &p : pics)
        button(p.index, QString::fromUtf8(p.glyph), group, p.left, p.top, 495, 495);
    labels_[0] = new QLabel(QStringLiteral("Step"), group);
    place(labels_[0], t, 180, 1800, 495, 255);
    step_ = new QLineEdit(group);
    step_->setAlignment(Qt::AlignRight);
    step_->setObjectName(QStringLiteral("Stp"));
    place(step_, t, 720, 1740, 855, 315);
    watch(step_);
    // Stp follows each keystroke, so a command started while the box still has the focus finds the
    // typed step.
    connect(step_, &QLineEdit::textEdited, this, [this](const QString &text) { c_.Stp = text; });
    auto *groupLine = new QFrame(group);
    groupLine->setFrameShape(QFrame::HLine);
    place(groupLine, t, 60, 2085, 1560, 30);
    labels_[4] = new QLabel(QStringLiteral("Rotate"), group);
    place(labels_[4], t, 180, 2280, 615, 255);
    button(12, QString::fromUtf8("\u21BA"), group, 780, 2220, 375, 375);
    button(13, QString::fromUtf8("\u21BB"), group, 1200, 2220, 375, 375);

    // List 0 stands under Stacked Pins and list 1 under All Pins; the same number indexes Pins,
    // PinsCurrent and PinsTip in the controller.
    for (int k = 0; k < 2; ++k) {
        auto *list = new QListWidget(this);
        list->setObjectName(QStringLiteral("Pins%1").arg(k));
        // The pins come from another design's KLD file, of any number and length.
        ShowLongItems(list);
        place(list, t, k == 0 ? 1920 : 3300, 660, 1275, 2760);
        // Shared by mouse clicks and CurrentFollower. Both are given refreshing_ to check, since
        // refresh() moves the current row itself.
        const auto pick = [this, k](int row) {
            // A line of lists that no longer match the pads picks nothing: the lists show the
            // pads as they are now.
            if (c_.SyncPins())
                return;
            // Stored before the call, because Pins_MU is told only which list was picked.
            c_.PinsCurrent[size_t(k)] = row;
            c_.Pins_MU(k);
        };
        connect(list, &QListWidget::itemClicked, this, [this, list, pick](QListWidgetItem *item) {
            if (!refreshing_)
                pick(list->row(item));
        });
        // A line reached by the keys is picked as a click picks it, so that the line marked is
        // the one the editor works on.
        new CurrentFollower(list, [this] { return refreshing_; }, [pick](const QModelIndex &index) { pick(index.row()); });
        pins_[size_t(k)] = list;
    }
    labels_[1] = new QLabel(QStringLiteral("Insert"), this);
    place(labels_[1], t, 120, 3540, 675, 195);
    // 0 is Before and 1 is After, the values that refresh() compares with B4.
    for (int k = 0; k < 2; ++k) {
        b4_[size_t(k)] = new QRadioButton(k == 0 ? QStringLiteral("Before") : QStringLiteral("After"), this);
        place(b4_[size_t(k)], t, k == 0 ? 960 : 2100, 3540, 1095, 255);
        connect(b4_[size_t(k)], &QRadioButton::clicked, this, [this, k] {
            if (!refreshing_)
                c_.B4_Click(k);
        });
    }
    button(11, QStringLiteral("Move"), this, 3300, 3540, 915, 315);
    separator(this, t, 3900);
    pandp_ = new QCheckBox(QStringLiteral("Pick and Place"), this);
    place(pandp_, t, 120, 4020, 1875, 315);
    // PandP_MU takes no argument and so relies on the field being set first. setChecked in
    // refresh() does not raise clicked, so showing the mode does not switch it again.
    connect(pandp_, &QCheckBox::clicked, this, [this](bool on) {
        c_.PandP = on;
        c_.PandP_MU();
    });
    pnpTxt_ = new QLineEdit(this);
    pnpTxt_->setReadOnly(true);
    place(pnpTxt_, t, 2220, 4020, 2355, 315);
    separator(this, t, 4440);
    stch_ = new QCheckBox(QStringLiteral("Stitch Pad to Pad"), this);
    place(stch_, t, 120, 4560, 1935, 315);
    // The same order as for pick and place: the field first, then the handler.
    connect(stch_, &QCheckBox::clicked, this, [this](bool on) {
        c_.Stch = on;
        c_.Stch_MU();
    });
    stchTxt_ = new QLineEdit(this);
    stchTxt_->setReadOnly(true);
    place(stchTxt_, t, 2220, 4560, 2355, 315);
    button(14, QStringLiteral("Save Stitch File"), this, 120, 4980, 1455, 315);
    button(15, QStringLiteral("Load Stitch File"), this, 1620, 4980, 1455, 315);
    button(16, QStringLiteral("Properties"), this, 3120, 4980, 1455, 315);

    // The key box sits below the visible area: it takes the focus and the keys, unseen.
    keyBox_ = new QLineEdit(this);
    keyBox_->setObjectName(QStringLiteral("T"));
    // At 15 twips per pixel it lies at y 420 in a window 358 pixels high. Moving it out of view is
    // needed because a hidden widget cannot hold the focus.
    place(keyBox_, t, 540, 6300, 615, 375);
    watch(keyBox_);

    // Installed after the last control is made, as refresh() touches them all. Once the window is
    // gone the QPointer is null and the call does nothing.
    c_.refreshWindow = [w = QPointer<StackedWindow>(this)] {
        if (w)
            w->refresh();
    };
    refresh();
}

StackedWindow::~StackedWindow()
{
    // Writes to the controller, which therefore must be destroyed after the window.
    c_.refreshWindow = nullptr;
}

void StackedWindow::press(int index)
{
    c_.HandleStackedDeviceButton(index);
    // Read after the command, so the command itself can decide whether the keys go to the key box
    // next.
    if (c_.keyBoxFocus)
        keyBox_->setFocus();
}

void StackedWindow::refresh()
{
    refreshing_ = true;
    for (int i = 0; i < StackedController::ButtonCount; ++i)
        if (cmd_[size_t(i)])
            cmd_[size_t(i)]->setEnabled(c_.CmdEnabled[size_t(i)]);
    setWindowTitle(c_.Caption);
    for (int i = 0; i < StackedController::ButtonCount; ++i) {
        QPushButton *b = cmd_[size_t(i)];
        if (!c_.CmdCaption[size_t(i)].isEmpty()) // the picture buttons have no caption
            setFittingText(b, c_.CmdCaption[size_t(i)], font(), 10);
        b->setToolTip(c_.CmdTip[size_t(i)]);
    }
    // An empty style sheet gives the button its normal look back.
    cmd_[16]->setStyleSheet(c_.Cmd16Yellow ? QStringLiteral("background-color: yellow;") : QString());
    filePath_->setText(c_.FilePath0);
    filePath_->setToolTip(c_.FilePathTip);
    // While the user types, Stp equals the text and the box is left alone, which keeps the cursor
    // in place. A step changed by the controller is shown even when the box has the focus.
    if (!step_->hasFocus() || step_->text() != c_.Stp)
        step_->setText(c_.Stp);
    step_->setToolTip(c_.TxtTip[2]);
    for (int k = 0; k < 5; ++k) {
        setFittingText(labels_[size_t(k)], c_.LCaption[size_t(k)], font(), 2);
        labels_[size_t(k)]->setToolTip(c_.LTip[size_t(k)]);
    }
    for (int k = 0; k < 2; ++k) {
        setFittingText(b4_[size_t(k)], c_.B4Caption[size_t(k)], font(), 24);
        b4_[size_t(k)]->setToolTip(c_.B4Tip[size_t(k)]);
        b4_[size_t(k)]->setChecked(c_.B4 == k);
        b4_[size_t(k)]->setEnabled(c_.B4Enabled);
        QListWidget *list = pins_[size_t(k)];
        list->setToolTip(c_.PinsTip[size_t(k)]);
        const auto &lines = c_.Pins[size_t(k)];
        QStringList texts;
        for (const PinLine &l : lines)
            texts << l.text;
        SetListItems(list, texts);
        // Row i shows line i of Pins, so ticks are read by row number.
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            // The editor ticks a line when it is picked; the list never ticks one by itself
            // (Space would show a tick the editor does not hold).
            const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Setting flags counts as an item change, so lines that already have them are skipped.
            if (item->flags() != flags)
                item->setFlags(flags);
            item->setCheckState(lines[size_t(i)].ticked ? Qt::Checked : Qt::Unchecked);
        }
        // Done while refreshing_ is still true; otherwise moving the current row could count as a
        // pick by key.
        list->setCurrentRow(c_.PinsCurrent[size_t(k)]);
    }
    setFittingText(pandp_, c_.PandPCaption, font(), 24);
    pandp_->setToolTip(c_.PandPTip);
    pandp_->setChecked(c_.PandP);
    setFittingText(stch_, c_.StchCaption, font(), 24);
    stch_->setToolTip(c_.StchTip);
    stch_->setChecked(c_.Stch);
    pnpTxt_->setText(c_.PnPtxt);
    pnpTxt_->setToolTip(c_.TxtTip[0]);
    stchTxt_->setText(c_.StchTxt);
    stchTxt_->setToolTip(c_.TxtTip[1]);
    refreshing_ = false;
}

// Serves the key box and the step box. Only the five keys handled for the key box are consumed;
// other events reach the base class.
bool StackedWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == keyBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // KeyBoxKeyDown takes plain numbers, so Qt's constants are translated first: Key_Left
        // becomes 37.
        static const std::pair<int, int> keys[] = {
            {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39}, {Qt::Key_Down, 40}};
        for (const auto &[qt, code] : keys) {
            if (key == qt) {
                c_.KeyBoxKeyDown(code);
                // Takes the focus back in case the command moved it, so a key can be pressed
                // repeatedly.
                keyBox_->setFocus();
                return true;
            }
        }
    }
    if (watched == step_) {
        // StpGotFocus may change Stp, so the box is filled from it again.
        if (event->type() == QEvent::FocusIn) {
            c_.StpGotFocus();
            step_->setText(c_.Stp);
        } else if (event->type() == QEvent::FocusOut) {
            // The typed text is handed over before StpLostFocus, and whatever step the controller
            // keeps is then shown.
            c_.Stp = step_->text();
            c_.StpLostFocus();
            step_->setText(c_.Stp);
        } else if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter has no apply call of its own: moving the focus raises the FocusOut handled
            // above, which hands over the step, and the arrow keys work next.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                keyBox_->setFocus();
        }
    }
    return ToolWindowFrame::eventFilter(watched, event);
}

void StackedWindow::toolActivated()
{
    // Runs before refresh(), so that its changes are shown at once. The key box gets the focus
    // last, ready for the arrow keys.
    c_.Activated();
    refresh();
    keyBox_->setFocus();
}

} // namespace tess
