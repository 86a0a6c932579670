#pragma once

#include "core/Records.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tess {

struct ProgramState;

// The language file: captions (LabelTable) and tool tips (ToolTipTable) by key, in file order.
// Entries are core's LanguageEntry: Form, Control, Index1, Index2 and Item upper case and
// trimmed, Text as written, Key the whole key trimmed and upper-cased (inner blanks kept).

inline constexpr const char *kLanguageFileName = "English.ini";

// Parses a language file's bytes (Latin-1, any line end) into fresh tables.
void parseLanguageText(const QByteArray &data, std::vector<LanguageEntry> &labelTable,
                       std::vector<LanguageEntry> &toolTipTable);

// Reads the file into the tables. A missing or unreadable file leaves them as they were and
// returns false.
bool loadLanguageFile(const QString &path, std::vector<LanguageEntry> &labelTable,
                      std::vector<LanguageEntry> &toolTipTable);
// The same into the program state's LabelTable and ToolTipTable.
bool loadLanguageFile(const QString &path, ProgramState &state);

// "English.ini" in the given folder (the program folder when empty).
QString languageFilePath(const QString &folder = QString());

// The text of the first entry whose key equals `key` (compared upper-cased); empty when none.
QString languageText(const std::vector<LanguageEntry> &table, const QString &key);
QString GetLT(const ProgramState &state, const QString &key);
QString GetTT(const ProgramState &state, const QString &key);

} // namespace tess
