#include "properties/ui/PropWindow.h"

#include "core/ui/CurrentFollower.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace tess {

namespace {

int boxKey(PropBox box, int index)
{
    return int(box) * 100 + index;
}

// The editors are named as the window's control arrays: "Tin(9)", "Opt0(20)", "Cmd0(3)".
// The keys of the other editors that may hold the focus while a page is built again.
constexpr int kButtonKey = 1000, kOptionKey = 2000, kCheckKey = 3000;

QString cellText(const PropPage &p, int row, int col)
{
    const QString text = p.cell(row, col);
    return col == 0 && text.isEmpty() ? p.labels.value(row - 1).trimmed() : text;
}

bool sameEditor(const PropEditor &a, const PropEditor &b)
{
    return a.kind == b.kind && a.row == b.row && a.col == b.col && a.box == b.box && a.index == b.index
           && a.buttons == b.buttons && a.readOnly == b.readOnly;
}

// Whether a page needs the editors another page laid over its cells, in the same places.
bool sameShape(const PropPage &p, int rows, int cols, const std::vector<PropEditor> &editors)
{
    return p.rows == rows && p.cols == cols
           && std::equal(p.editors.begin(), p.editors.end(), editors.begin(), editors.end(), sameEditor);
}

// A radio button set off by program, also the last one on in its frame.
void setOption(QRadioButton *button, bool on)
{
    if (button->isChecked() == on)
        return;
    if (on) {
        button->setChecked(true);
        return;
    }
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

PropWindow::PropWindow(PropController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller)
{
    const int tpp = std::max(1, twipsPerPixel);
    setWindowTitle(c_.caption);
    setMinimumSize(6400 / tpp, 3800 / tpp);
    if (c_.width <= 0 || c_.height <= 0)
        resize(11610 / tpp, 10830 / tpp);
    c_.textWidth = [this, tpp](const QString &text) { return fontMetrics().horizontalAdvance(text) * tpp; };

    split_ = new QSplitter(Qt::Horizontal, this);
    tree_ = new QTreeWidget(split_);
    tree_->setObjectName(QStringLiteral("Tree"));
    tree_->setHeaderHidden(true);
    // The one column is as wide as its widest node shown, the tree scrolling sideways to it:
    // a net's or pad's name is never cut short.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_->header()->setResizeContentsPrecision(-1); // every node shown, not those near the view
    // Told with the new width, before the header itself reports it.
    connect(tree_->header(), &QHeaderView::sectionResized, this,
            [this](int, int, int width) { fitTreePane(width); });
    tree_->setMinimumWidth(1000 / tpp);
    grid_ = new QTableWidget(split_);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->horizontalHeader()->setStretchLastSection(true);
    split_->setStretchFactor(1, 1);
    split_->setSizes({2115 / tpp, 5235 / tpp});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split_);

    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (!refreshing_)
            c_.NodeClick(item->data(0, Qt::UserRole).toString());
        markedKeys_.reset(); // the click's outcome is marked, whatever the controller chose
        refresh();
    });
    // The current node moved by the keys, a name typed, a collapse or a press dragged off shows
    // its page as a click does; the window's own marking of the page's node shows nothing.
    follower_ = new CurrentFollower(tree_, [this] { return refreshing_; }, [this](const QModelIndex &) { showCurrentNode(); });
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (!refreshing_)
            c_.NodeExpand(item->data(0, Qt::UserRole).toString());
        QTimer::singleShot(0, this, [this] { refresh(); });
    });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (!refreshing_)
            c_.NodeCollapse(item->data(0, Qt::UserRole).toString());
        QTimer::singleShot(0, this, [this] { refresh(); });
    });
    // Changes made elsewhere (commands, menus, the die view, other windows) reach the window as
    // the open tool windows follow the design after each of them.
    c_.FormActivate();
    refresh();
}

void PropWindow::reopened()
{
    // The tree and page are built afresh, as in a new window.
    treeRevision_ = -1;
    pageRevision_ = -1;
    shownRows_ = -1;
    c_.FormActivate();
    refresh();
}

PropWindow::~PropWindow()
{
    delete follower_;
    c_.textWidth = nullptr;
}

void PropWindow::toolActivated()
{
    c_.FormActivate();
    setWindowTitle(c_.caption);
}

