#include "mainwin/LanguageBridge.h"

// The language reader keeps its own entry type; it is copied field by field into the state's
// tables here, in a unit that sees only the reader's type (both types share one name).
#include "language/LanguageFile.h"

namespace tess {

struct PlainEntry {
    QString form, control, index1, index2, item, text, key;
};
void storeLanguageTables(ProgramState &state, const std::vector<PlainEntry> &labels,
                         const std::vector<PlainEntry> &tips);

bool loadLanguageTables(const QString &path, ProgramState &state)
{
    LanguageTables tables;
    if (!loadLanguageFile(path, tables))
        return false;
    auto plain = [](const QVector<LanguageEntry> &in) {
        std::vector<PlainEntry> out;
        out.reserve(size_t(in.size()));
        for (const LanguageEntry &e : in)
            out.push_back({e.form, e.control, e.index1, e.index2, e.item, e.text, e.key});
        return out;
    };
    storeLanguageTables(state, plain(tables.labels), plain(tables.toolTips));
    return true;
}

} // namespace tess
