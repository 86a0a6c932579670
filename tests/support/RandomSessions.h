#pragma once

// Random sessions for the replay check: a session of command lines drawn from the command
// table, with arguments drawn from the names a design holds and from names it does not hold,
// numbers inside and outside their ranges and finer than the precision. The draws come from a
// seed, or from the bytes of a fuzzing input.

#include "support/ReplayCheck.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <random>

namespace tess::test {

// Where a session's choices come from.
class Choices {
public:
    explicit Choices(quint64 seed);
    explicit Choices(const QByteArray &bytes); // read in order; past their end every choice is 0

    quint32 below(quint32 bound); // 0 to bound - 1; 0 when bound is 0
    bool exhausted() const { return fromBytes_ && at_ >= bytes_.size(); }

private:
    bool fromBytes_;
    std::mt19937_64 rng_;
    QByteArray bytes_;
    qsizetype at_ = 0;
};

// A design a session runs on, and what the generator knows of it.
struct SessionDesign {
    QString name;       // for reports: "sample" or "generated"
    ReplayDesign design; // its opening lines (a pin list's load) run before every session
    QStringList pads, nets, pkgPins, components;
    QStringList files; // the files of its folder once it is open
    double dieWidth = 0, dieHeight = 0; // microns
    bool center = false;                // the user origin at the die centre
};

// examples/Chip328 with its project.
SessionDesign sampleSessionDesign();

// A pin list of a few dozen pads around a small die, written into `folder` (TAB-separated,
// so its nets, package pins, component and part may hold blanks and ":"), opened by its
// automatic load.
SessionDesign writeGeneratedDesign(const QString &folder);

// A session of 20 to 200 command lines.
QStringList drawSession(Choices &choices, const SessionDesign &design);

// Commands that fail half way, for sessions that must replay all the same: the files of
// `folder` (made here) give pin lists, a net list and a KLD file whose loads fail at one of
// the files they write (a folder holds its name: the net list, a report, the project), and
// helper programs that cannot be started (a file that is no program, a folder). A design given
// them copies them into its work folder, and its settings name helpers that cannot be started:
// a missing spreadsheet, a word processor that is a folder, a PDF reader that is no program.
void writeFailingFiles(const QString &folder);
void addFailingFiles(SessionDesign &design, const QString &folder);

// The session with one to three such commands (or one naming a file that is not there, or a
// start of a helper that cannot be started) put in at random lines. Its choices come from a stream of their own, so that the session around
// them stays the one its seed draws without them.
QStringList insertFailingCommands(quint64 seed, const QStringList &session);

// The code of a command line, upper case; empty for a comment.
QString codeOfLine(const QString &line);

// One session drawn from a seed, run through the replay check.
struct SeededSession {
    quint64 seed = 0;
    const SessionDesign *design = nullptr;
    QStringList lines;
    ReplayResult result;

    QString report() const; // seed, design, the check's report
};

// The design of a seed: the sample for even seeds, the generated design for odd ones. With
// `failing`, failing commands are put in (the designs need addFailingFiles).
SeededSession runSeed(quint64 seed, const SessionDesign &sample, const SessionDesign &generated,
                      const ReplayOptions &options = {}, bool failing = false);

// What a run of sessions reached.
struct SessionFigures {
    qint64 sessions = 0, lines = 0, failedSessions = 0;
    QSet<QString> codesDrawn, codesReached; // reached: at least one line of the code succeeded

    void add(const SeededSession &s);
};

} // namespace tess::test
