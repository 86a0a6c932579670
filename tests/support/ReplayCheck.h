#pragma once

// The replay check: a session (command lines) runs headless on a copy of a design, which is
// then saved twice (FSPA, the second save after the reload the first one makes) and exported
// (FEKLDA). The run log the program wrote is replayed on a fresh start in a fresh copy of the
// design at the same place, from another current folder and in another program folder (the
// first run's removed), and the replay must write the same
// files, byte for byte but for their date lines, with no logged line failing: a log that named
// a file relative to the current folder would not. The two saves of the first run must match
// too: a save and reopen changes nothing.

#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

namespace tess {
class TessalineApp;
}

namespace tess::test {

// What a session starts on: the files of `folder`, copied into a work folder of its own.
struct ReplayDesign {
    QString folder;
    QString project; // a project of `folder` opened before the session; empty: an empty design
    QStringList alsoCopied; // folders whose files join the design's (pictures, lists, KLD files)
    QStringList opening;    // lines that open it after the project, if any (%WORK% as in sessions); never shrunk
    // Lines of the settings file (Tessaline.ini) in the program folder of every run (%WORK% as
    // in sessions): helper programs, say. None: no settings file.
    QStringList settings;

    static ReplayDesign sample(); // examples/Chip328 with its project
};

struct ReplayResult;

enum class ReplayRunner {
    InProcess, // TessalineApp in this process (TESSALINE_HOME and the current folder set for the run)
    Program,   // the built tessaline with --run-script
};

struct ReplayOptions {
    ReplayRunner runner = ReplayRunner::InProcess;
    bool shrink = true; // on a failure, look for the shortest session that still fails
    // What the person does by hand (mouse, windows) after the session's lines, in the first run
    // only, before the saves; its logged lines are replayed with the rest. In-process only.
    std::function<void(TessalineApp &)> byHand;
    // What the shortest session keeps failing with: by default any failure, else the failures
    // this says yes to (one fault among several that a long session meets).
    std::function<bool(const ReplayResult &)> sameFailure;
    // How often window events get through while the lines run (the interpreter's
    // scriptEventIntervalMs), in the first run and in the replay: 0 after every line, kNever
    // only at the end of the script, -1 the program's own. In-process only. A session that
    // replays only for some of these depends on when events are processed.
    static constexpr int kNever = std::numeric_limits<int>::max();
    int firstRunEventsMs = -1;
    int replayEventsMs = -1;
    // The folder whose program files (templates, blank die, language file) every run's program
    // folder gets; empty: the one beside the built programs. Both runs take them from a copy
    // made when this process first used the folder, so a build that rewrites the folder during
    // a long run does not leave a run with a missing or half-written file.
    QString programFiles;
};

struct ReplayResult {
    bool passed = false;
    QString diff;                // on a failure: what differs, as line diffs, or what went wrong
    QStringList runLog;          // the first run's log without its "*Date=" line, the work folder as %WORK%
    QStringList sessionFailures; // session lines that failed in the first run, the work folder as %WORK%
    QStringList shortest;        // on a failure: the shortest session that still fails
    QByteArray project, kld;     // the first run's saved project and KLD file, dates masked

    // All of it as one text, for a test's failure message.
    QString report() const;
};

// Session lines may name the work folder as %WORK% (no "/" at its end), as %REL% relative to
// the current folder of the first run ("%REL%/x.prj", "./%REL%/x.prj"), and the first run's
// program folder as %HOME%; the replay runs in another program folder, the first one removed.
ReplayResult checkReplay(const QStringList &session, const ReplayDesign &design = ReplayDesign::sample(),
                         const ReplayOptions &options = {});

// The command lines of a session file (any line end; empty lines dropped, comments kept).
QStringList readSession(const QString &path);
// The program files of `from` as this process first found them (see ReplayOptions::programFiles):
// a journey's own program folder takes them from there too, so that its run and its replay see
// the same files, whatever a build or another test writes beside the programs meanwhile.
QString programFilesCopy(const QString &from);

// A line diff of two texts ("-" first, "+" second, two lines of context), at most maxLines long.
QString lineDiff(const QByteArray &first, const QByteArray &second, int maxLines = 60);

// A project or KLD file with what differs from run to run masked: the dates of date lines
// (an empty one stays empty) and of comments, and the time in a blank die picture's name.
QByteArray maskRunDates(const QByteArray &bytes);

} // namespace tess::test
