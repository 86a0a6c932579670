/*
 * Builds the Bond Site Editor's window from fixed coordinates and keeps it a mirror of its
 * controller. Input is stored in the controller's fields or passed to its methods, and refresh()
 * copies the controller's state back into the controls. The controller asks for that through its
 * refreshWindow callback, which is set once the controls exist and cleared in the destructor.
 * Steps that depend on the order of press, click, release and focus change run in eventFilter.
 * Buttons, boxes, labels and frames share their index with the controller's arrays, so both sides
 * must number them alike.
 */
#include "editors/ui/BondSiteWindow.h"

#include "editors/BondSiteController.h"
#include "editors/ui/FitText.h"

#include "core/ui/LongLists.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace tess {

// The picture strip: the controller's sketch, scaled to the strip.
class BondSiteStrip : public QWidget {
public:
    // Keeps a reference, not a copy: the sketch must outlive the strip, and each repaint draws its
    // current content.
    BondSiteStrip(const BondSiteSketch &sketch, QWidget *parent) : QWidget(parent), sketch_(sketch) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on coordinates are those of the sketch, and pen widths above zero scale with
        // them.
        p.scale(width() / BondSiteController::StripWidth, height() / BondSiteController::StripHeight);
        const QColor ink = palette().color(QPalette::WindowText);
        for (const auto &l : sketch_.lines) {
            p.setPen(QPen(ink, l.width));
            p.drawLine(l.line);
        }
        p.setPen(QPen(ink, 1));
        for (const auto &c : sketch_.circles)
            p.drawEllipse(c.centre, c.radius, c.radius);
    }

private:
    const BondSiteSketch &sketch_;
};

namespace {

// The height of the tab strip's tabs, twips.
constexpr int kTabsHeight = 360;

// Turns twips into whole pixels by integer division. At 15 twips per pixel, left 300 and width
// 1275 become 20 and 85. Sizes are at least 1 pixel; `tpp` must not be zero.
void place(QWidget *w, int tpp, int left, int top, int width, int height)
{
    w->setGeometry(left / tpp, top / tpp, std::max(1, width / tpp), std::max(1, height / tpp));
}

} // namespace

