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
