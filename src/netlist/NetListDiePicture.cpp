// The die picture: loading one, or a blank die, and the pads made from the pin list rows.

#include "netlist/NetListController.h"
#include "netlist/NetListControllerShared.h"

#include "core/CommandLog.h"
#include "core/FileSetReading.h"
#include "core/KeptFiles.h"
#include "core/NewProject.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ShownText.h"
#include "core/ProjectSave.h"
#include "core/Prompter.h"
#include "core/SaveFile.h"
#include "core/SaveImage.h"
#include "core/ScopedValue.h"
#include "core/Selection.h"
#include "core/Services.h"
#include "core/TextHelpers.h"
#include "core/ViewHooks.h"
#include "core/LineReader.h"
#include "netlist/DiePicture.h"
#include "dieview/Navigation.h"
#include "netlist/NetListExtract.h"
#include "netlist/NetListTables.h"
#include "netlist/PinListFile.h"
#include "paddialogs/InputDatController.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tess {

using namespace netlistfiles;

namespace {
// How many blank dies one second may make in one folder, each under a name of its own.
constexpr int kBlankDieNames = 1000;
} // namespace

// ---- Die picture -----------------------------------------------------------------------

namespace {

// Whether any pad stands somewhere: a pad made from a net list's pin alone has no box yet.
bool padsPlaced(const std::vector<DiePad> &pads)
{
    return std::any_of(pads.begin(), pads.end(),
                       [](const DiePad &p) { return p.X1 != 0 || p.X2 != 0 || p.Y1 != 0 || p.Y2 != 0; });
}

} // namespace

bool NetListController::makePadsFromRows()
{
    // The scale is needed only to place rows: a pin list without rows needs no die size.
    if (s_.PinListPins.empty())
        return true;
    if (!ComputeDieScale(s_)) {
        sv_.prompter.message(QStringLiteral("The die size is 0: the pads of the pin list cannot be "
                                            "placed on the die."),
                             QStringLiteral("Load Die"), MsgIcon::Warning);
        return false;
    }
    s_.Pads.reserve(s_.PinListPins.size());
    for (const PinListPin &row : s_.PinListPins)
        s_.Pads.push_back(PadFromPinRow(s_, row));
    return true;
}

QSize BlankDieSize(int blankHeight, float dieWidth, float dieHeight)
{
    // The picture keeps the die's aspect as far as a picture can hold it; the die size itself
    // stays exact in microns (the scales of x and y are set apart).
    const double height = std::max(1, blankHeight);
    double width = height * double(dieWidth) / double(dieHeight);
    double h = height;
    if (!(width <= kMaxBlankDieSide)) {
        h = std::max(1.0, std::nearbyint(height * kMaxBlankDieSide / width));
        width = kMaxBlankDieSide;
    }
    return QSize(int(std::clamp(std::nearbyint(width), 1.0, double(kMaxBlankDieSide))), int(h));
}

bool NetListController::LoadDiePictureCommand()
{
    return loadDiePicture({});
}

bool NetListController::LoadDiePictureCommand(const LoadAnswers &given)
{
    return loadDiePicture({&given.dieSize, nullptr, nullptr, true});
}

void NetListController::answerDieSize(const DieSizeAnswer &answer)
{
    ProgramState &s = s_;
    std::vector<QString> answered; // the dialog's own lines: the answer stands for them
    ScopedValue<std::vector<QString> *> hold(s.HeldLog, &answered);
    if (!inputDat) {
        if (answer.ok) {
            s.PinListDieHeight = answer.height;
            s.PinListDieWidth = answer.width;
            s.DieHeight = answer.height;
            s.DieWidth = answer.width;
            s.Center = answer.center;
        }
        return;
    }
    inputDat->EnsureLoaded();
    if (!answer.ok) {
        inputDat->HandleDieSizeButton(1);
        return;
    }
    inputDat->SetText(0, answer.height);
    inputDat->SetText(1, answer.width);
    inputDat->Org = answer.center ? 1 : 0;
    inputDat->LabelRed[2] = false;
    inputDat->CheckDieSizeEntries();
    inputDat->HandleDieSizeButton(0);
}