BondSiteWindow::BondSiteWindow(BondSiteController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller)
{
    // Keeps the divisor for all positions at 1 or more. With 15 twips per pixel the window becomes
    // 371 by 383 pixels.
    const int t = std::max(1, twipsPerPixel);
    setFixedSize(5565 / t, 5745 / t);

    labels_[0] = new QLabel(this);
    place(labels_[0], t, 300, 60, 1275, 255);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("PL"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter); // fixed pitch, so the dashes of the lines stand in one column
    mono.setPointSizeF(8.25);
    list_->setFont(mono);
    // The check marks carry the choice of pads, so rows need no selection of their own.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    ShowLongItems(list_);
    place(list_, t, 60, 360, 1875, 5340);
    // An item view gets its mouse events on the viewport, so watching the list itself would miss
    // the releases.
    watch(list_->viewport());
    strip_ = new BondSiteStrip(c_.Pic, this);
    place(strip_, t, 2040, 120, 555, 5595);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("APT"));
    place(tabs_, t, 2700, 60, 2835, 5655);
    watch(tabs_->tabBar());
    QWidget *pages[2] = {new QWidget, new QWidget};
    tabs_->addTab(pages[0], QStringLiteral("CBP:SBP"));
    tabs_->addTab(pages[1], QStringLiteral("BDP:SDP"));

    // `index` is the slot in frames_, and refresh() takes the title from the same slot of
    // FCaption; `page` picks the tab that owns the frame.
    const auto frame = [&](int index, int page, int top, int height) {
        auto *g = new QGroupBox(pages[page]);
        frames_[size_t(index)] = g;
        QFont f = g->font();
        f.setBold(true);
        g->setFont(f);
        // The places count from the strip's top, tabs included; a page starts below its tabs.
        place(g, t, 120, top - kTabsHeight, 2595, height);
        return g;
    };
    // `index` is the slot in cmd_, the number in the object name and the one sent to
    // HandleBondSiteButton. The button is watched as well as connected, because its press and
    // release have their own controller calls around the click.
    const auto button = [&](int index, const QString &text, QWidget *owner, int l, int tp, int w, int h) {
        auto *b = new QPushButton(text, owner);
        b->setObjectName(QStringLiteral("Cmd%1").arg(index));
        b->setFont(font());
        b->setAutoDefault(false);
        place(b, t, l, tp, w, h);
        watch(b);
        connect(b, &QPushButton::clicked, this, [this, index] { c_.HandleBondSiteButton(index); });
        cmd_[size_t(index)] = b;
    };
    const auto check = [&](int index, const QString &text, QWidget *owner, int l, int tp, int w, int h) {
        auto *b = new QCheckBox(text, owner);
        b->setObjectName(QStringLiteral("Chk%1").arg(index));
        b->setFont(font());
        place(b, t, l, tp, w, h);
        // Unlike toggled, clicked is not raised by setChecked, so refresh() can set the boxes
        // without running Chk_MU. The new state is stored first, as Chk_MU gets only the index.
        connect(b, &QCheckBox::clicked, this, [this, index](bool on) {
            c_.Chk[size_t(index)] = on;
            c_.Chk_MU(index);
        });
        chk_[size_t(index)] = b;
    };
    // One pad-group frame: its X and Y boxes with their labels, Apply, Reset, Select All, Use Offset.
    struct Group {
        // The numbers are slots in the member arrays. Together with the pad list's label, the tier
        // controls and the two lower frames, the four rows fill every slot of labels_, dat_, cmd_,
        // chk_ and frames_ once. refresh() uses all slots without a null check, so a skipped or
        // doubled number would crash it.
        int page, frameTop, frameHeight;
        int frame, xLabel, yLabel;
        int xBox, yBox, apply, reset, selectAll, use;
        const char *applyText, *resetText;
        int applyLeft, selectTop, useLeft;
    } groups[] = {
        {0, 420, 2415, 1, 1, 2, 0, 1, 3, 4, 0, 0, "Apply SBP",
         "Reset SBP", 120, 1380, 1380},
        {0, 3660, 1875, 0, 3, 4, 2, 3, 2, 1, 5, 1, "Apply CBP",
         "Reset CBP", 120, 1380, 1380},
        {1, 420, 2415, 3, 9, 8, 7, 6, 15, 14, 16, 7, "Apply SDP",
         "Reset SDP", 180, 1440, 1380},
        {1, 3660, 1875, 2, 6, 7, 4, 5, 12, 13, 11, 6, "Apply BDP",
         "Reset BDP", 120, 1380, 1320},
    };
    for (const Group &g : groups) {
        QGroupBox *f = frame(g.frame, g.page, g.frameTop, g.frameHeight);
        for (int axis = 0; axis < 2; ++axis) {
            auto *label = new QLabel(f);
            labels_[size_t(axis == 0 ? g.xLabel : g.yLabel)] = label;
            label->setFont(font());
            place(label, t, 120, axis == 0 ? 300 : 600, 1095, 195);
            // Box numbers do not always rise from X to Y: in the Apply SDP row X is box 7 and Y is
            // box 6.
            const int box = axis == 0 ? g.xBox : g.yBox;
            auto *edit = new QLineEdit(f);
            edit->setObjectName(QStringLiteral("Dat%1").arg(box));
            edit->setFont(font());
            edit->setAlignment(Qt::AlignRight);
            place(edit, t, 1380, axis == 0 ? 240 : 540, 1095, 285);
            watch(edit);
            // textEdited comes from typing only, so the setText calls in refresh() do not write
            // back into Dat.
            connect(edit, &QLineEdit::textEdited, this, [this, box](const QString &text) { c_.Dat[size_t(box)] = text; });
            dat_[size_t(box)] = edit;
        }
        button(g.apply, QString::fromLatin1(g.applyText), f, g.applyLeft, 960, 1155, 375);
        button(g.reset, QString::fromLatin1(g.resetText), f, 1320, 960, 1155, 375);
        button(g.selectAll, QStringLiteral("Select All"), f, 120, g.selectTop, 1155, 375);
        check(g.use, QStringLiteral("Use Offset"), f, g.useLeft, 1440, 1155, 255);
        // Only the Apply SBP row has X box 0, and it alone gets the tier controls: boxes labelled
        // 1 to 4 are check boxes 2 to 5, at lefts 120, 720, 1320 and 1920.
        if (g.xBox == 0) {
            auto *tierLabel = new QLabel(f);
            labels_[5] = tierLabel;
            tierLabel->setFont(font());
            place(tierLabel, t, 120, 1860, 1395, 195);
            button(8, QStringLiteral("Set / Clear"), f, 1500, 1800, 975, 255);
            for (int k = 0; k < 4; ++k)
                check(2 + k, QString::number(k + 1), f, 120 + 600 * k, 2100, 495, 255);
        }
    }
    // A third frame on each page, in slots 4 and 5. Apply, Reset and Clear are buttons 6, 7 and 18
    // on the first page but 10, 9 and 17 on the second.
    for (int page = 0; page < 2; ++page) {
        QGroupBox *f = frame(4 + page, page, 2880, 735);
        button(page == 0 ? 6 : 10, QStringLiteral("Apply"), f, 120, 240, 735, 375);
        button(page == 0 ? 7 : 9, QStringLiteral("Reset"), f, 900, 240, 795, 375);
        button(page == 0 ? 18 : 17, QStringLiteral("Clear"), f, 1740, 240, 735, 375);
    }

    // Set only now, since refresh() needs every control. The QPointer becomes null with the
    // window, so a late call does nothing.
    c_.refreshWindow = [w = QPointer<BondSiteWindow>(this)] {
        if (w)
            w->refresh();
    };
    refresh();
}

