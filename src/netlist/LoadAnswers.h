#pragma once

// What a person answers in a loader's questions and dialogs, and how the loader's line carries
// it: words after the file's name in double quotes, so that the line replays to the same design
// and the same files (a line without them runs as a script answers its questions):
//
//   FLPL>FileLoadPinList="/w/chip.PinList" NetList=Keep Die="/w/die.bmp" DieSize=4800.000:5200.000:LLC Save=No
//   FLDP>FileLoadDiePicture="BlankDie.bmp" ProgramFolder DieSize=Cancel

#include <QString>
#include <QStringView>

#include <optional>

namespace tess {

// The die size dialog: OK with the texts of its two boxes (height, width) and the origin, or
// Cancel, which stores nothing.
struct DieSizeAnswer {
    bool ok = false;
    QString height, width;
    bool center = false;
    bool operator==(const DieSizeAnswer &) const = default;
};

struct LoadAnswers {
    // "No Net List loaded. Do you want to make a Net List from the Pin List?" and what follows:
    // Make (Yes, the file of that name replaced), Keep (Yes, the file of that name read), None
    // (No, and no net list loaded), File (No, and the net list chosen in the dialog).
    enum class NetList { Unasked, Make, Keep, None, File };
    // "No Die loaded. ...": Picture (Yes and the picture chosen), Blank (No), None (Cancel, or
    // a picture dialog cancelled).
    enum class Die { Unasked, Picture, Blank, None };

    NetList netList = NetList::Unasked;
    QString netListFile;
    Die die = Die::Unasked;
    QString dieFile;
    std::optional<DieSizeAnswer> dieSize;
    // Save=No: the line saves no project; the Save Project dialog's own line follows it where
    // a name was chosen there.
    bool noSave = false;
    // ToProgramFolder (a pin list given on the command line): copied into the program folder
    // and loaded there; a name without a folder names a pin list already there.
    bool toProgramFolder = false;
    // ProgramFolder (a die picture): the file of that name in the program folder (the blank
    // die's picture, which every program folder has).
    bool programFolder = false;

    bool any() const;
    bool operator==(const LoadAnswers &) const = default;
};

// The words, each after a blank, in a fixed order; empty when there are none.
QString LoadAnswerWords(const LoadAnswers &answers);
// Reads words back; nullopt for a word it does not know or cannot read, or one given twice.
std::optional<LoadAnswers> ReadLoadAnswerWords(QStringView words);

// A file name as a line with answer words gives it: in double quotes (a quote in it doubled),
// followed by Exact where the command would add `extension` to it, then the words. Without
// words, the name as CommandFileArg gives it.
QString LoadLineArg(const QString &path, const QString &extension, const LoadAnswers &answers);

// Whether the die that the words gave (a picture, or the blank die) was not put in place: the
// line that gave it fails and is put back, rather than log None for the die it asked for.
bool GivenDieNotLoaded(const LoadAnswers &given, const LoadAnswers &taken);

// Whether a file is the blank die picture of the program folder, which a line names by
// "BlankDie.bmp" and ProgramFolder (or Die=Blank) so that it replays in any program folder.
bool IsProgramBlankDie(const QString &path);

} // namespace tess
