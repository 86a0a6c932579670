/*
 * Keeps four things in step for the wire bond dialog: the setup in the model, the options and
 * boxes, the loop sketch and the setup text. Form_Load carries the model's values into the dialog.
 * Clicks and finished edits go the other way through UpdateVals, which ends in UpdatePic to renew
 * sketch and text. Loading a file sets both sides and then applies them, and saving or starting
 * the estimator applies first, so that what is written matches the dialog. The callbacks to the
 * window may be unset and are tested before use.
 */
#include "viewer/SetupController.h"

#include "core/LineReader.h"
#include "core/ProcessStarter.h"
#include "core/SaveFile.h"
#include "viewer/ViewerText.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace vantrel {

namespace {

// Indexed by the diameter option WD; 6, one past the end, stands for the custom box. Stored values
// are matched with ==, so a diameter that is slightly off counts as custom.
const float Diameters[6] = {0.5f, 0.7f, 0.8f, 1.0f, 1.25f, 1.5f};
const double FrequencyUnits[4] = {1000.0, 1000000.0, 1000000000.0, 1.0}; // Khz, Mhz, Ghz, hz
const char *const Materials[3] = {"Au", "Al", "Cu"};
const QString Title = QStringLiteral("Wire Bond Setup");

// The option of a frame that each loop option belongs to, and the box it enables.
const int LHFrame[11] = {0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4};

} // namespace

SetupController::SetupController(ViewModel &model, QString &kldPath, tess::Prompter &prompter)
    : model_(model), kldPath_(kldPath), prompter_(prompter)
{
}

QString SetupController::numberText(float value) { return generalSingle(value); }

// Only the last suffix is replaced: a.b.kld becomes a.b.zeph. The parts are joined as they are, so
// the folder has to bring its own trailing separator.
QString SetupController::setupPathFor(const QString &kldPath)
{
    const QFileInfo fi(kldPath);
    return FolderOfSystemPath(kldPath) + fi.completeBaseName() + QStringLiteral(".zeph");
}

// Returns a reference so that the focus handlers can rewrite the box in place.
QString &SetupController::boxText(Box box)
{
    switch (box) {
    case FQcBox: return FQc;
    case WDcBox: return WDc;
    case LHc0: return LHc[0];
    case LHc1: return LHc[1];
    case LEc0: return LEc[0];
    case LEc1: return LEc[1];
    case LEc2: default: return LEc[2];
    }
}

// Selects one option and clears the others of its frame: 6 clears 4 and 5 and opens the second
// extension box. It touches neither the model nor the sketch, so callers can set several frames
// and update once. The index must be 0 to 10, as it is used to read LHFrame.
void SetupController::selectLH(int index)
{
    for (int i = 0; i < 11; ++i)
        if (LHFrame[i] == LHFrame[index])
            LH[size_t(i)] = i == index;
    // A "Custom" option enables its box; the others disable it and leave its text.
    switch (index) {
    case 0: case 1: LHcEnabled[0] = index == 1; break;
    case 2: case 3: LEcEnabled[0] = index == 3; break;
    case 4: case 5: case 6: LEcEnabled[1] = index == 6; break;
    case 7: case 8: LHcEnabled[1] = index == 8; break;
    default: LEcEnabled[2] = index == 10; break;
    }
}

// The frequency as its unit option and the number in that unit.
void SetupController::showFrequency(float f)
{
    // The largest unit that leaves a number of at least 1 is chosen: 2500000 becomes option 1 with
    // 2.5. Everything below 1000, zero included, is shown in hz. UpdateVals multiplies by the same
    // unit on the way back.
    if (f < 1000) {
        FQ = 3;
        FQc = numberText(f);
    } else if (f >= 1e9f) {
        FQ = 2;
        FQc = generalDouble(double(f) / 1e9);
    } else if (f >= 1e6f) {
        FQ = 1;
        FQc = generalDouble(double(f) / 1e6);
    } else {
        FQ = 0;
        FQc = numberText(f / 1000);
    }
}

