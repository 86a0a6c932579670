/*
 * Cuts a row into words as views of its text, then copies them out.
 */
#include "core/KldRows.h"

#include <limits>

namespace tess {

QStringList KldRowWords(const QString &line)
{
    WordCutter<QStringView> cutter;
    std::vector<QStringView> views;
    cutter.cut(line, views, std::numeric_limits<qsizetype>::max() - 1);
    QStringList words;
    words.reserve(qsizetype(views.size()));
    // Each view points into line; the copies stay valid after it is gone.
    for (QStringView v : views)
        words << v.toString();
    return words;
}

} // namespace tess
