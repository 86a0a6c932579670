#pragma once

#include "core/ProcessStarter.h"
#include "core/Services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tess {

struct DiePad;

// What the starts need from other parts of the program. An unset KLD export fails with a
// message; an unset Save As runs File > Save Project As ... itself.
struct ProgramStartHooks {
    // Writes the KLD file of the design in memory to `path` (FileFromCommand is set, and
    // FilnFileName holds the path); false with a reason.
    std::function<bool(const Services &, const QString &path, QString *errorText)> exportKld;
    // File > Save Project As ... with its file dialog.
    std::function<void(const Services &)> saveProjectAs;
    // Told, after the message, of a started program that said it ended at once, with the
    // logged line of its start: a script that runs fails.
    std::function<void(const QString &line)> endedAtOnce;
};

// The programs and guides: the add-on and the guides lie in the program folder, the viewer
// beside the running executable or there.
inline constexpr const char *kViewerProgram = "vantrel";
inline constexpr const char *kAddOnProgram = "Rimshaper";
inline constexpr const char *kFastStartGuide = "FastStart.pdf";
inline constexpr const char *kCommandListGuide = "CommandList.pdf";

// The starts of the Add-ons and Help menus.
class ProgramStarts {
public:
    // The folders default to the program folder and the running executable's.
    ProgramStarts(const Services &services, ProcessStarter &starter, ProgramStartHooks hooks = {},
                  QString programFolder = QString(), QString executableFolder = QString());

    // Menu states, each time the menu opens.
    bool addOnAvailable() const;                  // the add-on program lies in the program folder
    bool guideAvailable(const QString &guide) const; // the guide lies in the program folder

    // Add-ons > Vantrel (command "3D"): exports the design into the program folder as
    // <project name>.kld with its pad-type list <...>.kld.vu and starts the viewer with it, the
    // viewer found beside the running executable or else in the program folder.
    // True when the viewer was started; it is not waited for. A viewer that then says it ended
    // at once is said so in a message, and hooks.endedAtOnce is told.
    bool startVantrel();
    // Add-ons > Rimshaper ... (command "RSH").
    bool startAddOn();
    // Help > Fast Start ... and Help > Command List ...
    bool openFastStart();
    bool openCommandList();

    // The KLD path that startVantrel writes for the current project (empty without one).
    QString viewerKldPath() const;

private:
    bool openGuide(const QString &guide);
    // Starts the program; one that cannot be started is said so (what it is, its path, why).
    bool start(const QString &program, const QStringList &arguments, const QString &what, const QString &title);

    Services services_;
    ProcessStarter &starter_;
    ProgramStartHooks hooks_;
    QString folder_;
    QString executableFolder_;
};

// The pad-type list: one line per pad, its name, one blank and its type; CR-LF after each.
QByteArray padTypeListText(const std::vector<DiePad> &pads);
// The design's pad-type list, through the save path (into the files of the command that runs).
bool writePadTypeList(ProgramState &state, const QString &path, QString *errorText = nullptr);

inline constexpr const char *kSaveBeforeViewerText = "Save the project before Exporting to the Vantrel";
inline constexpr const char *kSaveBeforeViewerTitle = "Export Error";
// A design without pads, whose KLD file the viewer would refuse (%1: the file).
inline constexpr const char *kNoPadsForViewerText =
    "The design has no pads: the KLD file %1 written for the Vantrel is empty, and the Vantrel "
    "shows no empty file. It was not started.";

} // namespace tess
