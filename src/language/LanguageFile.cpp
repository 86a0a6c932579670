/*
 * Reads captions and tool tips from a text file into two tables and looks texts up in them. The
 * parser walks the lines with a section state: nothing counts before the captions heading, and the
 * tool-tip heading switches the table that entries go to. Lookups scan a table from the front,
 * either by whole key, where the first match wins, or by the parts of the key, where the last one
 * does. A key that stands twice in a section can therefore give a different text on each way.
 */
#include "language/LanguageFile.h"

#include "core/LineReader.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"

#include <QFile>
#include <QStringList>

#include <optional>

namespace tess {

namespace {

// key "=" text: TABs count as blanks, the fields between "=" are trimmed, a third field is dropped.
std::optional<LanguageEntry> parseEntry(const QString &line)
{
    QString work = line;
    work.replace(QLatin1Char('\t'), QLatin1Char(' '));
    work = work.trimmed();
    const QStringList fields = work.split(QLatin1Char('='));
    if (fields.size() < 2)
        return std::nullopt;

    LanguageEntry entry;
    entry.Key = fields.at(0).trimmed().toUpper();
    entry.Text = fields.at(1).trimmed();

    // Only the parts lose the blanks around the dots; Key keeps them. An entry written "A . B . C"
    // is thus found by its parts as A, B, C, but by whole key only with the same blanks.
    QStringList parts = entry.Key.split(QLatin1Char('.'));
    for (QString &p : parts)
        p = p.trimmed();
    if (entry.Key.isEmpty() || parts.size() < 3 || parts.size() > 5)
        return std::nullopt;

    // The last part is the item and the middle ones are indexes: "F.C.1.CAPTION" gives Index1 "1"
    // and Item "CAPTION", a fifth part makes room for Index2, and "F.C.CAPTION" leaves both
    // indexes empty.
    entry.Form = parts.at(0);
    entry.Control = parts.at(1);
    if (parts.size() >= 4)
        entry.Index1 = parts.at(2);
    if (parts.size() == 5)
        entry.Index2 = parts.at(3);
    entry.Item = parts.last();
    return entry;
}

} // namespace

QString LanguageUnreadMessage(const LanguageUnread &unread, const QString &path)
{
    // The path and the line's text go in with one arg call, so a "%3" inside the path is not taken
    // for a placeholder.
    return QStringLiteral("Line %1 of the language file %2 is no entry (a key of three to five parts, \"=\" and "
                          "its text), and was left out:\n%3")
        .arg(unread.line)
        .arg(path, unread.text);
}

void parseLanguageText(const QByteArray &data, std::vector<LanguageEntry> &labelTable,
                       std::vector<LanguageEntry> &toolTipTable, LanguageUnread *unread)
{
    labelTable.clear();
    toolTipTable.clear();
    enum class Section { Before, Labels, ToolTips } section = Section::Before;

    const QStringList lines = splitLinesAnyEol(data);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        const QString upper = line.toUpper();
        // The whole line must equal the heading, apart from case. A file without it gives two
        // empty tables and reports no unread line.
        if (section == Section::Before) {
            if (upper == QLatin1String("*TEXT AND LABLES"))
                section = Section::Labels;
            continue;
        }
        if (line.isEmpty())
            continue;
        // This test has to stand before the one for "*" below, which would skip the heading as a
        // remark. There is no way back to the captions section.
        if (section == Section::Labels && upper == QLatin1String("*TOOL TIPS")) {
            section = Section::ToolTips;
            continue;
        }
        if (line.startsWith(QLatin1Char('*')))
            continue;
        if (auto entry = parseEntry(line)) {
            if (section == Section::Labels)
                labelTable.push_back(std::move(*entry));
            else
                toolTipTable.push_back(std::move(*entry));
        } else if (unread && unread->line == 0) {
            *unread = LanguageUnread{int(n + 1), line};
        }
    }
}

bool loadLanguageFile(const QString &path, std::vector<LanguageEntry> &labelTable,
                      std::vector<LanguageEntry> &toolTipTable, LanguageUnread *unread)
{
    // The parser clears both tables, so a failed open has to return before it is called.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    parseLanguageText(file.readAll(), labelTable, toolTipTable, unread);
    return true;
}

bool loadLanguageFile(const QString &path, ProgramState &state, LanguageUnread *unread)
{
    return loadLanguageFile(path, state.LabelTable, state.ToolTipTable, unread);
}

QString languageFilePath(const QString &folder)
{
    return (folder.isEmpty() ? programFolder() : folder) + QLatin1Char('/') + QLatin1String(kLanguageFileName);
}

// An empty result can mean a missing key or an entry with an empty text; textByParts tells the two
// apart.
QString languageText(const std::vector<LanguageEntry> &table, const QString &key)
{
    const QString wanted = key.toUpper();
    for (const LanguageEntry &e : table) {
        if (e.Key.toUpper() == wanted)
            return e.Text;
    }
    return QString();
}

QString GetLT(const ProgramState &state, const QString &key)
{
    return languageText(state.LabelTable, key);
}

QString GetTT(const ProgramState &state, const QString &key)
{
    return languageText(state.ToolTipTable, key);
}

std::optional<QString> textByParts(const std::vector<LanguageEntry> &table, const QString &form,
                                   const QString &control, const QString &index1, const QString &item,
                                   const QString &index2)
{
    const QString f = form.toUpper(), c = control.toUpper(), i1 = index1.toUpper(), i2 = index2.toUpper(),
                  it = item.toUpper();
    // The scan does not stop at a match, so a later one overwrites it. Empty indexes are compared
    // like the rest: asking for F, C and CAPTION without an index does not match "F.C.1.CAPTION".
    std::optional<QString> found;
    for (const LanguageEntry &e : table) {
        if (e.Form.toUpper() == f && e.Control == c && e.Index1.toUpper() == i1 && e.Index2.toUpper() == i2
            && e.Item.toUpper() == it)
            found = e.Text;
    }
    return found;
}

} // namespace tess
