#include "core/ui/LongLists.h"

#include <QListView>
#include <QListWidget>
#include <QMimeData>

namespace tess {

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
