/*
 * Builds the windows of four pad tools over controllers that hold the values shown. Each
 * constructor lays out its widgets from design places in twips, sends clicks and typed text to the
 * controller, takes its changed hook and ends with a refresh, which copies the controller's fields
 * back into the widgets. Text goes into the controller's strings at each keystroke, while
 * bindValueBox is handed the steps for gaining and losing the focus and for Enter. The split ring
 * window also has to put mouse releases, ticks and arrow keys in the right order for its
 * controller.
 */
#include "paddialogs/ui/PadDialogWindows.h"

#include "paddialogs/QedController.h"
#include "paddialogs/SplitJoinController.h"
#include "paddialogs/SplitRingController.h"
#include "paddialogs/StepRepController.h"

#include "core/ui/LongLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace tess {

namespace {

// A design place in twips as pixels.
QRect place(int tpp, int l, int t, int w, int h)
{
    // tpp must be at least 1, which the constructors see to with std::max. At 15 twips per pixel,
    // 120, 60, 1275, 195 becomes 8, 4, 85, 13; remainders are cut.
    return {l / tpp, t / tpp, w / tpp, h / tpp};
}

void setBold(QWidget *w, bool bold)
{
    QFont f = w->font();
    // refresh comes here for each button at every change, so the font is set only when its weight
    // differs; setFont makes the widget lay itself out and paint again.
    if (f.bold() != bold) {
        f.setBold(bold);
        w->setFont(f);
    }
}

// The picture of the centre button: a ring with a dot.
QIcon centreMark()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 110, 0), 2));
    p.drawEllipse(QPointF(8, 8), 6, 6);
    // The ring's pen is still in use for the dot, so half its width adds to the radius: 2 + 1
    // makes a dot of radius 3. The ring covers radii 5 to 7 and so stays inside the 16 pixel
    // picture.
    p.setBrush(QColor(0, 110, 0));
    p.drawEllipse(QPointF(8, 8), 2, 2);
    return QIcon(pm);
}

} // namespace

// ---- Quick Edit ----------------------------------------------------------------------------

QedWindow::QedWindow(QedController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller), tpp_(std::max(1, twipsPerPixel))
{
    const int tpp = tpp_;
    setFixedSize(4845 / tpp, 1980 / tpp);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    labels_[0] = new QLabel(this);
    labels_[0]->setGeometry(place(tpp, 120, 60, 1275, 195));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("PL"));
    ShowLongItems(list_);
    list_->setGeometry(place(tpp, 60, 300, 1455, 1620));
    // currentRowChanged also fires when refresh fills the list and sets the row. Without the
    // syncing_ test each refresh would come back to the controller as a click.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_)
            c_.ClickList(row);
    });
    for (int k = 1; k < 4; ++k) {
        labels_[size_t(k)] = new QLabel(this);
        labels_[size_t(k)]->setGeometry(place(tpp, 1620, 360 + 420 * (k - 1), 675, 255));
    }
    for (int k = 0; k < 13; ++k) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Cmd%1").arg(k));
        b->setAutoDefault(false);
        // Buttons 0 to 11 fill three rows of four, and button 12 lies alone below them. Button 6,
        // for example, is in column 2 of row 1: left 2400 + 1200 = 3600, top 300 + 420 = 720.
        if (k < 12)
            b->setGeometry(place(tpp, 2400 + 600 * (k % 4), 300 + 420 * (k / 4), 555, 375));
        else
            b->setGeometry(place(tpp, 2400, 1560, 1755, 375));
        connect(b, &QPushButton::clicked, this, [this, k] { c_.ClickButton(k); });
        buttons_[size_t(k)] = b;
    }
    // The hook stays in the controller when the window is deleted; the QPointer is null by then
    // and the call does nothing.
    c_.changed = [w = QPointer(this)] {
        if (w)
            w->refresh();
    };
    refresh();
}

QedWindow::~QedWindow() = default;

