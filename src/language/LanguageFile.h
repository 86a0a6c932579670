#pragma once

#include "core/Records.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tess {

struct ProgramState;

// The language file: captions (LabelTable) and tool tips (ToolTipTable) by key, in file order.
// Entries are core's LanguageEntry: Form, Control, Index1, Index2 and Item upper case and
// trimmed, Text as written, Key the whole key trimmed and upper-cased (inner blanks kept).

inline constexpr const char *kLanguageFileName = "English.ini";

// The first entry line of a section that gives no entry (no "=", a key of other than three to
// five parts), counted from 1; 0 when every entry line gave one.
struct LanguageUnread {
    int line = 0;
    QString text;
};
// Why that line was left out, for the person.
QString LanguageUnreadMessage(const LanguageUnread &unread, const QString &path);

// Parses a language file's bytes (Latin-1, any line end) into fresh tables.
void parseLanguageText(const QByteArray &data, std::vector<LanguageEntry> &labelTable,
                       std::vector<LanguageEntry> &toolTipTable, LanguageUnread *unread = nullptr);

// Reads the file into the tables. A missing or unreadable file leaves them as they were and
// returns false.
bool loadLanguageFile(const QString &path, std::vector<LanguageEntry> &labelTable,
                      std::vector<LanguageEntry> &toolTipTable, LanguageUnread *unread = nullptr);
// The same into the program state's LabelTable and ToolTipTable.
bool loadLanguageFile(const QString &path, ProgramState &state, LanguageUnread *unread = nullptr);

// "English.ini" in the given folder (the program folder when empty).
QString languageFilePath(const QString &folder = QString());

// The text of the first entry whose key equals `key` (compared upper-cased); empty when none.
QString languageText(const std::vector<LanguageEntry> &table, const QString &key);
QString GetLT(const ProgramState &state, const QString &key);
QString GetTT(const ProgramState &state, const QString &key);

// The text a window puts on one control by the key's parts, as windows apply their entries:
// the last entry of the table whose Form, Control, Index1, Index2 and Item equal the given
// ones (upper-cased; an empty index means the key has no such part). nullopt when no entry
// matches, so the control keeps its built-in text; an entry with an empty text empties it.
std::optional<QString> textByParts(const std::vector<LanguageEntry> &table, const QString &form,
                                   const QString &control, const QString &index1, const QString &item,
                                   const QString &index2 = QString());

} // namespace tess