void SetupController::Form_Load()
{
    const WireSetup &s = model_.setup;
    const QString m = s.WireMaterial.toUpper();
    // An empty material selects Au. A name that is none of the three leaves M as it was.
    if (m == QLatin1String("AU") || m.isEmpty())
        M = 0;
    else if (m == QLatin1String("AL"))
        M = 1;
    else if (m == QLatin1String("CU"))
        M = 2;

    WDc = numberText(s.WireDiameter);
    WD = 6;
    for (int i = 0; i < 6; ++i)
        if (s.WireDiameter == Diameters[i])
            WD = i;
    // A diameter of 0 is shown as the option for 1. The model keeps its 0 until UpdateVals runs,
    // which this method does not call.
    if (s.WireDiameter == 0) {
        WD = 3;
        WDc = QStringLiteral("1");
    } else if (WD == 3) {
        WDc = QStringLiteral("1");
    }
    WDcEnabled = WD == 6;

    const float f = s.Frequency;
    showFrequency(f);

    // Puts the stored number in the box and picks the option. Both 0 and the die height itself
    // select the default, so a setup that was not filled in starts with the default options.
    auto fill = [&](float v, float def, QString &box, int dflt, int custom) {
        box = numberText(v);
        selectLH(v != 0 && v != def ? custom : dflt);
    };
    fill(s.BaseLoopHeight, model_.baseDefault(), LHc[0], 0, 1);
    fill(s.StackLoopHeight, model_.stackedDefault(), LHc[1], 7, 8);
    fill(s.BaseExtension, model_.baseDefault(), LEc[0], 2, 3);
    // A stored -1 selects option 5, the run to the die edge, rather than the custom box.
    fill(s.StackExtension, model_.stackedDefault(), LEc[1], 4, s.StackExtension == -1.0f ? 5 : 6);
    fill(s.StichExtension, model_.stackedDefault(), LEc[2], 9, 10);

    // The stitch wire shares its rise with the stacked-die wire.
    Pic = LoopPreview();
    Pic.sbw[3] = Pic.sbw[1];
    Pic.sbw[4].x1 = Pic.sbw[1].x1;
    Pic.sbw[4].y1 = Pic.sbw[1].y1;

    zephEnabled = FileExists(zephProgram);
}

// No range check is needed here: UpdateVals leaves the material alone when M is outside 0 to 2.
void SetupController::M_Click(int index)
{
    M = index;
    UpdateVals();
}

void SetupController::WD_Click(int index)
{
    WD = index;
    WDcEnabled = index == 6;
    UpdateVals();
}

void SetupController::FQ_Click(int index)
{
    FQ = index;
    UpdateVals();
}

void SetupController::LH_Click(int index)
{
    // Checked here because selectLH uses the index on its table without a test.
    if (index < 0 || index > 10)
        return;
    selectLH(index);
    UpdateVals();
}

namespace {

// What a box gets when its text reads as 0. In the custom boxes, 0 can therefore not be entered by
// typing.
QString replacementFor(SetupController::Box box)
{
    switch (box) {
    case SetupController::FQcBox: return QStringLiteral("1");
    case SetupController::WDcBox: return QStringLiteral("1.0");
    default: return QStringLiteral("1.000");
    }
}

// The number of decimals shown is also the precision kept, since UpdateVals reads the number back
// from the box: a custom diameter of 2.34 becomes 2.3.
QString displayForm(SetupController::Box box, float v)
{
    switch (box) {
    case SetupController::FQcBox: return SetupController::numberText(v);
    case SetupController::WDcBox: return QString::number(double(v), 'f', 1);
    default: return QString::number(double(v), 'f', 3);
    }
}

} // namespace

// Brings the text to its display form and remembers it in TD, against which LostFocus judges
// whether anything changed. There is one TD for all boxes, so each LostFocus must follow the
// GotFocus of the same box.
void SetupController::GotFocus(Box box)
{
    QString &t = boxText(box);
    if (TextToNumber(t) == 0)
        t = replacementFor(box);
    t = displayForm(box, TextToNumber(t));
    TD = t;
}

void SetupController::LostFocus(Box box)
{
    QString &t = boxText(box);
    if (TextToNumber(t) == 0)
        t = replacementFor(box);
    // Compared twice, before and after formatting. Typing 2.30 over 2.3 in the diameter box passes
    // this test but formats back to 2.3, so the model is left alone.
    if (t == TD)
        return;
    t = displayForm(box, TextToNumber(t));
    if (t != TD) {
        TD = t;
        UpdateVals();
    }
}