void QedWindow::refresh()
{
    syncing_ = true;
    // The load step puts the window back where it was last closed.
    const QPoint at(c_.left / tpp_, c_.top / tpp_);
    // refresh runs for any change, so an equal place is left alone and causes no move event.
    if (pos() != at)
        move(at);
    setWindowTitle(c_.Caption);
    for (int k = 0; k < 4; ++k) {
        labels_[size_t(k)]->setText(c_.LCaption[size_t(k)]);
        labels_[size_t(k)]->setToolTip(c_.LTip[size_t(k)]);
    }
    // The items go in before the row is set, because the row must exist to become the current one.
    SetListItems(list_, c_.PL);
    list_->setCurrentRow(c_.PLCurrent);
    // A negative row means that none is chosen; the highlight is cleared as well, so that no row
    // looks picked.
    if (c_.PLCurrent < 0)
        list_->clearSelection();
    list_->setToolTip(c_.PLTip);
    for (int k = 0; k < 13; ++k) {
        QPushButton *b = buttons_[size_t(k)];
        b->setText(c_.CmdCaption[size_t(k)]);
        b->setToolTip(c_.CmdTip[size_t(k)]);
        b->setEnabled(c_.CmdEnabled[size_t(k)]);
        setBold(b, c_.CmdBold[size_t(k)]);
    }
    syncing_ = false;
}

// ---- Split Ring Editor ---------------------------------------------------------------------

