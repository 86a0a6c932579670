#include "mainwin/ProgramStarts.h"

#include "core/CommandLog.h"
#include "core/DiePad.h"
#include "core/HeldPreset.h"
#include "core/KeptFiles.h"
#include "core/KeptPadOrder.h"
#include "core/KeptScales.h"
#include "core/LineReader.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ProjectSave.h"
#include "core/Prompter.h"
#include "core/QuotedWords.h"
#include "core/SaveFile.h"
#include "core/ScopedValue.h"
#include "core/TextHelpers.h"
#include "mainwin/HelperPrograms.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace tess {

ProgramStarts::ProgramStarts(const Services &services, ProcessStarter &starter, ProgramStartHooks hooks,
                             QString programFolderPath, QString executableFolder)
    : services_(services), starter_(starter), hooks_(std::move(hooks)),
      folder_(programFolderPath.isEmpty() ? programFolder() : std::move(programFolderPath)),
      executableFolder_(!executableFolder.isEmpty()         ? std::move(executableFolder)
                        : QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                       : QString())
{
}

bool ProgramStarts::addOnAvailable() const
{
    return FileExists(folder_ + QLatin1Char('/') + QLatin1String(kAddOnProgram));
}

bool ProgramStarts::guideAvailable(const QString &guide) const
{
    return FileExists(folder_ + QLatin1Char('/') + guide);
}

QString ProgramStarts::viewerKldPath() const
{
    const QString project = services_.state.CurrentProjectFile;
    if (project.isEmpty())
        return QString();
    const QString name = FileNameOnly(project);
    return folder_ + QLatin1Char('/') + name.left(qMax(0, name.size() - 3)) + QStringLiteral("kld");
}

bool ProgramStarts::start(const QString &program, const QStringList &arguments, const QString &what,
                          const QString &title)
{
    QString reason;
    if (starter_.startDetached(program, arguments, &reason))
        return true;
    services_.prompter.message(NotStartedMessage(what, program, reason), title, MsgIcon::Critical);
    return false;
}