void PropWindow::showCurrentNode()
{
    QTreeWidgetItem *item = tree_->currentItem();
    if (!item)
        return;
    c_.NodeClick(item->data(0, Qt::UserRole).toString());
    markedKeys_.reset();
    keepCurrent_ = true;
    refresh();
    keepCurrent_ = false;
}

void PropWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (c_.commonCancel)
            c_.commonCancel(false);
        return; // the box keeps its text
    }
    ToolWindowFrame::keyPressEvent(event);
}

QLineEdit *PropWindow::box(PropBox box, int index) const
{
    return boxes_.value(boxKey(box, index), nullptr);
}

void PropWindow::refresh()
{
    if (refreshing_)
        return;
    refreshing_ = true;
    if (treeRevision_ != c_.treeRevision)
        rebuildTree();
    // The tree shows what the controller expanded and selected.
    for (const QString &key : c_.expandedKeys)
        if (QTreeWidgetItem *it = items_.value(key))
            it->setExpanded(true);
    markSelection();
    // Values and choices changed by commands come with the controller's follow of the design.
    if (!c_.nodes.empty())
        if (QTreeWidgetItem *root = items_.value(c_.nodes.front().key); root && root->text(0) != c_.nodes.front().caption)
            root->setText(0, c_.nodes.front().caption);
    if (pageRevision_ != c_.pageRevision) {
        rebuildPage();
    } else {
        for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
            QLineEdit *edit = it.value();
            const PropBox box = PropBox(it.key() / 100);
            if (box == PropBox::PD || edit->hasFocus())
                continue;
            const QString text = c_.boxText(box, it.key() % 100);
            if (edit->text() != text) {
                edit->setText(text);
                edit->setCursorPosition(0);
            }
        }
        showChoices();
    }
    refreshing_ = false;
}

// A button or box is set again only when the controller's choice changed since the page showed
// it, so a choice moved with the keyboard (which commits nothing) is not undone at once.
void PropWindow::showChoices()
{
    for (auto it = options_.cbegin(); it != options_.cend(); ++it) {
        const bool on = c_.Opt0[size_t(it.key())];
        if (on != shownOpt0_[size_t(it.key())] && on)
            it.value()->setChecked(true);
    }
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it) {
        const bool on = c_.TierCk1[size_t(it.key())];
        if (on != shownCk_[size_t(it.key())])
            it.value()->setChecked(on);
    }
    shownOpt0_ = c_.Opt0;
    shownCk_ = c_.TierCk1;
}

// The pads the pad page marked selected are the nodes marked in the tree; without them, the
// node whose page is shown.
void PropWindow::markSelection()
{
    QList<QTreeWidgetItem *> want;
    for (int at : c_.selectedPadNodes)
        if (at >= 1 && at <= int(c_.nodes.size()))
            if (QTreeWidgetItem *it = items_.value(c_.nodes[size_t(at - 1)].key))
                want << it;
    if (want.isEmpty())
        if (QTreeWidgetItem *it = items_.value(c_.selectedKey))
            want << it;
    // The marks are set again only when the controller's choice changed since the tree showed
    // it: a node pressed and not yet released keeps its mark and stays under the pointer, so
    // the release completes the click whenever the window's timer comes between the two.
    QStringList keys;
    for (QTreeWidgetItem *it : want)
        keys << it->data(0, Qt::UserRole).toString();
    keys.sort();
    if (markedKeys_ == keys)
        return;
    markedKeys_ = keys;
    QList<QTreeWidgetItem *> have = tree_->selectedItems();
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    if (want == have)
        return;
    tree_->clearSelection();
    for (QTreeWidgetItem *it : want)
        it->setSelected(true);
    if (want.isEmpty())
        return;
    // The node the keys went to keeps the keyboard (Pad Data shows its first pad, marked below
    // it: the next Up leaves Pad Data rather than land on it again).
    if (keepCurrent_ && tree_->currentItem()) {
        tree_->currentItem()->setSelected(true);
        return;
    }
    QTreeWidgetItem *last = want.front();
    for (QTreeWidgetItem *it : want)
        if (c_.nodeIndex(it->data(0, Qt::UserRole).toString()) > c_.nodeIndex(last->data(0, Qt::UserRole).toString()))
            last = it;
    tree_->setCurrentItem(last, 0, QItemSelectionModel::NoUpdate);
    tree_->scrollToItem(last);
}