SplitRingWindow::SplitRingWindow(SplitRingController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller), tpp_(std::max(1, twipsPerPixel))
{
    const int tpp = tpp_;
    setFixedSize(5925 / tpp, 4125 / tpp);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    const QRect labelPlaces[5] = {place(tpp, 120, 60, 600, 255),    place(tpp, 660, 60, 1100, 255),
                                  place(tpp, 240, 3480, 600, 255),  place(tpp, 2040, 2760, 1100, 255),
                                  place(tpp, 2040, 3150, 1100, 255)};
    for (int k = 0; k < 5; ++k) {
        labels_[size_t(k)] = new QLabel(this);
        labels_[size_t(k)]->setGeometry(labelPlaces[k]);
    }
    for (int t = 0; t < 4; ++t) {
        auto *o = new QRadioButton(this);
        o->setObjectName(QStringLiteral("Tir%1").arg(t));
        // The tier and edge buttons share one parent, so Qt would take them all for a single
        // exclusive group, and choosing an edge would clear the tier. The controller's TirChosen
        // and EdgeChosen decide instead.
        o->setAutoExclusive(false);
        o->setGeometry(place(tpp, 120, 360 + 360 * t, 540, 285));
        connect(o, &QRadioButton::clicked, this, [this, t] {
            // The choice is stored first so that TierMouseUp finds the new tier. The refresh then
            // clears the other buttons, and checks this one again if the click hit the tier
            // already chosen and so switched it off.
            c_.TirChosen = t;
            c_.TierMouseUp(t);
            refresh();
        });
        tiers_[size_t(t)] = o;
        auto *ty = new QLineEdit(this);
        ty->setReadOnly(true);
        ty->setGeometry(place(tpp, 660, 360 + 360 * t, 1100, 285));
        types_[size_t(t)] = ty;
    }
    // The move cross: up at the top, left, centre, right in the middle row, down below.
    const QStyle::StandardPixmap icons[4] = {QStyle::SP_ArrowLeft, QStyle::SP_ArrowUp, QStyle::SP_ArrowRight,
                                             QStyle::SP_ArrowDown};
    // In the order of buttons 1 to 5, hence the index k - 1. Button 4, for example, takes
    // icons[3], the down arrow, and the fourth place, below the centre; button 5 takes the last
    // place and the drawn mark.
    const QRect crossPlaces[5] = {place(tpp, 180, 2280, 480, 420), place(tpp, 720, 1800, 480, 420),
                                  place(tpp, 1260, 2280, 480, 420), place(tpp, 720, 2760, 480, 420),
                                  place(tpp, 720, 2280, 480, 420)};
    for (int k = 0; k < 7; ++k) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Cmd%1").arg(k));
        b->setAutoDefault(false);
        // A click here leaves the focus where it is, so the click itself ends no edit in a box,
        // and the arrow keys go on working as before.
        b->setFocusPolicy(Qt::NoFocus);
        if (k >= 1 && k <= 4)
            b->setIcon(style()->standardIcon(icons[k - 1]));
        if (k == 5)
            b->setIcon(centreMark());
        if (k >= 1 && k <= 5)
            b->setGeometry(crossPlaces[k - 1]);
        connect(b, &QPushButton::clicked, this, [this, k] { c_.HandleSplitRingButton(k); });
        buttons_[size_t(k)] = b;
    }
    buttons_[0]->setGeometry(place(tpp, 2040, 2280, 1200, 375));
    buttons_[6]->setGeometry(place(tpp, 3360, 2280, 1200, 375));
    step_ = new QLineEdit(this);
    step_->setObjectName(QStringLiteral("Stp"));
    step_->setAlignment(Qt::AlignRight);
    step_->setGeometry(place(tpp, 840, 3450, 900, 315));
    gap_ = new QLineEdit(this);
    gap_->setObjectName(QStringLiteral("SRGap"));
    gap_->setAlignment(Qt::AlignRight);
    gap_->setGeometry(place(tpp, 3360, 2730, 1200, 315));
    // The order is fixed by the controller's focus calls: 0 is the gap, 1 the step.
    const std::array<QLineEdit *, 2> boxes{gap_, step_};
    for (int k = 0; k < 2; ++k) {
        // The lambdas capture the controller's string itself, not the loop's local name for it, so
        // they stay valid after the loop for as long as the controller lives.
        QString &text = k == 0 ? c_.SRGap : c_.Stp;
        connect(boxes[size_t(k)], &QLineEdit::textEdited, this, [&text](const QString &t) { text = t; });
        // The empty third entry is the step for Enter, which the other windows with value boxes
        // fill in; here Enter moves nothing.
        bindValueBox(boxes[size_t(k)], {[this, k] { c_.FocusIn(k); }, [this, k] { c_.FocusOut(k); }, {},
                                        [&text] { return text; }, [&text](const QString &t) { text = t; }});
    }
    for (int e = 0; e < 4; ++e) {
        auto *o = new QRadioButton(this);
        o->setObjectName(QStringLiteral("Edge%1").arg(e));
        o->setAutoExclusive(false);
        o->setGeometry(place(tpp, 2040 + 1380 * (e % 2), 3450 + 300 * (e / 2), 1380, 285));
        connect(o, &QRadioButton::clicked, this, [this, e] {
            // A click on the edge already chosen is not passed on, but Qt has just unchecked that
            // button, so the refresh is needed in both cases.
            if (c_.EdgeChosen != e)
                c_.EdgeClick(e);
            refresh();
        });
        edges_[size_t(e)] = o;
    }
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("SplitLst"));
    ShowLongItems(list_);
    list_->setGeometry(place(tpp, 2040, 120, 3765, 2040));
    // Two points smaller than the window's font but never below 6: 9 gives 7, and 7 gives 6. A
    // font sized in pixels reports -1 and gets 6 too.
    list_->setFont(QFont(QStringLiteral("Monospace"), std::max(6, font().pointSize() - 2)));
    // Mouse events of an item view arrive at its viewport, so that is what the filter has to watch
    // for the release.
    watch(list_->viewport());
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (syncing_)
            return;
        const int row = list_->row(item);
        // The list and Ticks can differ in length, so a row without a tick entry is passed over.
        if (row >= 0 && row < int(c_.Ticks.size()))
            c_.Ticks[size_t(row)] = item->checkState() == Qt::Checked;
        // A tick by the keys (Space) has no release to follow it: the gaps are chosen, and the
        // choice logged, as a release over the list does.
        if (!mouseUpComing_ && !keyTickPending_) {
            // Several ticks changed before the event loop runs again are answered by one
            // ListMouseUp. The queued call belongs to this window and is dropped if the window is
            // deleted first.
            keyTickPending_ = true;
            QMetaObject::invokeMethod(this, [this] {
                keyTickPending_ = false;
                c_.ListMouseUp();
            }, Qt::QueuedConnection);
        }
    });
    c_.changed = [w = QPointer(this)] {
        if (w)
            w->refresh();
    };
    refresh();
}

SplitRingWindow::~SplitRingWindow() = default;

