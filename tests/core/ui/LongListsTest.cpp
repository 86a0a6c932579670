#include "core/ui/LongLists.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Whether every line of the list is shown as wide as it needs (none cut with an ellipsis).
QStringList cutLines(QListWidget &list)
{
    QStringList cut;
    QStyleOptionViewItem opt;
    opt.initFrom(&list);
    opt.font = list.font();
    opt.fontMetrics = list.fontMetrics();
    for (int i = 0; i < list.count(); ++i) {
        const QModelIndex index = list.model()->index(i, 0);
        QStyledItemDelegate plain; // the width the line needs, measured alone
        if (list.visualRect(index).width() < plain.sizeHint(opt, index).width())
            cut << list.item(i)->text();
    }
    return cut;
}

} // namespace

// A list of rows of one size takes its rows' width from its widest line, wherever that line is,
// and again after the lines were set anew, in one go or one by one with the same count.
TEST(LongLists, RowsOfOneSizeAreAsWideAsTheWidestLine)
{
    QListWidget list;
    ShowLongItems(&list);
    list.resize(120, 200);
    list.show();
    const QStringList shortFirst{"7", "sdo_D_data_0_o_with_a_long_tail", "12", "VSS"};
    const struct {
        const char *what;
        QStringList lines;
    } fills[] = {
        {"the widest in the middle", shortFirst},
        {"the same count, the widest grown", {"7", "sdo_D_data_0_o_with_an_even_longer_tail", "12", "VSS"}},
        {"the same count, short again", {"7", "8", "12", "VSS"}},
        {"more lines, a wide one last", {"1", "2", "3", "4", "clk_0_p_i_on_the_last_line"}},
    };
    for (const auto &f : fills) {
        SCOPED_TRACE(f.what);
        SetListItems(&list, f.lines);
        QApplication::processEvents();
        EXPECT_EQ(cutLines(list), QStringList());
    }
    // Fitting the list to them: as wide as its widest line, within the bounds given.
    FitListToItems(&list, 40, 2000);
    list.resize(list.minimumWidth(), 200);
    QApplication::processEvents();
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    FitListToItems(&list, 40, 60);
    EXPECT_EQ(list.minimumWidth(), 60);
}
