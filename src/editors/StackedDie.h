#pragma once

// The stacked (second) die as data: its outline values live in the program state and its pads
// are ordinary pads of Pads marked SDPad. Here: reading one from a KLD file of another design,
// removing it, putting its hit boxes in order, moving and turning it (always from the unrotated
// geometry, so turns never add up), pick and place of its pads, and the stitch file.

#include "core/Records.h"
#include "core/DiePad.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tess {

struct ProgramState;

// A stacked die read from a KLD file, not yet part of the design.
struct StackedDieData {
    QString Part;          // the file's part name, "SD" in front and made unique; empty: no name line
    QStringList PartLines; // the part name as each part-name line left it (one component entry each)
    QString Width, Height, Thick, Bias;
    bool Flip = false;
    bool HasWidth = false, HasHeight = false;
    float DDSX = 0, DDSY = 0, DDEX = 0, DDEY = 0;
    std::vector<DiePad> Pads;
};

struct StackedDieParse {
    bool ok = false;
    int badLine = 0; // 1-based line of the first pad row that could not be read
    QString badText; // its text
};

// Reads the lines of a KLD file as a stacked die placed on the design's base die (its file
// coordinates taken in the base die's user system, its outline centred on the base die). Works
// on a copy: the design is not touched. `parts` are the names the part name must not equal.
// A pad row without the name, centre and sizes of its pad, or whose words a name with a blank
// moved, fails the whole read.
StackedDieParse ParseStackedKld(const ProgramState &state, const QStringList &lines, const QStringList &parts,
                                StackedDieData &out);
// The same from the file's bytes (the reader of outside input).
StackedDieParse ParseStackedKldBytes(const ProgramState &state, const QByteArray &bytes, const QStringList &parts,
                                     StackedDieData &out);

// Makes the read die the design's stacked die: the present one goes first (ClrKLD), then the
// values and pads are taken over, SD_Rotation becomes 0, a Components entry is added when the
// file named its part, and the hit boxes are put in order (FixSDxy).
void CommitStackedDie(ProgramState &state, const StackedDieData &die, const QString &fileName);

// Removes the stacked die: its values, name and pads; the base pads keep their order.
// SD_Rotation, the stitches and the component entry stay.
void ClrKLD(ProgramState &state);

// Puts the two edges of every stacked-die pad's hit box in order.
void FixSDxy(ProgramState &state);

// Moves the stacked die by (dx, dy) picture units: outline, corners, every stacked-die pad and
// the wire ends in use.
void ShiftStackedDie(ProgramState &state, float dx, float dy);

// Turns the stacked die to `degrees` about its outline centre, from the unrotated geometry
// (positive: clockwise on the screen). SD_Rotation takes the angle; the hit boxes follow their
// centres; the wire ends in use are set again from their offsets.
void TurnStackedDie(ProgramState &state, float degrees);

// The wire end of a stacked-die pad from its SDP offsets, by its site edge and the die's turn.
// False (nothing set) for a site edge other than T, L, B or R.
bool SetSDPSite(const ProgramState &state, DiePad &pad);

// Pick and place: puts the pad named `source` into Pads just before (or after) the pad named
// `target`, its bond pad centre next to the target's by its edge, and marks it placed. Returns
// the source's new index, or -1 when no pad bears the source's name (then nothing changes).
int PlaceStackedPad(ProgramState &state, const QString &source, const QString &target, bool before);

// Fills the four edge lists from Pads by each pad's edge letter.
void FillEdgeLists(ProgramState &state);

// The stitch file.
// Its default name: the project file's name with its last three characters replaced by
// "stch"; empty for a project without a name.
QString DefaultStitchFileName(const QString &projectFile);
// Its lines (written with CR-LF): the header with the file's name and the date, then one line
// per stitch, a name that holds a blank (or is empty) in double quotes.
QStringList StitchFileLines(const std::vector<NamePair> &stitches, const QString &path, const QDateTime &now);

// The pads a stitch may join, found as the stitch command finds them: the last pad of a name,
// of that exact name, else of the name in any case.
class StitchPads {
public:
    explicit StitchPads(const ProgramState &state);
    // The stitch between two named pads, the stacked-die pad first, under the pads' own names;
    // nothing unless both pads exist and one lies on each die.
    std::optional<NamePair> stitch(const QString &a, const QString &b) const;

private:
    int lastNamed(const QString &name) const;
    const ProgramState &state_;
    QHash<QString, int> exact_, anyCase_;
};

struct StitchFileParse {
    bool ok = false;
    int badLine = 0; // 1-based line with fewer than four words
    QString badText; // that line
    std::vector<NamePair> stitches;
    std::vector<int> skippedLines; // 1-based lines whose stitch the stitch command would refuse
    int repeated = 0;              // lines that repeat a stitch read before (kept once)
};
// Reads a stitch file's lines: "*" lines and empty lines are skipped, every other line gives a
// stitch of its second and fourth word, the stacked-die pad first; a word in double quotes is
// the name inside them (QuotedText.h), blanks included. A line whose stitch the
// stitch command would refuse (a pad the design lacks, two pads of one die) is skipped and
// listed; a stitch read before is kept once. A line of fewer than four words fails the read.
StitchFileParse ParseStitchLines(const ProgramState &state, const QStringList &lines);
// The message of a read that skipped lines or repeated stitches; empty when it did neither.
QString StitchFileSkipMessage(const StitchFileParse &parse, const QString &path);
// The same from the file's bytes (the reader of outside input).
StitchFileParse ParseStitchFile(const ProgramState &state, const QByteArray &bytes);

} // namespace tess