bool SplitRingWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (list_ && watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The release comes before the tick it toggles lands; let the toggle happen first.
        const bool r = ToolWindowFrame::eventFilter(watched, event);
        // After this filter returns, the list handles the release and toggles the tick;
        // itemChanged sees this flag, stores the tick and queues nothing. The queued call runs
        // after that, so ListMouseUp finds Ticks up to date and runs once for the release, also
        // when no tick changed.
        mouseUpComing_ = true;
        QMetaObject::invokeMethod(this, [this] {
            mouseUpComing_ = false;
            c_.ListMouseUp();
        }, Qt::QueuedConnection);
        return r;
    }
    // The window sees Home and the arrows before the control that has the focus, which then
    // gets them as usual (an arrow in a box also moves its caret).
    if (event->type() == QEvent::KeyPress && list_) {
        QWidget *focus = QApplication::focusWidget();
        // An unused key press travels from the focused control up through its parents and could
        // pass this filter several times. It counts only at the focused control, or at the window
        // itself when nothing in it has the focus, so that one press makes one KeyDown.
        const bool first = watched == focus || (watched == this && (!focus || focus->window() != this));
        auto *w = qobject_cast<QWidget *>(watched);
        if (first && w && w->window() == this) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Home: c_.KeyDown(36); break;
            case Qt::Key_Left: c_.KeyDown(37); break;
            case Qt::Key_Up: c_.KeyDown(38); break;
            case Qt::Key_Right: c_.KeyDown(39); break;
            case Qt::Key_Down: c_.KeyDown(40); break;
            default: break;
            }
        }
    }
    return ToolWindowFrame::eventFilter(watched, event);
}

bool SplitRingWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        c_.Deactivated();
    return ToolWindowFrame::event(event);
}

void SplitRingWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        event->accept(); // seen already, before the control
        return;
    default:
        ToolWindowFrame::keyPressEvent(event);
    }
}

void SplitRingWindow::refresh()
{
    // Setting flags and check states below emits itemChanged. Without this flag the handler would
    // write the ticks back and queue a ListMouseUp, as if the user had ticked something, at each
    // refresh that alters an item.
    syncing_ = true;
    // The set-up puts the window back where it was last closed.
    const QPoint at(c_.left / tpp_, c_.top / tpp_);
    if (pos() != at)
        move(at);
    setWindowTitle(c_.Caption);
    for (int k = 0; k < 5; ++k) {
        labels_[size_t(k)]->setText(c_.LCaption[size_t(k)]);
        labels_[size_t(k)]->setToolTip(c_.LTip[size_t(k)]);
    }
    for (int t = 0; t < 4; ++t) {
        tiers_[size_t(t)]->setText(c_.TirCaption[size_t(t)]);
        tiers_[size_t(t)]->setToolTip(c_.TirTip[size_t(t)]);
        tiers_[size_t(t)]->setEnabled(c_.TirEnabled[size_t(t)]);
        tiers_[size_t(t)]->setChecked(c_.TirChosen == t);
        types_[size_t(t)]->setText(c_.TirTyp[size_t(t)]);
        types_[size_t(t)]->setEnabled(c_.TirEnabled[size_t(t)]);
        types_[size_t(t)]->setToolTip(c_.TirTypTip[size_t(t)]);
    }
    for (int e = 0; e < 4; ++e) {
        edges_[size_t(e)]->setText(c_.EdgeCaption[size_t(e)]);
        edges_[size_t(e)]->setToolTip(c_.EdgeTip[size_t(e)]);
        edges_[size_t(e)]->setChecked(c_.EdgeChosen == e);
    }
    for (int k = 0; k < 7; ++k) {
        buttons_[size_t(k)]->setText(c_.CmdCaption[size_t(k)]);
        buttons_[size_t(k)]->setToolTip(c_.CmdTip[size_t(k)]);
    }
    // A box with the focus keeps what is being typed; it takes the controller's text at the next
    // refresh that finds it without the focus.
    if (!gap_->hasFocus())
        gap_->setText(c_.SRGap);
    if (!step_->hasFocus())
        step_->setText(c_.Stp);
    gap_->setToolTip(c_.GapTip);
    step_->setToolTip(c_.StepTip);
    list_->setToolTip(c_.ListTip);
    SetListItems(list_, c_.SplitLst);
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem *item = list_->item(i);
        if (!(item->flags() & Qt::ItemIsUserCheckable))
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Rows beyond the end of Ticks show as unticked.
        const bool on = i < int(c_.Ticks.size()) && c_.Ticks[size_t(i)];
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    syncing_ = false;
}

