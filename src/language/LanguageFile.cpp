#include "language/LanguageFile.h"

#include "core/LineReader.h"
#include "core/ProgramFolder.h"

#include <QFile>
#include <QStringList>

#include <optional>

namespace tess {

namespace {

// key "=" text: TABs count as blanks, the pieces between "=" are trimmed, a third piece is dropped.
std::optional<LanguageEntry> parseEntry(const QString &line)
{
    QString work = line;
    work.replace(QLatin1Char('\t'), QLatin1Char(' '));
    work = work.trimmed();
    const QStringList pieces = work.split(QLatin1Char('='));
    if (pieces.size() < 2)
        return std::nullopt;

    LanguageEntry entry;
    entry.key = pieces.at(0).trimmed().toUpper();
    entry.text = pieces.at(1).trimmed();

    QStringList parts = entry.key.split(QLatin1Char('.'));
    for (QString &p : parts)
        p = p.trimmed();
    if (entry.key.isEmpty() || parts.size() < 3 || parts.size() > 5)
        return std::nullopt;

    entry.form = parts.at(0);
    entry.control = parts.at(1);
    if (parts.size() >= 4)
        entry.index1 = parts.at(2);
    if (parts.size() == 5)
        entry.index2 = parts.at(3);
    entry.item = parts.last();
    return entry;
}

QString lookup(const QVector<LanguageEntry> &table, const QString &key)
{
    const QString wanted = key.toUpper();
    for (const LanguageEntry &e : table) {
        if (e.key.toUpper() == wanted)
            return e.text;
    }
    return QString();
}

} // namespace

LanguageTables parseLanguageText(const QByteArray &data)
{
    LanguageTables tables;
    enum class Section { Before, Labels, ToolTips } section = Section::Before;

    for (const QString &line : splitLinesAnyEol(data)) {
        const QString upper = line.toUpper();
        if (section == Section::Before) {
            if (upper == QLatin1String("*TEXT AND LABLES"))
                section = Section::Labels;
            continue;
        }
        if (line.isEmpty())
            continue;
        if (section == Section::Labels && upper == QLatin1String("*TOOL TIPS")) {
            section = Section::ToolTips;
            continue;
        }
        if (line.startsWith(QLatin1Char('*')))
            continue;
        if (auto entry = parseEntry(line)) {
            if (section == Section::Labels)
                tables.labels.push_back(std::move(*entry));
            else
                tables.toolTips.push_back(std::move(*entry));
        }
    }
    return tables;
}

bool loadLanguageFile(const QString &path, LanguageTables &tables)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    tables = parseLanguageText(file.readAll());
    return true;
}

QString languageFilePath(const QString &folder)
{
    return (folder.isEmpty() ? programFolder() : folder) + QLatin1Char('/') + QLatin1String(kLanguageFileName);
}

QString getLT(const LanguageTables &tables, const QString &key)
{
    return lookup(tables.labels, key);
}

QString getTT(const LanguageTables &tables, const QString &key)
{
    return lookup(tables.toolTips, key);
}

} // namespace tess
