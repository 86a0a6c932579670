/*
 * Keeps lists of many or very long texts quick to show. ShownItemDelegate draws texts cut and, for
 * list views of uniform item size, answers size requests with the width of the widest text, which
 * WidestText finds and widest_ caches until the model signals a change. FitListToItems reads that
 * answer from the first row. LongTextView shows a cut text and uses ShownText's position mapping
 * to copy from the full one.
 */
#include "core/ui/LongLists.h"

#include <QHash>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QStyle>

#include <algorithm>
#include <array>
#include <vector>

namespace tess {

ShownItemDelegate::ShownItemDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), view_(view) {}

// sizeHint calls this before it uses widest_, so a model swapped in the view is noticed there and
// the width cached for the old one is dropped.
void ShownItemDelegate::watch(QAbstractItemModel *model)
{
    if (model == watched_)
        return;
    if (watched_)
        disconnect(watched_, nullptr, this, nullptr);
    watched_ = model;
    widest_ = -1;
    if (!model)
        return;
    const auto changed = [this] { widest_ = -1; };
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    // Forgotten on destruction, so that a later call neither disconnects from a dead object nor
    // takes a new model at the same address for the one watched.
    connect(model, &QObject::destroyed, this, [this] { watched_ = nullptr; });
}

// Cuts as displayText does, because sizeHint subtracts this width from a hint made with the cut
// text.
int ShownItemDelegate::textWidth(const QFontMetrics &metrics, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    return metrics.horizontalAdvance(text.size() > kShownLineLength ? ShownLine(text) : text);
}

namespace {

// The widest of the texts as the font lays them out. Laying out every text of a long list takes
// long (a third of a second for 100,000 short lines): each text's width is first told from its
// characters' own widths, and only the texts that tell widest are laid out. Kerning and joined
// letters make a text narrower than its characters, seldom wider.
class WidestText {
public:
    explicit WidestText(const QFontMetrics &metrics) : metrics_(metrics) { latin_.fill(-1); }

    void add(const QString &text)
    {
        int width = 0;
        for (const QChar c : text)
            width += advance(c);
        told_ = std::max(told_, width);
        candidates_.push_back({width, text});
        // Trimmed from 32 back to 16, so the texts held stay few however many are added, and the
        // cost of picking is spread over many adds.
        if (candidates_.size() >= 2 * kLaidOut)
            keepWidest();
    }
    int widest()
    {
        keepWidest();
        int laidOut = 0;
        for (const auto &c : candidates_)
            laidOut = std::max(laidOut, metrics_.horizontalAdvance(c.second));
        // told_ also covers texts already dropped from the candidates; taking the larger can leave
        // some room to spare, but cuts no candidate.
        return std::max(told_, laidOut);
    }

private:
    static constexpr size_t kLaidOut = 16;
    int advance(QChar c)
    {
        if (c.unicode() < latin_.size()) {
            int &known = latin_[c.unicode()];
            if (known < 0)
                known = metrics_.horizontalAdvance(c);
            return known;
        }
        auto it = other_.find(c.unicode());
        if (it == other_.end())
            it = other_.insert(c.unicode(), metrics_.horizontalAdvance(c));
        return *it;
    }
    void keepWidest()
    {
        if (candidates_.size() <= kLaidOut)
            return;
        // Puts the 16 widest first, in no order among themselves, without a full sort. The early
        // return above keeps begin() + kLaidOut within the vector.
        std::nth_element(candidates_.begin(), candidates_.begin() + kLaidOut, candidates_.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });
        candidates_.resize(kLaidOut);
    }

    QFontMetrics metrics_;
    std::array<int, 256> latin_;
    QHash<char16_t, int> other_;
    std::vector<std::pair<int, QString>> candidates_;
    int told_ = 0;
};

} // namespace

QSize ShownItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const auto *list = qobject_cast<const QListView *>(view_);
    if (!list || !list->uniformItemSizes() || !index.isValid())
        return size;
    const_cast<ShownItemDelegate *>(this)->watch(view_->model());
    const QFontMetrics metrics = option.fontMetrics;
    if (widest_ < 0) {
        const QAbstractItemModel *m = index.model();
        const QModelIndex parent = index.parent();
        WidestText widest(metrics);
        for (int row = 0, rows = m->rowCount(parent); row < rows; ++row) {
            const QString text = m->index(row, index.column(), parent).data(Qt::DisplayRole).toString();
            widest.add(text.size() > kShownLineLength ? ShownLine(text) : text);
        }
        widest_ = widest.widest();
    }
    // Trades the item's own text for the widest and keeps the rest of the hint, such as margins: a
    // hint of 70 with a text of 50 and a widest of 200 gives 220.
    size.setWidth(size.width() - textWidth(metrics, index) + widest_);
    return size;
}

QString ShownItemDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.size() > kShownLineLength)
            return QStyledItemDelegate::displayText(ShownLine(text), locale);
    }
    return QStyledItemDelegate::displayText(value, locale);
}

void ShowLongItems(QAbstractItemView *view)
{
    // The view does not take ownership of a delegate; this one is freed as the view's child.
    view->setItemDelegate(new ShownItemDelegate(view));
    if (auto *list = qobject_cast<QListView *>(view))
        list->setUniformItemSizes(true);
}

void FitListToItems(QListView *list, int floor, int most)
{
    int width = floor;
    const QModelIndex first = list->model() ? list->model()->index(0, 0, list->rootIndex()) : QModelIndex();
    if (first.isValid()) {
        // Every row is as wide as the widest item (ShownItemDelegate): one row tells.
        const int row = list->sizeHintForIndex(first).width() + 2 * list->spacing();
        const int chrome = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 2;
        // `floor` wins if it exceeds `most`. With 120 and 300, a need of 340 gives 300 and one of
        // 90 gives 120.
        width = std::max(floor, std::min(most, row + chrome));
    }
    if (list->minimumWidth() != width)
        list->setMinimumWidth(width);
}

void SetListItems(QListWidget *list, const QStringList &texts)
{
    // With equal counts rows are matched by position, not by text: a selection stays on its row
    // even if that row gets another text.
    if (list->count() != texts.size()) {
        list->clear();
        list->addItems(texts);
        return;
    }
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        if (item->text() != texts[i])
            item->setText(texts[i]);
    }
}

LongTextView::LongTextView(QWidget *parent) : QPlainTextEdit(parent) {}

void LongTextView::setText(const QString &text, bool dropLastBreak)
{
    if (dropLastBreak == dropLastBreak_ && text == text_ && !shown_.shown().isNull())
        return;
    text_ = text;
    dropLastBreak_ = dropLastBreak;
    // Replaced before setPlainText, so that handlers of the widget's change signals already map
    // positions by the new text.
    shown_ = ShownText(text_, dropLastBreak_);
    setPlainText(shown_.shown());
}

QMimeData *LongTextView::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return QPlainTextEdit::createMimeDataFromSelection();
    // Both ends are mapped, since a cut tail inside the selection makes the full stretch longer
    // than the shown one.
    const int from = textPosition(cursor.selectionStart());
    QString copied = text_.mid(from, textPosition(cursor.selectionEnd()) - from);
    // Pairs go first: the other way round each would become two line breaks.
    copied.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    copied.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto *data = new QMimeData;
    data->setText(copied);
    return data;
}

} // namespace tess
