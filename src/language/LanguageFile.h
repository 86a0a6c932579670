#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace tess {

// One entry line of the language file. Every part is upper case and trimmed; Text keeps its case.
struct LanguageEntry {
    QString form;
    QString control;
    QString index1; // third part of a four- or five-part key
    QString index2; // fourth part of a five-part key
    QString item;   // last part
    QString text;
    QString key;    // the whole key, trimmed and upper-cased (inner blanks kept)
};

// LabelTable (captions) and ToolTipTable (tool tips), in file order.
struct LanguageTables {
    QVector<LanguageEntry> labels;
    QVector<LanguageEntry> toolTips;
};

inline constexpr const char *kLanguageFileName = "English.ini";

// Parses a language file's bytes (Latin-1, any line end) into fresh tables.
LanguageTables parseLanguageText(const QByteArray &data);

// Reads the file into `tables`. A missing or unreadable file leaves the tables as they were
// and returns false.
bool loadLanguageFile(const QString &path, LanguageTables &tables);

// "English.ini" in the given folder (the program folder when empty).
QString languageFilePath(const QString &folder = QString());

// The text of the first entry whose key equals `key` (compared upper-cased); empty when none.
QString getLT(const LanguageTables &tables, const QString &key);
QString getTT(const LanguageTables &tables, const QString &key);

} // namespace tess