// ---- CBP Split and Join --------------------------------------------------------------------

SplitJoinWindow::SplitJoinWindow(SplitJoinController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller)
{
    const int tpp = std::max(1, twipsPerPixel);
    resize(4300 / tpp, 1500 / tpp);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    auto *cbp = new QLabel(QStringLiteral("CBP"), this);
    cbp->setGeometry(place(tpp, 120, 150, 600, 255));
    pins_ = new QComboBox(this);
    pins_->setObjectName(QStringLiteral("PinLst"));
    pins_->setEditable(true);
    // Without this, Enter would add the typed text to the drop-down as a new row, and the list
    // would no longer match the controller's PinLst.
    pins_->setInsertPolicy(QComboBox::NoInsert);
    pins_->setGeometry(place(tpp, 840, 120, 1740, 315));
    watch(pins_->lineEdit());
    connect(pins_, &QComboBox::activated, this, [this](int row) {
        if (syncing_)
            return;
        c_.ListClick(row);
    });
    connect(pins_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) { c_.PinLstText = t; });
    auto *countLabel = new QLabel(QStringLiteral("Segment Count"), this);
    countLabel->setGeometry(place(tpp, 120, 600, 1500, 255));
    count_ = new QLineEdit(this);
    count_->setObjectName(QStringLiteral("SegmentCount"));
    count_->setAlignment(Qt::AlignRight);
    count_->setGeometry(place(tpp, 1680, 570, 900, 315));
    connect(count_, &QLineEdit::textEdited, this, [this](const QString &t) { c_.SegmentCount = t; });
    // SegmentCountEnter names the button that gets the focus, 0 for Split or 1 for Join. The
    // buttons are made further down, which is in order because the lambda looks them up only when
    // Enter comes.
    bindValueBox(count_, {[this] { c_.SegmentCountFocusIn(); }, [this] { c_.SegmentCountFocusOut(); },
                          [this] { buttons_[size_t(c_.SegmentCountEnter())]->setFocus(); },
                          [this] { return c_.SegmentCount; }, [this](const QString &t) { c_.SegmentCount = t; }});
    merge_ = new QCheckBox(QStringLiteral("Merge SBPs"), this);
    merge_->setObjectName(QStringLiteral("Merge"));
    merge_->setGeometry(place(tpp, 120, 1020, 1500, 315));
    connect(merge_, &QCheckBox::clicked, this, [this](bool on) {
        // Stored before MergeMouseUp so that the controller acts on the new state.
        c_.Merge = on;
        c_.MergeMouseUp();
    });
    const char *captions[2] = {"Split", "Join"};
    for (int k = 0; k < 2; ++k) {
        auto *b = new QPushButton(QString::fromLatin1(captions[k]), this);
        b->setObjectName(QStringLiteral("Cmd%1").arg(k));
        b->setAutoDefault(false);
        b->setGeometry(place(tpp, 2880, 120 + 450 * k, 1200, 375));
        connect(b, &QPushButton::clicked, this, [this, k] { c_.HandleSplitJoinButton(k); });
        buttons_[size_t(k)] = b;
    }
    c_.changed = [w = QPointer(this)] {
        if (w)
            w->refresh();
    };
    refresh();
}

SplitJoinWindow::~SplitJoinWindow() = default;

bool SplitJoinWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (pins_ && watched == pins_->lineEdit() && event->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // The text is taken over once more before ListEnter, because a row picked from the
            // list changes the box without a textEdited signal. The event is not swallowed and
            // goes on to the base filter.
            c_.PinLstText = pins_->lineEdit()->text();
            c_.ListEnter();
        }
    }
    return ToolWindowFrame::eventFilter(watched, event);
}