int SetupController::EnterTarget(Box box) const
{
    switch (box) {
    case FQcBox: return -1;
    case WDcBox: return -2;
    case LHc0: return 2;
    case LHc1: return 4;
    // The next stop depends on stackedFramesEnabled, which updatePreview sets from the model's
    // stacked pads.
    case LEc0: return stackedFramesEnabled ? 7 : 9;
    case LEc1: return 9;
    case LEc2: default: return -3;
    }
}

// Copies the dialog into the model. In each loop frame the default option stores the die height
// and the custom option reads its box; a frame with nothing selected leaves the model's value as
// it is.
void SetupController::UpdateVals()
{
    WireSetup &s = model_.setup;
    // M is -1 after loading a material not in the table; the loaded name then stays in the model.
    if (M >= 0 && M <= 2)
        s.WireMaterial = QString::fromLatin1(Materials[M]);
    if (WD >= 0 && WD <= 5)
        s.WireDiameter = Diameters[WD];
    else if (WD == 6)
        s.WireDiameter = TextToNumber(WDc);
    const float base = model_.baseDefault(), stacked = model_.stackedDefault();
    if (LH[0])
        s.BaseLoopHeight = base;
    else if (LH[1])
        s.BaseLoopHeight = TextToNumber(LHc[0]);
    if (LH[2])
        s.BaseExtension = base;
    else if (LH[3])
        s.BaseExtension = TextToNumber(LEc[0]);
    // The -1 stored for option 5 is a marker: the scene then works out the run to the base die's
    // edge for each wire.
    if (LH[4])
        s.StackExtension = stacked;
    else if (LH[5])
        s.StackExtension = -1;
    else if (LH[6])
        s.StackExtension = TextToNumber(LEc[1]);
    if (LH[7])
        s.StackLoopHeight = stacked;
    else if (LH[8])
        s.StackLoopHeight = TextToNumber(LHc[1]);
    if (LH[9])
        s.StichExtension = stacked;
    else if (LH[10])
        s.StichExtension = TextToNumber(LEc[2]);
    // The product is formed in double and rounded once to float. Text 2.5 with option 1 gives
    // 2500000.
    if (FQ >= 0 && FQ <= 3)
        s.Frequency = float(double(TextToNumber(FQc)) * FrequencyUnits[FQ]);
    // Has to come last, because the sketch and the setup text read the values just stored.
    UpdatePic();
}

