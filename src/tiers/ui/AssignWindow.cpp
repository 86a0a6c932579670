/*
 * Builds the tier assignment window and keeps it in step with its controller, which holds the
 * values. refresh() copies the controller's lists, selections, choices, captions and enabled
 * states into the widgets, while the widgets' signals write user changes back and call the
 * controller's handlers. The flag refreshing_ keeps the two directions apart, so that filling the
 * widgets is not taken for user input. Mouse releases are caught by an event filter and reported
 * through the event loop, after the click they complete. The controller reaches the window through
 * the refreshWindow callback, which is set once the layout exists and removed in the destructor.
 */
#include "tiers/ui/AssignWindow.h"

#include "tiers/AssignController.h"

#include "core/ui/LongLists.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tess {

AssignWindow::AssignWindow(AssignController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller)
{
    // Held to at least 1 so that the divisions below cannot divide by zero. At 15 twips per pixel
    // the minimum becomes 579 by 228 pixels.
    const int tpp = std::max(1, twipsPerPixel);
    setMinimumSize(8685 / tpp, 3420 / tpp);

    auto *top = new QHBoxLayout;
    static const char *const optionCaptions[] = {"Pin", "Pkg Pin", "Net"};
    for (int k = 0; k < 3; ++k) {
        options_[size_t(k)] = new QRadioButton(QString::fromLatin1(optionCaptions[k]), this);
        options_[size_t(k)]->setObjectName(QStringLiteral("Opt%1").arg(k));
        options_[size_t(k)]->installEventFilter(this);
        top->addWidget(options_[size_t(k)]);
        // A change of choice toggles two buttons, the old one off and the new one on; just the one
        // going on is handled. The choice is stored before the handler runs, so the handler finds
        // the new value in Opt.
        connect(options_[size_t(k)], &QRadioButton::toggled, this, [this, k](bool on) {
            if (refreshing_ || !on || c_.Opt == k)
                return;
            c_.Opt = k;
            c_.HandleTierKeyOption(k);
        });
    }
    parts_ = new QComboBox(this);
    parts_->setObjectName(QStringLiteral("Parts"));
    parts_->setMinimumContentsLength(10);
    // activated is sent for a choice by the user, even of the row already shown, and not for
    // changes made by code.
    connect(parts_, &QComboBox::activated, this, [this](int row) {
        if (refreshing_)
            return;
        c_.PartsText = parts_->itemText(row);
        c_.SelectTierComponent();
    });
    top->addWidget(parts_);
    auto_ = new QCheckBox(QStringLiteral("Auto"), this);
    auto_->setObjectName(QStringLiteral("Auto"));
    auto_->installEventFilter(this);
    connect(auto_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            c_.Auto = on;
    });
    top->addWidget(auto_);
    top->addStretch();

    auto *grid = new QGridLayout;
    labels_[0] = new QLabel(QStringLiteral("Pin List"), this);
    labels_[1] = new QLabel(QStringLiteral("Net List"), this);
    grid->addWidget(labels_[1], 0, 0);
    grid->addWidget(labels_[0], 0, 1);
    // List 0 is the pin list, 1 to 4 are the tiers and 5 is the net list. The first five copy
    // their selection to the controller. The net list is watched for mouse releases instead, on
    // its viewport, because that is the widget which receives a scroll area's mouse events.
    for (int l = 0; l < 6; ++l) {
        auto *w = new QListWidget(this);
        w->setSelectionMode(l == 5 ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
        w->setObjectName(QStringLiteral("Lst%1").arg(l));
        // Wide enough for a signal name of the usual length beside its scroll bar.
        listFloor_ = w->fontMetrics().horizontalAdvance(QStringLiteral("sdi_A_data_7_i")) + 24;
        w->setMinimumWidth(listFloor_);
        // The net list's listing may hold a line of any length and any number of lines.
        ShowLongItems(w);
        lists_[size_t(l)] = w;
        if (l < 5)
            connect(w, &QListWidget::itemSelectionChanged, this, [this, l] { takeSelection(l); });
        else
            w->viewport()->installEventFilter(this);
    }
    grid->addWidget(lists_[5], 1, 0);
    grid->addWidget(lists_[0], 1, 1);
    for (int k = 1; k <= 4; ++k) {
        auto *column = new QVBoxLayout;
        for (int r = 0; r < 5; ++r) {
            // Five buttons per tier, numbered through: tier 3, row 2 gives 5 * 2 + 2 = 12. This
            // index also selects the caption, the enabled state and the handler's case, so it must
            // agree with the controller's numbering.
            const int b = 5 * (k - 1) + r;
            auto *btn = new QPushButton(AssignController::ButtonCaption(b), this);
            btn->setFixedWidth(32);
            buttons_[size_t(b)] = btn;
            column->addWidget(btn);
        }
        if (k == 1) {
            auto *split = new QPushButton(AssignController::ButtonCaption(AssignController::Split), this);
            split->setFixedWidth(32);
            buttons_[AssignController::Split] = split;
            column->addSpacing(8);
            column->addWidget(split);
        }
        column->addStretch();
        // Tier k has its buttons in grid column 2k and its list in 2k + 1, so tier 4 uses columns
        // 8 and 9. Columns 0 and 1 belong to the net and pin lists.
        grid->addLayout(column, 1, 2 * k);
        splits_[size_t(k - 1)] = new QCheckBox(QStringLiteral("Tier %1 >>").arg(k), this);
        splits_[size_t(k - 1)]->setObjectName(QStringLiteral("Split%1").arg(k - 1));
        splits_[size_t(k - 1)]->installEventFilter(this);
        connect(splits_[size_t(k - 1)], &QCheckBox::toggled, this, [this, k](bool on) {
            if (!refreshing_)
                c_.SplitBox[size_t(k - 1)] = on;
        });
        // Over the move buttons and the list, so the caption has room to show whole.
        grid->addWidget(splits_[size_t(k - 1)], 0, 2 * k, 1, 2);
        grid->addWidget(lists_[size_t(k)], 1, 2 * k + 1);
    }
    // The list columns share the spare width; the button columns in between keep their own.
    for (int col : {0, 1, 3, 5, 7, 9})
        grid->setColumnStretch(col, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    for (int b : {AssignController::Apply, AssignController::Reset, AssignController::Cancel}) {
        buttons_[size_t(b)] = new QPushButton(AssignController::ButtonCaption(b), this);
        bottom->addWidget(buttons_[size_t(b)]);
    }
    // Runs after every button has been made, so that the move buttons, the split button and the
    // bottom row are wired alike. An index without a widget is passed over.
    for (int b = 0; b < AssignController::ButtonCount; ++b) {
        QPushButton *btn = buttons_[size_t(b)];
        if (!btn)
            continue;
        // In a dialog, Enter would press an auto-default button that has the focus.
        btn->setAutoDefault(false);
        btn->setObjectName(QStringLiteral("Cmd%1").arg(b)); // the move buttons share their captions
        btn->installEventFilter(this);
        connect(btn, &QPushButton::clicked, this, [this, b] { c_.HandleTierAssignButton(b); });
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid, 1);
    layout->addLayout(bottom);
    // The stored size is a floor, never smaller than what the captions and lists need.
    setMinimumSize(minimumSize().expandedTo(layout->totalMinimumSize()));

    // The guarded pointer turns null with the window, so a late call through a copy of this
    // callback does nothing.
    c_.refreshWindow = [w = QPointer<AssignWindow>(this)] {
        if (w)
            w->refresh();
    };
    refresh();
}

AssignWindow::~AssignWindow()
{
    // The controller is held by reference and can outlive the window, so it must not keep a
    // callback made for it.
    c_.refreshWindow = nullptr;
}

void AssignWindow::refresh()
{
    // Set before the first widget is touched: setSelected, setChecked and clear send signals, and
    // their handlers would otherwise write half-filled widgets back to the controller.
    refreshing_ = true;
    for (int l = 0; l < 6; ++l) {
        QListWidget *w = lists_[size_t(l)];
        const auto &entries = c_.Lst[size_t(l)];
        QStringList texts;
        texts.reserve(qsizetype(entries.size()));
        for (const AssignEntry &e : entries)
            texts << e.text;
        SetListItems(w, texts);
        // Needs one row per entry in the same order, since the row number indexes the entries
        // directly. Rows that already agree are left alone, which saves needless selection
        // signals.
        for (int i = 0; i < w->count(); ++i) {
            QListWidgetItem *item = w->item(i);
            if (item->isSelected() != entries[size_t(i)].selected)
                item->setSelected(entries[size_t(i)].selected);
        }
        w->setEnabled(c_.LstEnabled[size_t(l)]);
        // The lists widen to their longest line (within reason: a longer one, such as a line of
        // the net list's listing that holds a whole net, scrolls); the window grows with them.
        FitListToItems(w, listFloor_, 48 * w->fontMetrics().averageCharWidth());
    }
    fitToLists();
    for (int b = 0; b < AssignController::ButtonCount; ++b)
        if (buttons_[size_t(b)])
            buttons_[size_t(b)]->setEnabled(c_.CmdEnabled[size_t(b)]);
    // Qt ignores unchecking the current button of an exclusive group, so the switch happens when
    // the new choice is checked, which in turn unchecks the old one.
    for (int k = 0; k < 3; ++k)
        options_[size_t(k)]->setChecked(c_.Opt == k);
    auto_->setChecked(c_.Auto);
    for (int t = 0; t < 4; ++t)
        splits_[size_t(t)]->setChecked(c_.SplitBox[size_t(t)]);
    parts_->clear();
    parts_->addItems(c_.Parts);
    // The box is not editable, so a text that matches no row leaves the current row as it was
    // after filling.
    parts_->setCurrentText(c_.PartsText);

    const AssignController::Texts &cap = c_.Captions, &tip = c_.ToolTips;
    // An empty text keeps the caption the widget already has, whereas an empty tooltip removes the
    // old one.
    auto caption = [](QWidget *w, const QString &text, const QString &tipText) {
        if (!w)
            return;
        if (!text.isEmpty()) {
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                b->setText(text);
            else if (auto *l = qobject_cast<QLabel *>(w))
                l->setText(text);
        }
        w->setToolTip(tipText);
    };
    if (!cap.form.isEmpty())
        setWindowTitle(cap.form);
    for (int k = 0; k < 3; ++k)
        caption(options_[size_t(k)], cap.opt[size_t(k)], tip.opt[size_t(k)]);
    caption(auto_, cap.autoBox, tip.autoBox);
    for (int t = 0; t < 4; ++t)
        caption(splits_[size_t(t)], cap.split[size_t(t)], tip.split[size_t(t)]);
    for (int b = 0; b < AssignController::ButtonCount; ++b)
        caption(buttons_[size_t(b)], cap.cmd[size_t(b)], tip.cmd[size_t(b)]);
    for (int k = 0; k < 2; ++k)
        caption(labels_[size_t(k)], cap.label[size_t(k)], tip.label[size_t(k)]);
    for (int l = 0; l < 6; ++l)
        lists_[size_t(l)]->setToolTip(tip.lst[size_t(l)]);
    parts_->setToolTip(tip.parts);
    refreshing_ = false;
}

// Expects the lists' minimum widths to have just been set to their contents, as refresh() does. It
// then narrows them if the screen is too small, raises the window's minimum and moves the window
// back onto the screen.
void AssignWindow::fitToLists()
{
    if (!layout())
        return;
    // Within the screen: lists that would make the window wider share what the screen leaves.
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    // The width by which the window, its frame included, would exceed the screen.
    const int over = layout()->totalMinimumSize().width() + (frameGeometry().width() - width()) - area.width();
    int extra = 0;
    for (QListWidget *w : lists_)
        extra += w->minimumWidth() - listFloor_;
    if (area.isValid() && over > 0 && extra > 0) {
        // Scales what each list has above its floor by one common factor. With 400 pixels of extra
        // width and 100 too many, keep is 0.75, so a list 80 above the floor stays 60 above it.
        // When the excess is larger than the extra, every list falls back to its floor.
        const double keep = std::max(0.0, 1.0 - double(over) / extra);
        for (QListWidget *w : lists_)
            w->setMinimumWidth(listFloor_ + int((w->minimumWidth() - listFloor_) * keep));
    }
    // expandedTo lets the minimum grow but not shrink, so shorter lists later do not lower it.
    setMinimumSize(minimumSize().expandedTo(layout()->totalMinimumSize()));
    // Grown, the window stays on the screen.
    const QRect frame = frameGeometry();
    // Shifts left by the overhang, but no further than the screen's left edge: 50 pixels over with
    // 30 free on the left moves the window by 30.
    if (isVisible() && area.isValid() && frame.right() > area.right())
        move(x() - std::min(frame.right() - area.right(), frame.left() - area.left()), y());
}

// Copies the selected state of the whole list, not just the row that changed, since an extended
// selection can change many rows at once. The loop stops at the shorter of widget and entries.
void AssignWindow::takeSelection(int list)
{
    if (refreshing_)
        return;
    QListWidget *w = lists_[size_t(list)];
    auto &entries = c_.Lst[size_t(list)];
    for (int i = 0; i < w->count() && size_t(i) < entries.size(); ++i)
        entries[size_t(i)].selected = w->item(i)->isSelected();
}

bool AssignWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The mouse-up's line follows the click that the release itself triggers.
        QPointer<QObject> control(watched);
        // Passing this as the context drops the call if the window is destroyed first; the guarded
        // pointer covers a control deleted by the click itself.
        QTimer::singleShot(0, this, [this, control] {
            if (control)
                onMouseUp(control);
        });
    }
    // The event still goes on to the base class, so noting the release does not consume it.
    return ToolWindowFrame::eventFilter(watched, event);
}

// Finds the control by its address and calls the matching mouse-up handler with its index.
void AssignWindow::onMouseUp(QObject *control)
{
    for (int k = 0; k < 3; ++k)
        if (control == options_[size_t(k)])
            return c_.OptMouseUp(k);
    if (control == auto_)
        return c_.AutoMouseUp();
    for (int t = 0; t < 4; ++t)
        if (control == splits_[size_t(t)])
            return c_.SplitMouseUp(t);
    if (control == lists_[5]->viewport()) {
        // The highlight is cleared after the handler has run. No selection signal of this list is
        // connected, so clearing it changes nothing in the controller.
        c_.NetListMouseUp();
        lists_[5]->clearSelection();
        return;
    }
    for (int b = 0; b < AssignController::ButtonCount; ++b)
        if (control == buttons_[size_t(b)])
            return c_.CmdMouseUp(b);
}

void AssignWindow::toolActivated()
{
    c_.Activated();
}

void AssignWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        c_.KeyEscape();
        // Returning here keeps Escape from reaching the base class as well.
        return;
    }
    ToolWindowFrame::keyPressEvent(event);
}

} // namespace tess
