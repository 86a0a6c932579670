#include "core/ui/LongLists.h"

#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QStyle>

#include <algorithm>

namespace tess {

ShownItemDelegate::ShownItemDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), view_(view) {}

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
    connect(model, &QObject::destroyed, this, [this] { watched_ = nullptr; });
}

int ShownItemDelegate::textWidth(const QFontMetrics &metrics, const QModelIndex &index) const
{
    return metrics.horizontalAdvance(displayText(index.data(Qt::DisplayRole), QLocale()));
}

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
        widest_ = 0;
        for (int row = 0, rows = m->rowCount(parent); row < rows; ++row)
            widest_ = std::max(widest_, textWidth(metrics, m->index(row, index.column(), parent)));
    }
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
        width = std::max(floor, std::min(most, row + chrome));
    }
    if (list->minimumWidth() != width)
        list->setMinimumWidth(width);
}

void SetListItems(QListWidget *list, const QStringList &texts)
{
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
    shown_ = ShownText(text_, dropLastBreak_);
    setPlainText(shown_.shown());
}

QMimeData *LongTextView::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return QPlainTextEdit::createMimeDataFromSelection();
    const int from = textPosition(cursor.selectionStart());
    QString copied = text_.mid(from, textPosition(cursor.selectionEnd()) - from);
    copied.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    copied.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto *data = new QMimeData;
    data->setText(copied);
    return data;
}

} // namespace tess
