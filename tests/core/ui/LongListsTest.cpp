#include "core/ui/LongLists.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <random>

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

// The widest line is found without laying out every line: on random lists, on both sides of the
// number of lines that are laid out (16, and the 32 gathered before the widest are kept) and of
// the characters whose widths are kept in a table (below 256 and above), no line is cut, and
// the rows are no wider than the widest line's characters side by side.
TEST(LongLists, TheWidestLineFoundQuicklyIsAsWideAsEveryLineLaidOut)
{
    QListWidget list;
    ShowLongItems(&list);
    list.show();
    const QFontMetrics metrics = list.fontMetrics();
    // Pairs a font kerns or joins (AV, To, ffi), wide and narrow letters, Greek, CJK, marks.
    const QStringList pieces{"A", "V", "T", "o", "f", "fi", "ffi", "W", "i", "l", ".", " ", "_", "0",
                             QStringLiteral("\u00e9"), QStringLiteral("\u03a9"), QStringLiteral("\u4e2d"),
                             QStringLiteral("e\u0301"), QStringLiteral("\u00ff"), QStringLiteral("\u0100")};
    std::mt19937 random(20261217);
    for (const int count : {1, 15, 16, 17, 31, 32, 33, 64, 500}) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(QStringLiteral("%1 lines, round %2").arg(count).arg(round).toStdString());
            QStringList lines;
            int laidOut = 0, told = 0;
            for (int i = 0; i < count; ++i) {
                QString line;
                for (int n = int(random() % 24); n >= 0; --n)
                    line += pieces[int(random() % pieces.size())];
                lines << line;
                int sum = 0;
                for (const QChar c : line)
                    sum += metrics.horizontalAdvance(c);
                laidOut = std::max(laidOut, metrics.horizontalAdvance(line));
                told = std::max(told, sum);
            }
            SetListItems(&list, lines);
            QApplication::processEvents();
            EXPECT_EQ(cutLines(list), QStringList());
            // The row's width less the first line's own: the widest line as the list took it.
            QStyleOptionViewItem opt;
            opt.initFrom(&list);
            opt.font = list.font();
            opt.fontMetrics = metrics;
            const QModelIndex first = list.model()->index(0, 0);
            QStyledItemDelegate plain;
            const int widest = list.itemDelegate()->sizeHint(opt, first).width() - plain.sizeHint(opt, first).width()
                             + metrics.horizontalAdvance(lines.first());
            EXPECT_GE(widest, laidOut);
            EXPECT_LE(widest, std::max(laidOut, told));
        }
    }
}