BondSiteWindow::~BondSiteWindow()
{
    // The controller must still exist here, so it has to outlive the window.
    c_.refreshWindow = nullptr;
}

void BondSiteWindow::refresh()
{
    // Marks the focus events that the updates below may cause, so that eventFilter does not report
    // them as the user entering a box.
    refreshing_ = true;
    QStringList texts;
    for (const BondSiteLine &l : c_.PL)
        texts << l.text;
    SetListItems(list_, texts);
    // Row i of the list stands for PL[i], here and when a click is mapped back in eventFilter.
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem *item = list_->item(i);
        // Without the user-checkable flag the list never toggles a mark by itself; eventFilter
        // does it in PL. Items that already have the right flags are left alone.
        if (item->flags() != Qt::ItemIsEnabled)
            item->setFlags(Qt::ItemIsEnabled);
        item->setCheckState(c_.PL[size_t(i)].checked ? Qt::Checked : Qt::Unchecked);
    }
    // An index outside the list leaves no current row. NoUpdate moves the current row without
    // touching the selection.
    if (c_.PLCurrent >= 0 && c_.PLCurrent < list_->count())
        list_->setCurrentRow(c_.PLCurrent, QItemSelectionModel::NoUpdate);
    else
        list_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < 8; ++i) {
        // A box being typed in keeps its text, as setText would send the cursor to the end. That
        // needs both the keyboard focus and the controller's FocusedDat to name this box.
        if (!dat_[size_t(i)]->hasFocus() || c_.FocusedDat != i)
            dat_[size_t(i)]->setText(c_.Dat[size_t(i)]);
        chk_[size_t(i)]->setChecked(c_.Chk[size_t(i)]);
    }
    tabs_->setCurrentIndex(c_.APT);
    setWindowTitle(c_.Caption);
    for (int k = 0; k < 2; ++k)
        tabs_->setTabText(k, c_.APTCaption[size_t(k)]);
    for (int k = 0; k < 6; ++k)
        frames_[size_t(k)]->setTitle(c_.FCaption[size_t(k)]);
    for (int k = 0; k < 10; ++k) {
        setFittingText(labels_[size_t(k)], c_.LCaption[size_t(k)], font(), 2);
        labels_[size_t(k)]->setToolTip(c_.LTip[size_t(k)]);
    }
    for (int i = 0; i < 8; ++i) {
        // A check box needs more padding than a label or button, because the check mark takes part
        // of its width.
        setFittingText(chk_[size_t(i)], c_.ChkCaption[size_t(i)], font(), 22);
        chk_[size_t(i)]->setToolTip(c_.ChkTip[size_t(i)]);
        dat_[size_t(i)]->setToolTip(c_.DatTip[size_t(i)]);
    }
    for (int i = 0; i < BondSiteController::ButtonCount; ++i) {
        setFittingText(cmd_[size_t(i)], c_.CmdCaption[size_t(i)], font(), 10);
        cmd_[size_t(i)]->setToolTip(c_.CmdTip[size_t(i)]);
    }
    list_->setToolTip(c_.PLTip);
    strip_->setToolTip(c_.PicTip);
    strip_->update();
    refreshing_ = false;
}