float SetupController::boxNumber(const QString &text) const
{
    // The sketch reads "." only: a comma ends the number.
    static const QRegularExpression lead(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    // Takes the leading number and ignores the rest: 12,5 gives 12, and text that does not start
    // with a number gives 0.
    const auto m = lead.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toFloat() : 0.0f;
}

void SetupController::updatePreview()
{
    const bool stacked = model_.hasStackedPads();
    Pic.stackedEnabled = stacked;
    stackedFramesEnabled = stacked;
    const WireSetup &s = model_.setup;

    // Twips per micron: one die label height stands for the die's thickness. A die without a
    // thickness gives no scale: the values are drawn as they are.
    auto scale = [](int height, float thickness) { return thickness == 0 ? 1.0f : float(height) / thickness; };

    // A height equal to the die's thickness is drawn exactly one BaseHeight tall.
    const float sc = scale(LoopPreview::BaseHeight, model_.baseDefault());
    // The default option takes the value from the model, which UpdateVals has just set; otherwise
    // the box is read. Heights are subtracted because y grows downward in the sketch.
    const float h = LH[0] ? s.BaseLoopHeight : boxNumber(LHc[0]);
    Pic.Bbw[0].y2 = int(std::lround(Pic.Bbw[0].y1 - h * sc));
    // The end of the rise, the level run and the start of the descent share this y, and must move
    // together or the drawn wire comes apart.
    Pic.Bbw[1].y1 = Pic.Bbw[1].y2 = Pic.Bbw[2].y1 = Pic.Bbw[0].y2;
    const float e = LH[2] ? s.BaseExtension : boxNumber(LEc[0]);
    Pic.Bbw[1].x2 = int(std::lround(Pic.Bbw[1].x1 + e * sc));
    Pic.Bbw[2].x1 = Pic.Bbw[1].x2;

    // Without stacked pads, the second sketch keeps the lines it had.
    if (!stacked)
        return;
    const float s2 = scale(LoopPreview::StackHeight, model_.stackedDefault());
    const float h2 = LH[7] ? s.StackLoopHeight : boxNumber(LHc[1]);
    Pic.sbw[0].y2 = int(std::lround(Pic.sbw[0].y1 - h2 * s2));
    const int top = Pic.sbw[0].y2;
    Pic.sbw[1].y1 = Pic.sbw[1].y2 = Pic.sbw[2].y1 = Pic.sbw[3].y1 = Pic.sbw[3].y2 = Pic.sbw[4].y1 = top;
    // Option 5 must not go through the scale, as its stored value is the marker -1. The line is
    // drawn to the right end of the base die instead.
    if (LH[4])
        Pic.sbw[1].x2 = int(std::lround(Pic.sbw[1].x1 + s.StackExtension * s2));
    else if (LH[5])
        Pic.sbw[1].x2 = LoopPreview::BaseLeft + LoopPreview::BaseWidth;
    else
        Pic.sbw[1].x2 = int(std::lround(Pic.sbw[1].x1 + boxNumber(LEc[1]) * s2));
    Pic.sbw[2].x1 = Pic.sbw[1].x2;
    // The stitch run is measured from the same start as the stacked wire, sbw[1].x1, because both
    // leave from one rise.
    const float st = LH[9] ? s.StichExtension : boxNumber(LEc[2]);
    Pic.sbw[3].x2 = int(std::lround(Pic.sbw[1].x1 + st * s2));
    Pic.sbw[4].x1 = Pic.sbw[3].x2;
}

// Writes the keys that loadSetupLines looks for. Without stacked pads the last three are left out,
// so loading such a file does not change those values. The design is given by name only, which
// ties the setup to the design's folder.
QStringList SetupController::setupText() const
{
    const WireSetup &s = model_.setup;
    QStringList out;
    out << QStringLiteral("KLDFile=") + NameOfSystemPath(kldPath_);
    out << QStringLiteral("Material=") + s.WireMaterial;
    out << QStringLiteral("WireDiameter=") + numberText(s.WireDiameter);
    out << QStringLiteral("Frequency=") + numberText(s.Frequency);
    out << QStringLiteral("BaseLoopHeight=") + numberText(s.BaseLoopHeight);
    out << QStringLiteral("BaseExtension=") + numberText(s.BaseExtension);
    if (model_.hasStackedPads()) {
        out << QStringLiteral("StackLoopHeight=") + numberText(s.StackLoopHeight);
        out << QStringLiteral("StackExtension=") + numberText(s.StackExtension);
        out << QStringLiteral("StichExtension=") + numberText(s.StichExtension);
    }
    return out;
}

void SetupController::UpdatePic()
{
    updatePreview();
    // Joining puts line ends only between the lines, so the last one gets its own here.
    Vu = setupText().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The model must be up to date before the callback, since the scene takes its loop heights and
// extensions from the setup in it.
void SetupController::apply()
{
    UpdateVals();
    if (rebuildScene)
        rebuildScene();
}

// Sets the dialog only and lets apply() carry it to the model. The loop over the first option of
// each frame selects the die-height defaults and closes the custom boxes; the frequency becomes 1
// Mhz, stored as 1000000.
void SetupController::reset()
{
    M = 0;
    WDc = QStringLiteral("1");
    WD = 3;
    WDcEnabled = false;
    LHc[0] = LEc[0] = numberText(model_.baseDefault());
    LHc[1] = LEc[1] = LEc[2] = numberText(model_.stackedDefault());
    for (int i : {0, 2, 4, 7, 9})
        selectLH(i);
    FQc = QStringLiteral("1");
    FQ = 1;
    apply();
}

// Button 4 does the work of 0 followed by 1: the values are applied before the window is asked to
// close. An unknown index does nothing.
void SetupController::Cmd_Click(int index)
{
    switch (index) {
    case 0: apply(); break;
    case 1:
        if (closeRequested)
            closeRequested();
        break;
    case 2: startEstimator(); break;
    case 3: reset(); break;
    case 4:
        apply();
        if (closeRequested)
            closeRequested();
        break;
    case 5: load(); break;
    case 6: save(); break;
    default: break;
    }
}

// Changes only what the lines mention. Unknown lines are skipped, and of repeated keys the last
// one wins. The die heights compared against are those of the model already in memory, since the
// KLDFILE line sets only the path.
void SetupController::loadSetupLines(const QStringList &lines, const QString &setupPath)
{
    WireSetup &s = model_.setup;
    // Case is ignored in the line but not in the key, which must be in capitals. The key includes
    // its equals sign, so a line with blanks before either does not match.
    auto matches = [](const QString &line, const char *key) {
        const QString k = QString::fromLatin1(key);
        return line.left(k.size()).toUpper() == k;
    };
    // Loop values select "Default to Die Height" only when they equal the die's thickness.
    auto loop = [&](float v, float &value, QString &box, float def, int dflt, int custom) {
        value = v;
        box = numberText(v);
        selectLH(v == def ? dflt : custom);
    };
    for (const QString &line : lines) {
        auto valueAfter = [&](const char *key) { return line.mid(qsizetype(qstrlen(key))); };
        if (matches(line, "KLDFILE=")) {
            // A name is beside the setup; an absolute path is taken as it stands.
            const QString kld = valueAfter("KLDFILE=");
            kldPath_ = kld.startsWith(QLatin1Char('/')) ? kld : FolderOfSystemPath(setupPath) + kld;
        } else if (matches(line, "MATERIAL=")) {
            s.WireMaterial = valueAfter("MATERIAL=");
            const QString m = s.WireMaterial.toUpper();
            // -1 leaves no material option selected and makes UpdateVals keep the name as read.
            M = m == QLatin1String("AU") ? 0 : m == QLatin1String("AL") ? 1 : m == QLatin1String("CU") ? 2 : -1;
        } else if (matches(line, "WIREDIAMETER=")) {
            WDc = valueAfter("WIREDIAMETER=");
            s.WireDiameter = TextToNumber(WDc);
            WD = 6;
            for (int i = 0; i < 6; ++i)
                if (s.WireDiameter == Diameters[i])
                    WD = i;
            WDcEnabled = WD == 6;
        } else if (matches(line, "FREQUENCY=")) {
            const float f = TextToNumber(valueAfter("FREQUENCY="));
            s.Frequency = f;
            showFrequency(f);
        } else if (matches(line, "BASELOOPHEIGHT=")) {
            loop(TextToNumber(valueAfter("BASELOOPHEIGHT=")), s.BaseLoopHeight, LHc[0], model_.baseDefault(), 0, 1);
        } else if (matches(line, "BASEEXTENSION=")) {
            loop(TextToNumber(valueAfter("BASEEXTENSION=")), s.BaseExtension, LEc[0], model_.baseDefault(), 2, 3);
        } else if (matches(line, "STACKLOOPHEIGHT=")) {
            loop(TextToNumber(valueAfter("STACKLOOPHEIGHT=")), s.StackLoopHeight, LHc[1], model_.stackedDefault(), 7, 8);
        } else if (matches(line, "STACKEXTENSION=")) {
            const float v = TextToNumber(valueAfter("STACKEXTENSION="));
            s.StackExtension = v;
            LEc[1] = numberText(v);
            if (v == model_.stackedDefault()) {
                selectLH(4);
            } else if (LEc[1] == QLatin1String("-1")) {
                // The option alone carries the meaning of -1, so the box gets the die height as
                // its number, ready for a change to the custom option.
                selectLH(5);
                LEc[1] = numberText(model_.stackedDefault());
            } else {
                selectLH(6);
            }
        } else if (matches(line, "STICHEXTENSION=")) {
            loop(TextToNumber(valueAfter("STICHEXTENSION=")), s.StichExtension, LEc[2], model_.stackedDefault(), 9, 10);
        }
    }
}

void SetupController::load()
{
    // An empty path means the dialog was cancelled, and everything stays as it was.
    const QString path = prompter_.openFile(QStringLiteral("Load Zeph File"), PathOnly(kldPath_),
                                            QStringLiteral("zeph files (*.zeph);;All files (*)"));
    if (path.isEmpty())
        return;
    tess::LineReader reader;
    QString why;
    if (!reader.open(path, &why)) {
        prompter_.message(QStringLiteral("Cannot read the setup file ") + path + QStringLiteral(": ") + why, Title,
                          tess::MsgIcon::Warning);
        return;
    }
    // All lines are collected before any is used. apply() then writes the dialog back to the
    // model, which fills in values such as the default heights, and rebuilds the scene.
    QStringList lines;
    while (!reader.atEnd())
        lines << tess::ReadLineAnyEol(reader);
    loadSetupLines(lines, path);
    apply();
}

// Reports its own failures, so callers need only the result and show no message of their own.
bool SetupController::writeSetup(const QString &path)
{
    // The setup names its KLD file on one line: a line end in the name would cut it there.
    const QString kldName = NameOfSystemPath(kldPath_);
    if (kldName.contains(QLatin1Char('\r')) || kldName.contains(QLatin1Char('\n'))) {
        prompter_.message(QStringLiteral("The KLD file name %1 holds a line end, which the setup file %2 cannot keep.")
                              .arg(kldName, path),
                          Title, tess::MsgIcon::Warning);
        return false;
    }
    QString why;
    if (tess::SaveWholeFile(path, tess::joinLinesCrLf(setupText()), &why))
        return true;
    prompter_.message(QStringLiteral("Cannot write the setup file ") + path + QStringLiteral(": ") + why,
                      Title, tess::MsgIcon::Warning);
    return false;
}

void SetupController::save()
{
    apply();
    // Proposing the KLD file itself would let OK overwrite the design with the setup.
    QString path = prompter_.saveFile(QStringLiteral("Save Zeph file"), setupPathFor(kldPath_),
                                      QStringLiteral("zeph files (*.zeph);;all files (*)"));
    if (path.isEmpty())
        return;
    // A name with any suffix is kept as typed: wires becomes wires.zeph, while wires.txt stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".zeph");
    writeSetup(path);
}

// Gives the first of two candidates that is a readable file, or an empty string when neither is.
QString SetupController::handedOverKld() const
{
    const auto readable = [](const QString &path) {
        const QFileInfo f(path);
        return f.isFile() && f.isReadable();
    };
    if (readable(kldPath_))
        return kldPath_;
    // The setup names its KLD file by name alone, beside the setup: the file shown, where it has
    // that name, is handed over in its stead.
    if (!viewedKld.isEmpty() && NameOfSystemPath(viewedKld) == NameOfSystemPath(kldPath_) && readable(viewedKld))
        return viewedKld;
    return {};
}

// Each step guards the next: values applied, design found, setup written, program started. A
// failure at one of them stops the rest, so the program is not started on a setup that could not
// be written.
void SetupController::startEstimator()
{
    apply();
    if (kldPath_.isEmpty())
        return;
    // A setup naming a KLD file that is not there (one loaded from another folder names the
    // file beside it) would leave the estimator nothing to read: said here, and nothing written
    // or started.
    const QString kld = handedOverKld();
    if (kld.isEmpty()) {
        prompter_.message(QStringLiteral("The KLD file %1 that the setup names was not found or could not be read, "
                                         "so the estimator would have no design to read. Zeph was not started.")
                              .arg(kldPath_),
                          Title, tess::MsgIcon::Warning);
        return;
    }
    // The setup names its KLD file without a folder, so the estimator looks for it beside the
    // setup file: the setup goes beside the KLD file.
    const QString path = setupPathFor(kld);
    // The text names kldPath_, not kld. The two agree because handedOverKld returns either that
    // path or a file with the same name.
    if (!writeSetup(path))
        return;
    if (!startProgram)
        return;
    // An estimator that cannot be started (gone since the dialog opened, a folder, not a
    // program) is said so; the setup file stays written.
    QString why;
    if (!startProgram(zephProgram, {path}, &why))
        prompter_.message(tess::NotStartedMessage(QStringLiteral("Zeph"), zephProgram, why), Title,
                          tess::MsgIcon::Warning);
}

} // namespace vantrel
