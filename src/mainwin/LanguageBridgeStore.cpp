/*
 * Turns plain string records into the state's own label and tip entries, replacing what both
 * tables held before.
 */
#include "core/ProgramState.h"

namespace tess {

// Must stay identical to the PlainEntry in LanguageBridge.cpp, since both units name the same
// type.
struct PlainEntry {
    QString form, control, index1, index2, item, text, key;
};

void storeLanguageTables(ProgramState &state, const std::vector<PlainEntry> &labels,
                         const std::vector<PlainEntry> &tips)
{
    auto fill = [](std::vector<LanguageEntry> &table, const std::vector<PlainEntry> &in) {
        table.clear();
        table.reserve(in.size());
        for (const PlainEntry &e : in)
            table.push_back({e.form, e.control, e.index1, e.index2, e.item, e.text, e.key});
    };
    fill(state.LabelTable, labels);
    fill(state.ToolTipTable, tips);
}

} // namespace tess
