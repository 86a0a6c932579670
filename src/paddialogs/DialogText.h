#pragma once

#include "core/Records.h"
#include "language/LanguageFile.h"

#include <QString>

#include <vector>

namespace tess {

// Takes one caption or tool tip of a tool window from a language table: the last entry of
// the form word with this control, first index and item (second index empty) wins; a key
// without an entry leaves the target as it was.
inline void takeText(const std::vector<LanguageEntry> &table, const char *form, const char *control,
                     const QString &index, const char *item, QString &target)
{
    if (auto t = textByParts(table, QLatin1String(form), QLatin1String(control), index, QLatin1String(item)))
        target = *t;
}

} // namespace tess