void PropWindow::fitTreePane(int columnWidth)
{
    // The pane widens so that the names show whole without scrolling sideways, the grid keeping
    // at least half the window; it never narrows what the person widened.
    const QList<int> sizes = split_->sizes();
    if (sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    const int needs = columnWidth + 2 * tree_->frameWidth()
                      + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree_) + 2;
    const int want = std::min(needs, total / 2);
    if (sizes[0] < want)
        split_->setSizes({want, total - want});
}

void PropWindow::rebuildTree()
{
    treeRevision_ = c_.treeRevision;
    markedKeys_.reset();
    tree_->clear();
    items_.clear();
    for (const PropNode &n : c_.nodes) {
        QTreeWidgetItem *parent = items_.value(n.parent);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, n.caption);
        item->setData(0, Qt::UserRole, n.key);
        items_.insert(n.key, item);
    }
}

void PropWindow::rebuildPage()
{
    pageRevision_ = c_.pageRevision;
    const PropPage &p = c_.page;
    // The page shown again (after a commit, an activation, a command) keeps its editors: built
    // anew, the box the person has just clicked into or selected in would be swapped under the
    // keys that follow, whenever the timer got to it.
    if (sameShape(p, shownRows_, shownCols_, shownEditors_)) {
        showPageValues();
        return;
    }
    QWidget *focused = focusWidget();
    // What is being typed into the box with the focus and not committed yet stays: a page built
    // again (after the commit of the box before it) must not swallow it.
    std::optional<std::pair<QString, int>> typing;
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        if (it.value() == focused) {
            focusKey_ = it.key();
            if (it.value()->isModified())
                typing = std::pair(it.value()->text(), it.value()->cursorPosition());
        }
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        if (it.value() == focused)
            focusKey_ = kButtonKey + it.key();
    for (auto it = options_.cbegin(); it != options_.cend(); ++it)
        if (it.value() == focused)
            focusKey_ = kOptionKey + it.key();
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
        if (it.value() == focused)
            focusKey_ = kCheckKey + it.key();
    boxes_.clear();
    buttons_.clear();
    options_.clear();
    checks_.clear();
    shownOpt0_ = c_.Opt0;
    shownCk_ = c_.TierCk1;
    grid_->setRowCount(0);
    grid_->clear();
    grid_->setRowCount(std::max(p.rows - 1, 0));
    grid_->setColumnCount(p.cols);
    QStringList heads;
    for (int col = 0; col < p.cols; ++col)
        heads << (col == 0 ? p.corner : p.headings.value(col).trimmed());
    grid_->setHorizontalHeaderLabels(heads);
    for (int row = 1; row < p.rows; ++row) {
        for (int col = 0; col < p.cols; ++col) {
            auto *item = new QTableWidgetItem(cellText(p, row, col));
            paintCell(item, row, col);
            grid_->setItem(row - 1, col, item);
        }
    }
    for (const PropEditor &e : p.editors)
        if (e.row >= 1 && e.row < p.rows && e.col < p.cols)
            grid_->setCellWidget(e.row - 1, e.col, makeEditor(e));
    shownRows_ = p.rows;
    shownCols_ = p.cols;
    shownEditors_ = p.editors;
    fitColumns();
    QWidget *again = nullptr;
    if (focusKey_ >= kCheckKey)
        again = checks_.value(focusKey_ - kCheckKey);
    else if (focusKey_ >= kOptionKey)
        again = options_.value(focusKey_ - kOptionKey);
    else if (focusKey_ >= kButtonKey)
        again = buttons_.value(focusKey_ - kButtonKey);
    else
        again = boxes_.value(focusKey_);
    if (again)
        again->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(again); edit && typing && !edit->isReadOnly()) {
        edit->setText(typing->first);
        edit->setModified(true);
        edit->setCursorPosition(typing->second);
    }
}

void PropWindow::paintCell(QTableWidgetItem *item, int row, int col) const
{
    switch (c_.page.colour(row, col)) {
    case PropCellColour::White: item->setBackground(Qt::white); break;
    case PropCellColour::Yellow: item->setBackground(Qt::yellow); break;
    case PropCellColour::Plain: item->setBackground(QBrush()); break;
    }
    if (col == 0)
        item->setBackground(palette().button());
}

