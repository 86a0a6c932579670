#pragma once

#include "core/ShownText.h"

#include <QPlainTextEdit>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QListView;
class QListWidget;

namespace tess {

// Shows each item as ShownLine cuts it. The item keeps its whole text: copying it (Ctrl+C),
// reading it and acting on it see all of it.
// A list whose rows are all of one size (the size of one item, measured once) gets the width of
// its widest item from its size: every name is shown whole, the list scrolling sideways to it.
// The widest text is measured again only after the list's items changed.
class ShownItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ShownItemDelegate(QAbstractItemView *view);
    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int textWidth(const QFontMetrics &metrics, const QModelIndex &index) const;
    void watch(QAbstractItemModel *model);

    QAbstractItemView *view_;
    QAbstractItemModel *watched_ = nullptr;
    mutable int widest_ = -1; // the widest shown text of the list; -1: to be measured
};

// Readies a list for long items and many of them: items shown cut, and (for a list view) rows
// of one height, so that filling it measures one row instead of every row; the rows are as
// wide as the widest item, so none is shown cut short of its name.
void ShowLongItems(QAbstractItemView *view);

// Makes a list as wide as its widest item (so that it shows it whole, without scrolling
// sideways), between `floor` and `most` pixels; a list of ShowLongItems.
void FitListToItems(QListView *list, int floor, int most);

// Fills a list with the texts: a list of another length in one step (not a model change per
// item); one of the same length keeps its items, their selection and its scroll place, and
// only changed texts are set.
void SetListItems(QListWidget *list, const QStringList &texts);

// A read-only text box for a text of many lines, some perhaps megabytes long: it shows the
// text as ShownText does and maps positions between the two. Copying a selection copies the
// whole text it covers, cut tails included, with "\n" line ends.
class LongTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LongTextView(QWidget *parent = nullptr);

    // Shows the text (unchanged text is not set again). `dropLastBreak` as ShownText has it.
    void setText(const QString &text, bool dropLastBreak = false);
    const QString &text() const { return text_; }

    // Positions in the text and in the widget.
    int textPosition(int widgetPosition) const { return shown_.toText(widgetPosition); }
    int widgetPosition(int textPosition) const { return shown_.toShown(textPosition); }

protected:
    QMimeData *createMimeDataFromSelection() const override;

private:
    QString text_;
    bool dropLastBreak_ = false;
    ShownText shown_;
};

} // namespace tess