bool NetListController::loadDiePicture(const DieLoadSteps &steps)
{
    ProgramState &s = s_;
    // What the caller gave is read before the die tab comes forward: that switch cancels the
    // tool in use, and nothing it resets may turn a given file into a question.
    QString file = s.FilnFileName;
    const bool fileGiven = s.DieFileFromCommand || s.ScriptRunning;
    const bool script = s.ScriptRunning;
    if (s.Hooks.showToolTab)
        s.Hooks.showToolTab(sv_, 0);
    if (steps.chosen)
        steps.chosen->clear();
    struct DieFile {
        QString name, picture;
        QDateTime time;
    } const before{s.DieFileName, s.DiePicFile, s.DieDateTime};
    if (!fileGiven) {
        const QString start =
            s.DieFileName.isEmpty() ? s.WorkFolder + QStringLiteral("*.bmp") : s.DieFileName;
        file = sv_.prompter.openFile(QStringLiteral("Open Project"), start,
                                     QStringLiteral("Die bmp (*.bmp);;All Files (*.*)"));
        if (file.isEmpty())
            return false;
        if (steps.chosen)
            *steps.chosen = file;
        s.DieFileName = file;
        s.DiePicFile = file;
        s.DieDateTime = fileTime(file);
    }
    const bool pinList = !s.PinListShown.isEmpty();
    const std::optional<DieSizeAnswer> none;
    const std::optional<DieSizeAnswer> &sizeGiven = steps.given ? *steps.given : none;
    std::optional<DieSizeAnswer> dieSize; // the die size dialog's answer, with a pin list
    // Without a pin list the die size dialog's lines are logged after this command's own line:
    // a replay loads the picture (a script shows no dialog) and then replays what the person
    // entered, as the dialog's OK left it.
    struct DialogLines {
        const Services &sv;
        std::vector<QString> lines;
        ~DialogLines()
        {
            for (const QString &line : lines)
                LogCommand(sv, line);
        }
    } dialogLines{sv_, {}};
    auto showDialog = [&] {
        ScopedValue<std::vector<QString> *> hold(s.HeldLog, &dialogLines.lines);
        showInputDatModal();
    };
    if (s.PinList.isEmpty() && sizeGiven) {
        if (inputDat)
            inputDat->Load();
        answerDieSize(*sizeGiven);
        dieSize = sizeGiven;
    } else if (s.PinList.isEmpty() && !script && inputDat && showInputDatModal) {
        inputDat->Load();
        showDialog();
    }
    if (s.PinList.isEmpty())
        sv_.view.updateMenus(); // the origin menu item and button follow Center

    auto loadPicture = [&](const QString &path) {
        if (!ReadyToRead(sv_.prompter, {path}))
            return false;
        QImage img(FileNow(s, path));
        if (img.isNull()) {
            sv_.prompter.message(QStringLiteral("The file ") + path
                                     + QStringLiteral(" is not a readable picture."),
                                 QStringLiteral("Load Die"), MsgIcon::Warning);
            return false;
        }
        TakeDiePicture(s, img, path, true);
        if (s.Hooks.layOutMainWindow)
            s.Hooks.layOutMainWindow(sv_);
        return true;
    };
    if (!loadPicture(file)) {
        // A picture chosen here that does not read is not named by the design.
        if (!fileGiven) {
            s.DieFileName = before.name;
            s.DiePicFile = before.picture;
            s.DieDateTime = before.time;
        }
        return false;
    }

    if (pinList) {
        if (inputDat) {
            inputDat->Load();
            inputDat->SetText(0, s.PinListDieHeight);
            inputDat->SetText(1, s.PinListDieWidth);
        }
        s.DieHeight = s.PinListDieHeight;
        s.DieWidth = s.PinListDieWidth;
        s.DieThickness = s.PinListDieThickness;
        if (!s.PinListOrigin.isEmpty())
            s.Center = s.PinListOrigin.compare(QLatin1String("CENTER"), Qt::CaseInsensitive) == 0;
        if (inputDat) {
            if (s.PinListOrigin.isEmpty())
                inputDat->ClearOrigin();
            else
                inputDat->Org = s.Center ? 1 : 0;
            inputDat->LabelRed[2] = s.PinListOrigin.isEmpty();
            inputDat->CheckDieSizeEntries();
        }
        s.DialogCancelled = false;
        if (sizeGiven) {
            answerDieSize(*sizeGiven);
            dieSize = sizeGiven;
        } else if (!script && inputDat && showInputDatModal) {
            // The answer goes into the line: the blank die and the pads made below take it.
            std::vector<QString> answered;
            {
                ScopedValue<std::vector<QString> *> hold(s.HeldLog, &answered);
                showInputDatModal();
            }
            dieSize = inputDat->Accepted()
                ? DieSizeAnswer{true, inputDat->T[0], inputDat->T[1], inputDat->Org != 0}
                : DieSizeAnswer{};
        }
        if (steps.asked)
            *steps.asked = dieSize;
        sv_.view.updateMenus();

        if (FileNameOnly(file) == QLatin1String("BlankDie.bmp")) {
            const float w = TextToNumber(s.PinListDieWidth);
            const float h = TextToNumber(s.PinListDieHeight);
            if (!(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)) {
                sv_.prompter.message(QStringLiteral("The pin list gives no die size: a blank die "
                                                    "cannot be made."),
                                     QStringLiteral("Load Die"), MsgIcon::Warning);
                return false;
            }
            QImage blank(file);
            const QSize size = BlankDieSize(blank.height(), w, h);
            // A plain stretch keeps the picture's colour table, and so its small file.
            const QImage stretched =
                blank.scaled(size.width(), size.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // Named by the second, and by a suffix where that name is taken: two pin lists made
            // into projects in one folder within a second (a script converting several, or two
            // programs) each keep a picture of their own.
            QString why;
            const QString stem = s.WorkFolder + QStringLiteral("Die_")
                + QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyMMdd_HHmmss"));
            // Written whole or not at all, with the other files of the command that makes it.
            QString newPath = stem + QStringLiteral(".bmp");
            QByteArray bytes;
            const bool written = EncodeImage(stretched, "BMP", bytes, &why)
                && SaveFreshFile(sv_, newPath, stem, QStringLiteral(".bmp"), kBlankDieNames, bytes, &why);
            if (!written) {
                sv_.prompter.message(QStringLiteral("The blank die ") + newPath
                                         + QStringLiteral(" cannot be written: ") + why,
                                     QStringLiteral("File access error"), MsgIcon::Warning);
                return false;
            }
            // A picture that cannot be read back is not left behind.
            if (!loadPicture(newPath)) {
                RemoveMadeFile(s, newPath);
                return false;
            }
            s.DieFileName = newPath;
            s.DiePicFile = newPath;
            s.DieDateTime = fileTime(newPath);
            s.DieWidth = s.PinListDieWidth;
            s.DieHeight = s.PinListDieHeight;
            s.DieThickness = s.PinListDieThickness;
            s.Bias = s.PinListBias;
            s.Technology = s.PinListTechnology;
            s.Center = s.PinListOrigin.compare(QLatin1String("CENTER"), Qt::CaseInsensitive) == 0;
            ComputeDieScale(s);
        }
        if (steps.inPlace)
            *steps.inPlace = true;
        // The pads are made from the rows into an empty design, and also where none has a place
        // yet: a pin list load whose die question was cancelled left its component's pads with
        // names and nets only, which this die is the first to place.
        if (s.Pads.empty()) {
            if (!makePadsFromRows())
                return false;
        } else if (!padsPlaced(s.Pads) && !s.PinListPins.empty()) {
            // As the die made then would have: each of those pads is the pad made from its row
            // (the same name and net), in the component's order; a pad without such a row stays.
            std::vector<DiePad> unplaced = std::move(s.Pads);
            s.Pads.clear();
            if (!makePadsFromRows()) {
                s.Pads = std::move(unplaced);
                return false;
            }
            QMultiHash<QString, size_t> made;
            for (size_t i = s.Pads.size(); i-- > 0;)
                made.insert(s.Pads[i].PadName + QChar(0) + s.Pads[i].Net, i);
            std::vector<DiePad> placed;
            placed.reserve(unplaced.size());
            for (DiePad &p : unplaced) {
                const auto it = made.find(p.PadName + QChar(0) + p.Net);
                if (it == made.end()) {
                    placed.push_back(std::move(p));
                    continue;
                }
                placed.push_back(s.Pads[*it]);
                made.erase(it);
            }
            s.Pads = std::move(placed);
        }
    }
    // In a script only the FLDP line's own load is logged, as FLP's is; the loads other steps
    // make inside a script (a pin list's blank die) stay silent. The line names the picture
    // chosen: a blank die's sized copy is made again when the line replays, from the blank die
    // of the program folder it replays in where the picture chosen was this one's.
    if (steps.logged && (!script || s.DiePictureCommand)) {
        LoadAnswers answers;
        answers.dieSize = dieSize;
        answers.programFolder = IsProgramBlankDie(file);
        LogCommand(sv_, QStringLiteral("FLDP>FileLoadDiePicture=")
                            + LoadLineArg(answers.programFolder ? FileNameOnly(file) : file, QString(), answers));
    }
    {
        ScopedValue<bool> quiet(s.CalledByCode, true);
        NavTBclk(sv_, QStringLiteral("ZoomAll"));
    }
    showSettings();
    sv_.view.drawBackgroundLayer();
    sv_.view.drawDieData();
    return true;
}


} // namespace tess