void PropWindow::fitColumns()
{
    const PropPage &p = c_.page;
    grid_->resizeColumnToContents(0);
    // A column between the first and the last is as wide as the names and values it shows, in
    // its cells and in the boxes laid over them (a box shows its text from the start: narrower,
    // it would cut a pin's or net's name off).
    if (p.cols > 2)
        for (int col = 1; col < p.cols - 1; ++col) {
            int width = 1200 / 15 + 20;
            for (int row = 0; row < grid_->rowCount(); ++row) {
                if (const auto *box = qobject_cast<const QLineEdit *>(grid_->cellWidget(row, col))) {
                    const QMargins m = box->textMargins();
                    // The box's margins of two pixels each side, and the grid line.
                    width = std::max(width, box->fontMetrics().horizontalAdvance(box->text()) + 4 + m.left()
                                                + m.right() + 1);
                } else if (grid_->item(row, col)) {
                    width = std::max(width, grid_->sizeHintForIndex(grid_->model()->index(row, col)).width() + 1);
                }
            }
            grid_->setColumnWidth(col, width);
        }
    // A row of option buttons in a column that is not the last shows all their captions.
    for (const PropEditor &e : p.editors)
        if (e.kind == PropEditorKind::Options && e.col < p.cols - 1)
            if (QWidget *frame = grid_->cellWidget(e.row - 1, e.col))
                grid_->setColumnWidth(e.col, std::max(grid_->columnWidth(e.col), frame->sizeHint().width()));
}

// The page's texts, colours and editors' values, written into the widgets shown.
void PropWindow::showPageValues()
{
    const PropPage &p = c_.page;
    for (int col = 0; col < p.cols; ++col) {
        const QString head = col == 0 ? p.corner : p.headings.value(col).trimmed();
        if (QTableWidgetItem *h = grid_->horizontalHeaderItem(col); h && h->text() != head)
            h->setText(head);
        else if (!h)
            grid_->setHorizontalHeaderItem(col, new QTableWidgetItem(head));
    }
    for (int row = 1; row < p.rows; ++row) {
        for (int col = 0; col < p.cols; ++col) {
            QTableWidgetItem *item = grid_->item(row - 1, col);
            if (!item) {
                item = new QTableWidgetItem;
                grid_->setItem(row - 1, col, item);
            }
            if (const QString text = cellText(p, row, col); item->text() != text)
                item->setText(text);
            paintCell(item, row, col);
        }
    }
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
        QLineEdit *edit = it.value();
        // What is being typed and not committed yet stays.
        if (edit->hasFocus() && edit->isModified())
            continue;
        const QString text = c_.boxText(PropBox(it.key() / 100), it.key() % 100);
        if (edit->text() == text)
            continue;
        const bool all = edit->hasFocus() && edit->hasSelectedText() && edit->selectedText() == edit->text();
        edit->setText(text);
        if (all)
            edit->selectAll();
        else
            edit->setCursorPosition(0);
    }
    for (auto it = options_.cbegin(); it != options_.cend(); ++it) {
        if (it.value()->text() != c_.Opt0Caption[size_t(it.key())])
            it.value()->setText(c_.Opt0Caption[size_t(it.key())]);
        setOption(it.value(), c_.Opt0[size_t(it.key())]);
    }
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
        it.value()->setChecked(c_.TierCk1[size_t(it.key())]);
    if (auto *combo = grid_->findChild<QComboBox *>(QStringLiteral("Combo1(0)"))) {
        QStringList listed;
        for (int i = 0; i < combo->count(); ++i)
            listed << combo->itemText(i);
        if (listed != c_.Combo1List) {
            combo->clear();
            combo->addItems(c_.Combo1List);
        }
        if (combo->currentText() != c_.Combo1Text)
            combo->setCurrentText(c_.Combo1Text);
    }
    shownOpt0_ = c_.Opt0;
    shownCk_ = c_.TierCk1;
    fitColumns();
}