// Turns events of the watched controls into controller calls. Apart from a release on the pad
// list, which is consumed, events go on to the base class and the controls still act on them.
bool BondSiteWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!list_ || !tabs_) // still being built: the frame watches the controls as they come
        return ToolWindowFrame::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    for (int i = 0; i < BondSiteController::ButtonCount; ++i) {
        if (watched != cmd_[size_t(i)])
            continue;
        // The filter sees the press before the button does, so ButtonPressed has finished before
        // the click runs the command.
        if (type == QEvent::MouseButtonPress) {
            c_.ButtonPressed(i);
        } else if (type == QEvent::MouseButtonRelease) {
            // The release's redraw and line follow the click that the release itself triggers.
            QTimer::singleShot(0, this, [this, i] { c_.ButtonReleased(i); });
        }
    }
    if (watched == list_->viewport() && type == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        QListWidgetItem *item = list_->itemAt(me->position().toPoint());
        // A release below the last row changes no line, but PL_MU still runs.
        if (item) {
            const int row = list_->row(item);
            c_.PLCurrent = row;
            c_.PL[size_t(row)].checked = !c_.PL[size_t(row)].checked; // the list's own toggle
        }
        const Qt::KeyboardModifiers m = me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // 0 is no modifier, 1 Shift alone, 2 Ctrl alone, and 3 Alt or any combination, such as
        // Shift with Ctrl.
        const int state = m == Qt::NoModifier ? 0 : m == Qt::ShiftModifier ? 1 : m == Qt::ControlModifier ? 2 : 3;
        c_.PL_MU(state);
        return true;
    }
    if (watched == tabs_->tabBar() && type == QEvent::MouseButtonRelease) {
        // Delayed until the tab bar has handled the release, so currentIndex() is settled when it
        // is stored. If the controller then names a focused box, the keyboard focus follows it.
        QTimer::singleShot(0, this, [this] {
            c_.APT = tabs_->currentIndex();
            c_.APT_MU();
            if (c_.FocusedDat >= 0)
                dat_[size_t(c_.FocusedDat)]->setFocus();
        });
    }
    for (int i = 0; i < 8; ++i) {
        if (watched != dat_[size_t(i)])
            continue;
        // A box the controller already holds as focused is not reported again, which lets the code
        // below move the focus to it without a second call. FocusDat may settle on another box,
        // and the focus then goes there.
        if (type == QEvent::FocusIn && c_.FocusedDat != i && !refreshing_) {
            c_.FocusDat(i);
            if (c_.FocusedDat != i)
                dat_[size_t(c_.FocusedDat)]->setFocus();
        } else if (type == QEvent::FocusOut && c_.FocusedDat == i) {
            // The controller deals with the left box first; refresh() then replaces the typed text
            // by the value it holds.
            c_.DatLostFocus();
            refresh();
        } else if (type == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The Apply button to focus after Enter, by value box. Only Y boxes have one: 1,
                // 3, 5 and 6 lead to buttons 3, 2, 12 and 15. It is used when DatEnter leaves no
                // box focused; otherwise the focus goes to the box the controller names.
                static constexpr int applyOf[8] = {-1, 3, -1, 2, -1, 12, 15, -1};
                c_.DatEnter(i);
                if (c_.FocusedDat >= 0)
                    dat_[size_t(c_.FocusedDat)]->setFocus();
                else if (applyOf[i] >= 0)
                    cmd_[size_t(applyOf[i])]->setFocus();
            }
        }
    }
    return ToolWindowFrame::eventFilter(watched, event);
}

void BondSiteWindow::toolActivated()
{
    refresh();
}


} // namespace tess