bool ProgramStarts::startVantrel()
{
    ProgramState &state = services_.state;
    if (state.CurrentProjectFile.isEmpty()) {
        services_.prompter.message(QLatin1String(kSaveBeforeViewerText), QLatin1String(kSaveBeforeViewerTitle),
                                   MsgIcon::Warning);
        if (hooks_.saveProjectAs)
            hooks_.saveProjectAs(services_);
        else
            SaveProjectAsCommand(services_);
        return false; // the person chooses the item again once the project is saved
    }

    const QString kldPath = viewerKldPath();
    // The writer takes the file from the command; both are put back on every way out.
    HeldPreset fromCommand(state, &ProgramState::FileFromCommand);
    ScopedValue<QString> filn(state.FilnFileName, kldPath);

    // A viewer that does not start logs nothing: the pads keep the order they had, and the ring
    // scales the export's redraw stores.
    KeptPadOrder order(state);
    KeptScales scales(state);

    // The KLD file and its pad-type list go in place together, before the viewer reads them: a
    // viewer never finds the one new and the other old.
    KeptFiles files(services_);
    QString reason;
    const bool exported = hooks_.exportKld ? hooks_.exportKld(services_, kldPath, &reason) : false;
    if (!exported) {
        files.putBack();
        if (reason.isEmpty())
            reason = QStringLiteral("The KLD export is not available in this version.");
        services_.prompter.message(QStringLiteral("The design could not be exported for the Vantrel.\n%1\n%2")
                                       .arg(kldPath, reason),
                                   QLatin1String(kSaveBeforeViewerTitle), MsgIcon::Critical);
        return false;
    }

    const QString typeListPath = kldPath + QStringLiteral(".vu");
    if (!writePadTypeList(state, typeListPath, &reason)) {
        files.putBack();
        services_.prompter.message(QStringLiteral("The pad type list could not be written.\n%1\n%2")
                                       .arg(typeListPath, reason),
                                   QLatin1String(kSaveBeforeViewerTitle), MsgIcon::Critical);
        return false;
    }
    if (!files.commit())
        return false;
    // A design without pads gives an empty file, which the viewer refuses and ends: said here,
    // before anything is started.
    if (state.Pads.empty()) {
        services_.prompter.message(QString::fromLatin1(kNoPadsForViewerText).arg(kldPath),
                                   QStringLiteral("Vantrel"), MsgIcon::Warning);
        return false;
    }

    // The viewer says later whether its window came up, and the designer goes on meanwhile: one
    // that ends at once (it cannot draw on this display, say) is said so then, and fails the
    // script that started it. The start itself, with its files in place, is what is logged.
    const QString viewer = suiteProgramFile(QLatin1String(kViewerProgram), executableFolder_, folder_);
    const Services services = services_;
    const auto endedAtOnce = hooks_.endedAtOnce;
    const auto word = [services, viewer, endedAtOnce](const StartOutcome &outcome) {
        if (outcome.kind != StartOutcome::Ended && outcome.kind != StartOutcome::Silent)
            return;
        services.prompter.message(NotStartedMessage(QStringLiteral("Vantrel"), viewer, outcome.why()),
                                  QStringLiteral("Vantrel"), MsgIcon::Critical);
        if (endedAtOnce)
            endedAtOnce(QStringLiteral("3D>Vantrel"));
    };
    if (!starter_.startReported(viewer, {kldPath}, &reason, word)) {
        services_.prompter.message(NotStartedMessage(QStringLiteral("Vantrel"), viewer, reason),
                                   QStringLiteral("Vantrel"), MsgIcon::Critical);
        return false; // the files written stay for a later start
    }
    order.keep();
    scales.keep();
    LogCommand(services_, QStringLiteral("3D>Vantrel"));
    return true;
}

bool ProgramStarts::startAddOn()
{
    if (!start(folder_ + QLatin1Char('/') + QLatin1String(kAddOnProgram), {}, QStringLiteral("Rimshaper"),
               QStringLiteral("Rimshaper")))
        return false;
    LogCommand(services_, QStringLiteral("RSH>Rimshaper"));
    return true;
}

bool ProgramStarts::openGuide(const QString &guide)
{
    // Without a known PDF reader the desktop's own choice opens the guide.
    // A guide gone since the menu opened is said, not handed to the reader.
    if (!guideAvailable(guide)) {
        services_.prompter.message(QStringLiteral("The guide %1 was not found.").arg(folder_ + QLatin1Char('/') + guide),
                                   QStringLiteral("Help"), MsgIcon::Warning);
        return false;
    }
    const QString &reader = services_.state.AdobePath;
    const QString program = helperPathSet(reader) ? reader : QStringLiteral("xdg-open");
    return start(program, {folder_ + QLatin1Char('/') + guide}, QStringLiteral("The PDF reader"), QStringLiteral("Help"));
}

bool ProgramStarts::openFastStart()
{
    return openGuide(QLatin1String(kFastStartGuide));
}

bool ProgramStarts::openCommandList()
{
    return openGuide(QLatin1String(kCommandListGuide));
}

QByteArray padTypeListText(const std::vector<DiePad> &pads)
{
    QStringList lines;
    // A name the viewer would cut at its blanks is written in double quotes; an empty type stays
    // empty, which the viewer reads as no type.
    for (const DiePad &pad : pads)
        lines << WrittenWord(pad.PadName) + QLatin1Char(' ') + (pad.Typ.isEmpty() ? pad.Typ : WrittenWord(pad.Typ));
    return joinLinesCrLf(lines);
}

bool writePadTypeList(ProgramState &state, const QString &path, QString *errorText)
{
    return SaveWholeFile(state, path, padTypeListText(state.Pads), errorText);
}

} // namespace tess