QWidget *PropWindow::makeEditor(const PropEditor &e)
{
    switch (e.kind) {
    case PropEditorKind::Text: {
        auto *edit = new QLineEdit(c_.boxText(e.box, e.index));
        static const char *const arrays[] = {"Tin", "DD", "PD"};
        edit->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(arrays[int(e.box)])).arg(e.index));
        edit->setFrame(false);
        edit->setReadOnly(e.readOnly);
        edit->setCursorPosition(0); // a long text shows from its start
        const bool number = (e.box == PropBox::Tin && e.index >= 1 && e.index <= 40)
                            || (e.box == PropBox::DD && e.index < 3)
                            || (e.box == PropBox::PD && ((e.index >= 4 && e.index <= 7) || e.index >= 9));
        if (number)
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (e.readOnly)
            edit->setStyleSheet(QStringLiteral("background: palette(button);"));
        const PropBox box = e.box;
        const int index = e.index;
        boxes_.insert(boxKey(box, index), edit);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, box, index] {
            if (refreshing_ || edit->isReadOnly())
                return;
            c_.commitBox(box, index, edit->text());
            edit->setText(c_.boxText(box, index));
        });
        connect(edit, &QLineEdit::returnPressed, this, [this, box, index] { focusNext(box, index); });
        return edit;
    }
    case PropEditorKind::Options: {
        auto *frame = new QWidget;
        frame->setAutoFillBackground(true);
        frame->setStyleSheet(QStringLiteral("background: white;"));
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(2, 0, 2, 0);
        for (int b : e.buttons) {
            auto *button = new QRadioButton(c_.Opt0Caption[size_t(b)]);
            button->setChecked(c_.Opt0[size_t(b)]);
            options_.insert(b, button);
            button->setObjectName(QStringLiteral("Opt0(%1)").arg(b));
            // Only a click commits; a choice made by program (or the keyboard) does not.
            connect(button, &QRadioButton::clicked, this, [this, b] {
                c_.Opt0_MouseUp(b);
                QTimer::singleShot(0, this, [this] {
                    pageRevision_ = -1;
                    refresh();
                });
            });
            row->addWidget(button);
        }
        row->addStretch();
        return frame;
    }
    case PropEditorKind::Check: {
        auto *check = new QCheckBox(QStringLiteral("  "));
        check->setChecked(c_.TierCk1[size_t(e.index)]);
        const int index = e.index;
        checks_.insert(index, check);
        check->setObjectName(QStringLiteral("TierCk1(%1)").arg(index));
        connect(check, &QCheckBox::clicked, this, [this, index] {
            c_.TierCk1_MouseUp(index);
            QTimer::singleShot(0, this, [this] {
                pageRevision_ = -1;
                refresh();
            });
        });
        return check;
    }
    case PropEditorKind::Button: {
        auto *button = new QToolButton;
        button->setText(QStringLiteral("..."));
        const int index = e.index;
        buttons_.insert(index, button);
        button->setObjectName(QStringLiteral("Cmd0(%1)").arg(index));
        connect(button, &QToolButton::clicked, this, [this, index] {
            c_.Cmd0_Click(index);
            QTimer::singleShot(0, this, [this] {
                pageRevision_ = -1;
                refresh();
            });
        });
        auto *holder = new QWidget;
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        row->addWidget(button);
        return holder;
    }
    case PropEditorKind::Combo:
        break;
    }
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("Combo1(0)"));
    combo->addItems(c_.Combo1List);
    combo->setCurrentText(c_.Combo1Text);
    connect(combo, &QComboBox::activated, this, [this, combo](int row) { c_.Combo1_Click(combo->itemText(row)); });
    return combo;
}

void PropWindow::focusNext(PropBox box, int index)
{
    const PropController::FocusTarget t = c_.nextFocus(box, index);
    if (t.index == -2)
        return;
    if (t.index >= 0 && t.kind == PropEditorKind::Text) {
        if (QLineEdit *next = boxes_.value(boxKey(t.box, t.index))) {
            focusKey_ = boxKey(t.box, t.index);
            next->setFocus();
            next->selectAll();
            return;
        }
    }
    if (t.index >= 0 && t.kind == PropEditorKind::Button) {
        if (QToolButton *next = buttons_.value(t.index)) {
            focusKey_ = kButtonKey + t.index;
            next->setFocus();
            return;
        }
    }
    focusKey_ = -1;
    tree_->setFocus();
}

} // namespace tess