void SplitJoinWindow::refresh()
{
    syncing_ = true;
    QStringList shown;
    for (int i = 0; i < pins_->count(); ++i)
        shown << pins_->itemText(i);
    // Refilling clears the current row and the edit text, so it is done only when the rows really
    // differ.
    if (shown != c_.PinLst) {
        pins_->clear();
        pins_->addItems(c_.PinLst);
    }
    pins_->setCurrentIndex(c_.PinLstIndex);
    // Must follow setCurrentIndex, which writes the row's own text into the box. In this order a
    // typed text that matches no row survives the refresh.
    pins_->setEditText(c_.PinLstText);
    if (!count_->hasFocus())
        count_->setText(c_.SegmentCount);
    merge_->setChecked(c_.Merge);
    merge_->setEnabled(c_.MergeEnabled);
    syncing_ = false;
}

// ---- Step and Repeat -----------------------------------------------------------------------

StepRepWindow::StepRepWindow(StepRepController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller)
{
    const int tpp = std::max(1, twipsPerPixel);
    setFixedSize(3600 / tpp, 2280 / tpp);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // Rows top to bottom: Pad No. (box 0), X Offset, Y Offset, Steps; label k beside box k+1.
    for (int b = 0; b < 4; ++b) {
        // Box 0 gets label 3, and boxes 1, 2 and 3 get labels 0, 1 and 2: for b = 0, 3 % 4 = 3;
        // for b = 1, 4 % 4 = 0.
        const int label = (b + 3) % 4;
        labels_[size_t(label)] = new QLabel(this);
        labels_[size_t(label)]->setGeometry(place(tpp, 120, 150 + 420 * b, 1100, 255));
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("SnR%1").arg(b));
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(place(tpp, 1260, 120 + 420 * b, 1000, 315));
        box->setReadOnly(b == 0);
        QString &text = c_.SnR[size_t(b)];
        connect(box, &QLineEdit::textEdited, this, [&text](const QString &t) { text = t; });
        bindValueBox(box, {[this, b] { c_.FocusIn(b); }, [this, b] { c_.FocusOut(b); },
                           [this, b] {
                               // Giving the focus to another control is what makes this box lose
                               // it. When the controller answers b, nothing moves and the edit
                               // goes on in the same box.
                               const int next = c_.EnterReleased(b);
                               if (next == 4)
                                   buttons_[0]->setFocus();
                               else if (next != b)
                                   boxes_[size_t(next)]->setFocus();
                           },
                           [&text] { return text; }, [&text](const QString &t) { text = t; }});
        boxes_[size_t(b)] = box;
    }
    for (int k = 0; k < 3; ++k) {
        auto *btn = new QPushButton(this);
        btn->setObjectName(QStringLiteral("Cmd%1").arg(k));
        btn->setAutoDefault(false);
        btn->setGeometry(place(tpp, 2460, 120 + 420 * k, 1020, 375));
        // The result is not looked at: a refused request appends nothing, so the window has
        // nothing to undo.
        connect(btn, &QPushButton::clicked, this, [this, k] { c_.HandleStepRepeatButton(k); });
        buttons_[size_t(k)] = btn;
    }
    c_.changed = [w = QPointer(this)] {
        if (w)
            w->refresh();
    };
    refresh();
}

StepRepWindow::~StepRepWindow() = default;

void StepRepWindow::refresh()
{
    syncing_ = true;
    setWindowTitle(c_.Caption);
    // One index serves two orders here: at k = 0 this sets the X Offset label and the Pad No. box,
    // which lie in different rows.
    for (int k = 0; k < 4; ++k) {
        labels_[size_t(k)]->setText(c_.LCaption[size_t(k)]);
        labels_[size_t(k)]->setToolTip(c_.LTip[size_t(k)]);
        // The focused box is written too, unlike in the split windows, because a change of
        // precision must show in it at once. While the user types, the controller already holds
        // the same text, so nothing is set and the caret stays.
        if (boxes_[size_t(k)]->text() != c_.SnR[size_t(k)])
            boxes_[size_t(k)]->setText(c_.SnR[size_t(k)]);
        boxes_[size_t(k)]->setToolTip(c_.SnRTip[size_t(k)]);
    }
    for (int k = 0; k < 3; ++k) {
        buttons_[size_t(k)]->setText(c_.CmdCaption[size_t(k)]);
        buttons_[size_t(k)]->setToolTip(c_.CmdTip[size_t(k)]);
    }
    syncing_ = false;
}

} // namespace tess
