// Targets of the settings file and the language file.
#include "FuzzTargets.h"

#include "core/LineReader.h"
#include "core/ProgramState.h"
#include "language/LanguageFile.h"
#include "language/MainLanguage.h"
#include "mainwin/SettingsFile.h"

#include <cstdlib>

namespace tess::fuzz {

void runSettings(const QByteArray &data)
{
    Settings settings;
    applySettingsText(data, settings);
    // The helper paths a command set read back as written: a mark lost would let a script
    // start a program another script planted.
    Settings again;
    applySettingsText(joinLinesCrLf(settingsLines(settings)), again);
    QStringList before = settings.pathsSetByCommand, after = again.pathsSetByCommand;
    before.sort();
    after.sort();
    if (before != after)
        std::abort();
    // The input as a value of every kind (a path a command set, a recent project, the language)
    // never makes another key, and one holding a line end is not kept.
    Settings valued;
    const QString value = DecodeText(data.left(4096));
    valued.language = valued.wordPath = valued.recent[1] = value;
    valued.pathsSetByCommand = {value};
    Settings read;
    applySettingsText(joinLinesCrLf(settingsLines(valued)), read);
    if ((value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        && !(read.wordPath.isEmpty() && read.recent[1].isEmpty() && read.language.isEmpty()))
        std::abort();
    if (read.pathsSetByCommand.size() > 1 || (!read.pathsSetByCommand.isEmpty() && read.pathsSetByCommand[0] != read.wordPath))
        std::abort();
    const Settings fresh;
    read.language = fresh.language;
    read.wordPath = fresh.wordPath;
    read.recent[1] = fresh.recent[1];
    read.pathsSetByCommand.clear();
    if (settingsLines(read) != settingsLines(fresh))
        std::abort();
    ProgramState s;
    copySettingsToState(settings, s);
    Settings back;
    copyStateToSettings(s, back);
    restoreDefaultSettings(back);
}

void runLanguage(const QByteArray &data)
{
    std::vector<LanguageEntry> labels, tips;
    parseLanguageText(data, labels, tips);
    mainWindowLabels(labels);
    mainWindowToolTips(tips);
    languageText(labels, QStringLiteral("MAIN.DOFILE"));
    textByParts(labels, QStringLiteral("MAIN"), QStringLiteral("TB"), QStringLiteral("1"), QString());
}

} // namespace tess::fuzz
