/*
 * Keeps the state behind the estimator's window and carries out what its controls ask for. A setup
 * file is read into option choices, box texts and values; UpdateVals then derives the values again
 * from the choices and boxes, and ends in UpdatePic, which renews the picture, the setup text, the
 * enabled controls and the status. The design read from the KLD file is shared by all of these,
 * since the default choices take its die height. A run reads that design again if its file
 * changed, updates the values, computes the wires and writes the report.
 */
#include "estimator/ZephController.h"

#include "core/FileSetReading.h"
#include "core/LineReader.h"
#include "core/ProgramFolder.h"
#include "estimator/Electrical.h"
#include "estimator/EstimatorKld.h"
#include "estimator/EstimatorNumbers.h"
#include "estimator/Report.h"
#include "estimator/SetupText.h"
#include "estimator/WireDistance.h"
#include "estimator/WirePaths.h"
#include "viewer/ViewerText.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

#include <sys/stat.h>

namespace zeph {

using vantrel::TextToNumber;

namespace {

const QString Title = QStringLiteral("Zeph Estimator");

// The frame of each LH option: options of one frame exclude each other.
constexpr int LHFrame[11] = {2, 2, 6, 6, 9, 9, 9, 8, 8, 7, 7};

} // namespace

ZephController::ZephController(tess::Prompter &prompter) : prompter_(prompter) { setInitialStates(); }

// Sets only which controls are enabled, not their values. UpdatePic works most of these flags out
// again from the design and the choices.
void ZephController::setInitialStates()
{
    F.fill(true);
    MEnabled.fill(true);
    WDEnabled.fill(true);
    FQEnabled.fill(true);
    LHEnabled.fill(true);
    WDcEnabled = false;
    LHcEnabled.fill(false);
    LEcEnabled.fill(false);
    CMDEnabled.fill(true);
}

// Keeps at most one option chosen in each frame: index 5 sets option 5 and clears 4 and 6, which
// share frame 9, and leaves the other frames alone. An index outside 0 to 10 changes nothing.
void ZephController::selectLH(int index)
{
    if (index < 0 || index > 10)
        return;
    for (int i = 0; i < 11; ++i)
        if (LHFrame[i] == LHFrame[index])
            LH[size_t(i)] = i == index;
}

// True means only that the setup file exists; whether its KLD file could be read is held in
// designRead. On false the setup path is empty.
bool ZephController::startUp(const QStringList &arguments)
{
    // The default setup beside the program, used when no argument names another.
    SetupPath = tess::programFolder() + QStringLiteral("/AAAc.zeph");
    if (!arguments.isEmpty()) {
        QString arg = arguments.first();
        // The shell has already taken the quotes off; a quoted argument passed through as is loses them here.
        if (arg.size() >= 2 && arg.startsWith(QLatin1Char('"')) && arg.endsWith(QLatin1Char('"')))
            arg = arg.mid(1, arg.size() - 2);
        SetupPath = arg;
    }
    if (SetupPath.isEmpty() || !vantrel::FileExists(SetupPath)) {
        SetupPath.clear();
        return false;
    }
    // Reading comes first, because UpdateVals works from the choices and boxes that the file
    // fills.
    ReadLCR();
    UpdateVals();
    // Set here as well as in ReadEstimatorKLD, which reaches its own caption only when the design
    // was read.
    Caption = captionFor(SetupPath);
    L0 = vantrel::PathOnly(SetupPath);
    return true;
}

// A file that cannot be opened leaves the earlier values, choices and faults as they were.
void ZephController::ReadLCR()
{
    if (SetupPath.isEmpty())
        return;
    tess::LineReader reader;
    if (!reader.open(SetupPath))
        return;
    readSetupLines(reader);
}

// Reads a setup from memory; SetupPath still serves to find the KLD file and to name the setup in
// faults.
void ZephController::ReadLCRText(const QByteArray &data)
{
    tess::LineReader reader(data);
    readSetupLines(reader);
}

// Takes the lines in file order and ignores those with an unknown key. A key must stand at the
// very start of its line, in upper or lower case. Keys that are absent leave their values and
// choices untouched.
void ZephController::readSetupLines(tess::LineReader &reader)
{
    auto matches = [](const QString &line, const char *key) {
        const QString k = QString::fromLatin1(key);
        return line.left(k.size()).toUpper() == k;
    };
    // All lines are gathered before any is used, so that the last KLDFILE line is known when the
    // first one is met.
    QStringList lines;
    while (!reader.atEnd())
        lines << tess::ReadLineAnyEol(reader);
    SetupFaults.clear();
    // The KLD file is read at the key's last copy only: a setup repeating the key thousands of
    // times reads the file once.
    qsizetype lastKld = -1;
    for (qsizetype i = lines.size() - 1; i >= 0 && lastKld < 0; --i)
        if (matches(lines[i], "KLDFILE="))
            lastKld = i;
    // Order matters here: the heights and extensions below are compared with design.CompZ, so they
    // see the new design only when they follow the KLDFILE line that is read. The setup text is
    // written with that line first.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        auto valueAfter = [&](const char *key) { return line.mid(qsizetype(qstrlen(key))); };
        // The number of a key's value; a value that holds none is named, and its box is given
        // the text as it stands, where the window says it again until it is mended.
        auto number = [&](const char *key, float &v) {
            const QString text = valueAfter(key);
            const NumberText kind = numberTextOf(text);
            if (kind == NumberText::Number) {
                v = TextToNumber(text);
                return true;
            }
            SetupFaults << QStringLiteral("The setup file %1 gives %2 in line %3: %4.")
                               .arg(SetupPath, line.left(qsizetype(qstrlen(key)) - 1))
                               .arg(i + 1)
                               .arg(notANumber(text, kind));
            return false;
        };
        if (matches(line, "KLDFILE=")) {
            if (i == lastKld) {
                // A name is beside the setup; an absolute path is taken as it stands.
                const QString kld = valueAfter("KLDFILE=");
                KLDPath = kld.startsWith(QLatin1Char('/')) ? kld : vantrel::FolderOfSystemPath(SetupPath) + kld;
                // Besides the design, this also sets the wire distance from the pads.
                ReadEstimatorKLD();
            }
        } else if (matches(line, "MATERIAL=")) {
            // The last two characters are the material, so Material=Au gives Au. A text that is
            // none of the three leaves M alone, and UpdateVals then takes the material from M.
            vals.Material = line.right(2);
            const QString m = vals.Material.toUpper();
            if (m == QLatin1String("AU"))
                M = 0;
            else if (m == QLatin1String("AL"))
                M = 1;
            else if (m == QLatin1String("CU"))
                M = 2;
        } else if (matches(line, "WIREDIAMETER=")) {
            // The text goes to the box and Custom is assumed until the number equals a preset:
            // 1.25 selects choice 4, while 1.1 stays under choice 6.
            WDc = valueAfter("WIREDIAMETER=");
            WD = 6;
            if (number("WIREDIAMETER=", vals.WireDiameter)) {
                const float presets[6] = {0.5f, 0.7f, 0.8f, 1.0f, 1.25f, 1.5f};
                for (int k = 0; k < 6; ++k)
                    if (vals.WireDiameter == presets[k])
                        WD = k;
            }
        } else if (matches(line, "FREQUENCY=")) {
            float f = 0;
            if (!number("FREQUENCY=", f)) {
                FQc = valueAfter("FREQUENCY=");
            } else {
                vals.Frequency = f;
                // The value is split into a number and a unit choice that UpdateVals multiplies
                // together again. 2500000 is below 1000000000, so FQ becomes 1 and the box gets
                // 2.5.
                if (f < 1000.0f) {
                    FQ = 3;
                    FQc = generalSingle(f);
                } else if (f < 1000000.0f) {
                    FQ = 0;
                    FQc = generalSingle(f / 1000.0f);
                } else if (f < 1000000000.0f) {
                    FQ = 1;
                    FQc = generalDouble(double(f) / 1000000.0);
                } else {
                    FQ = 2;
                    FQc = generalDouble(double(f) / 1000000000.0);
                }
            }
        } else if (matches(line, "BASELOOPHEIGHT=")) {
            float v = 0;
            if (!number("BASELOOPHEIGHT=", v)) {
                // Custom is selected along with the faulty text, so that UpdateVals reads this box
                // and reports the fault; the default choice would pass over it.
                LHc[0] = valueAfter("BASELOOPHEIGHT=");
                selectLH(1);
                continue;
            }
            vals.BaseLoopHeight = v;
            LHc[0] = format000(v);
            // The file stores only the number, so the choice is inferred: a height equal to the
            // die's selects the default, any other selects Custom.
            selectLH(v == design.CompZ ? 0 : 1);
        } else if (matches(line, "BASEEXTENSION=")) {
            float v = 0;
            if (!number("BASEEXTENSION=", v)) {
                LEc[0] = valueAfter("BASEEXTENSION=");
                selectLH(3);
                continue;
            }
            vals.BaseExtension = v;
            LEc[0] = format000(v);
            selectLH(v == design.CompZ ? 2 : 3);
        } else if (matches(line, "STACKLOOPHEIGHT=")) {
            // "Default to Die Height" takes the base die's height, so only a value equal to it
            // may select that choice; any other value stays as read, under "Custom".
            float v = 0;
            if (!number("STACKLOOPHEIGHT=", v)) {
                LHc[1] = valueAfter("STACKLOOPHEIGHT=");
                selectLH(8);
                continue;
            }
            vals.StackLoopHeight = v;
            LHc[1] = format000(v);
            selectLH(v == design.CompZ ? 7 : 8);
        } else if (matches(line, "STACKEXTENSION=")) {
            float v = 0;
            if (!number("STACKEXTENSION=", v)) {
                LEc[1] = valueAfter("STACKEXTENSION=");
                selectLH(6);
                continue;
            }
            vals.StackExtension = v;
            LEc[1] = format000(v);
            if (v == design.CompZ) {
                // The die height is tested before the mark -1, and whatever is left counts as a
                // custom extension.
                selectLH(4);
            } else if (v == -1.0f) {
                selectLH(5);
                // The mark is no length to show, so the box gets the stacked die's height while
                // vals keeps -1.
                LEc[1] = format000(design.SDCompZ);
            } else {
                selectLH(6);
            }
        } else if (matches(line, "STICHEXTENSION=")) {
            float v = 0;
            if (!number("STICHEXTENSION=", v)) {
                LEc[2] = valueAfter("STICHEXTENSION=");
                selectLH(10);
                continue;
            }
            vals.StichExtension = v;
            LEc[2] = format000(v);
            selectLH(v == design.CompZ ? 9 : 10);
        }
    }
}

// Identifies the state of a KLD file, so that an unchanged one need not be read again. Device and
// inode tell a file that was replaced under the same name, and the metadata time tells a rewrite
// whose size and modification time were kept. There is no stamp for an empty path or for anything
// but a regular file.
std::optional<ZephController::KldStamp> ZephController::kldStamp(const QString &path)
{
    const QFileInfo info(path);
    struct stat st;
    if (path.isEmpty() || !info.isFile() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return KldStamp{info.absoluteFilePath(), quint64(st.st_dev), quint64(st.st_ino), info.size(),
                    info.lastModified(), info.metadataChangeTime()};
}

bool ZephController::ReadEstimatorKLD()
{
    // The wires belong to the design of an earlier run, so they go before anything can fail.
    WirePaths.clear();
    // A set of files cut short or being put in place there is never read half in place.
    kldRefused = !tess::ReadyToRead(prompter_, {KLDPath});
    // The stamp is dropped with the design, so the next call cannot take the old tables as
    // current.
    if (kldRefused) {
        designRead = false;
        kldRead_.reset();
        return false;
    }
    // Taken before the read: a file changed while it is being read then differs from this stamp at
    // the next call and is read again.
    const std::optional<KldStamp> stamp = kldStamp(KLDPath);
    if (!designRead || !stamp || stamp != kldRead_) {
        // Cleared first, so that a failed read leaves no stamp behind.
        kldRead_.reset();
        const QDateTime readAt = QDateTime::currentDateTimeUtc();
        designRead = readEstimatorKld(KLDPath, design);
        if (!designRead)
            return false;
        // A file written just before the read may be written again within the same tick of
        // the file system's clock, with the same size and times: trust the stamp only for a
        // file that was already settled when it was read.
        if (stamp->modified.isValid() && stamp->modified.toUTC().addSecs(kSettledSeconds) < readAt)
            kldRead_ = stamp;
    }
    // Runs even when the design was kept, so each successful call puts the estimate, where there
    // is one, back into the distance box.
    EstimateWireDistance();
    Caption = captionFor(SetupPath);
    L0 = vantrel::PathOnly(SetupPath);
    return true;
}

// Tells the person what the last load could not take: the setup's faults first, then either the
// faults inside a design that was read or the failure to read it. A setup that names no KLD file
// gets no message about one.
void ZephController::reportUnreadDesign()
{
    if (SetupPath.isEmpty())
        return;
    if (!SetupFaults.isEmpty())
        prompter_.message(SetupFaults.join(QLatin1Char('\n')), Title, tess::MsgIcon::Warning);
    if (KLDPath.isEmpty())
        return;
    if (designRead) {
        if (!design.NumberFault.isEmpty())
            prompter_.message(designNumberFault(), Title, tess::MsgIcon::Warning);
        if (design.RowsSkipped.skipped > 0)
            prompter_.message(tess::SkippedRowsMessage(design.RowsSkipped, KLDPath), Title, tess::MsgIcon::Warning);
        return;
    }
    prompter_.message(QStringLiteral("The KLD file %1 that the setup %2 names was not found or could not be read.")
                          .arg(KLDPath, SetupPath),
                      Title, tess::MsgIcon::Warning);
}

void ZephController::EstimateWireDistance()
{
    // Sides with fewer than two pads say nothing about the pitch; with no usable side the
    // distance in the box stays.
    if (const auto d = estimateWireDistance(design)) {
        vals.WireDistance = *d;
        WtoW = format000(double(*d));
    }
}

// On a fault the value stays as it was, and the key and text are noted so that UpdatePic can show
// the text in the setup lines.
void ZephController::readBox(const QString &text, const char *field, const char *key, float &value)
{
    const NumberText kind = numberTextOf(text);
    if (kind == NumberText::Number) {
        value = TextToNumber(text);
        return;
    }
    const QString box = QString::fromLatin1(field);
    // Blanks alone count as empty and get their own sentence, since there is no text worth
    // quoting.
    QString said = text.trimmed().isEmpty()
        ? QStringLiteral("The %1 box is empty.").arg(box)
        : QStringLiteral("The %1 box holds %2.").arg(box, notANumber(text, kind));
    boxFaults_.push_back({QString::fromLatin1(key), text, said});
}

// Derives vals from the choices and boxes. Only the box of a chosen Custom option is read, so a
// faulty text under another choice does no harm. It must run after each change to a choice, a box
// or the design.
void ZephController::UpdateVals()
{
    // The list describes this pass alone; without the clearing, a mended box would go on blocking
    // the run.
    boxFaults_.clear();
    if (M >= 0 && M <= 2) {
        const char *names[3] = {"Au", "Al", "Cu"};
        vals.Material = QString::fromLatin1(names[M]);
    }
    const float diameters[6] = {0.5f, 0.7f, 0.8f, 1.0f, 1.25f, 1.5f};
    if (WD >= 0 && WD <= 5)
        vals.WireDiameter = diameters[WD];
    else if (WD == 6)
        readBox(WDc, "Wire Diameter", "WireDiameter", vals.WireDiameter);
    const float compZ = design.CompZ;
    // Each default takes the base die's height afresh, so a newly read design changes these values
    // without a click.
    if (LH[0])
        vals.BaseLoopHeight = compZ;
    else if (LH[1])
        readBox(LHc[0], "Base Loop Height", "BaseLoopHeight", vals.BaseLoopHeight);
    if (LH[2])
        vals.BaseExtension = compZ;
    else if (LH[3])
        readBox(LEc[0], "Base Loop Extension", "BaseExtension", vals.BaseExtension);
    if (LH[4])
        vals.StackExtension = compZ;
    else if (LH[5])
        vals.StackExtension = -1.0f;
    else if (LH[6])
        readBox(LEc[1], "Stacked Loop Extension", "StackExtension", vals.StackExtension);
    if (LH[7])
        vals.StackLoopHeight = compZ;
    else if (LH[8])
        readBox(LHc[1], "Stack Loop Height", "StackLoopHeight", vals.StackLoopHeight);
    if (LH[9])
        vals.StichExtension = compZ;
    else if (LH[10])
        readBox(LEc[2], "Stitch Loop Extension", "StichExtension", vals.StichExtension);
    // Indexed by FQ: thousands, millions, thousands of millions, and plain hertz last. A box of
    // 2.5 with FQ at 1 gives 2500000 hertz.
    const double units[4] = {1000.0, 1000000.0, 1000000000.0, 1.0};
    if (FQ >= 0 && FQ <= 3) {
        float f = 0;
        // readBox returns nothing, so a longer fault list is the sign that the box held no number;
        // the earlier frequency then stays.
        const std::size_t faults = boxFaults_.size();
        readBox(FQc, "Frequency", "Frequency", f);
        if (boxFaults_.size() == faults)
            vals.Frequency = float(double(f) * units[FQ]);
    }
    // The program leaves the distance empty where the design gives no estimate: 0, which a run
    // that needs the distance refuses.
    if (WtoW.trimmed().isEmpty())
        vals.WireDistance = 0;
    else
        readBox(WtoW, "Wire to Wire Distance", "WireDistance", vals.WireDistance);
    // Comes last, because the picture, setup text and status are made from the finished values and
    // faults.
    UpdatePic();
}

// Renews all that the window shows from vals, the choices and the design. It changes none of the
// values.
void ZephController::UpdatePic()
{
    WireProfile &w = Pic;
    const bool stacked = design.hasStackedDie();

    // Step 1: the stitch extension lies on the stacked-die extension until redrawn.
    w.sbw[3] = w.sbw[1];

    // Without a die height there is no scale to draw to, and the division below would be by 0.
    // Everything is greyed, and the setup text is left as it stands.
    if (design.CompZ == 0.0f) {
        w.DieEnabled = {false, false};
        w.DieColor = {GreyedColor, GreyedColor};
        w.SBPColor.fill(GreyedColor);
        w.sbwColor.fill(GreyedColor);
        w.BbwColor.fill(GreyedColor);
        F.fill(false);
        MEnabled.fill(false);
        WDEnabled.fill(false);
        FQEnabled.fill(false);
        LHEnabled.fill(false);
        WDcEnabled = false;
        LHcEnabled.fill(false);
        LEcEnabled.fill(false);
        F[5] = true;
    } else {
        w.DieEnabled = {true, true};
        w.DieColor = {QColor(0, 192, 192), QColor(0, 255, 0)};
        w.SBPColor.fill(Qt::black);
        w.sbwColor.fill(Qt::black);
        w.BbwColor.fill(Qt::black);
        F.fill(true);
        MEnabled.fill(true);
        WDEnabled.fill(true);
        FQEnabled.fill(true);
        LHEnabled.fill(true);
        // A text box is open only while its Custom option is chosen.
        WDcEnabled = WD == 6;
        LHcEnabled[0] = LH[1];
        LEcEnabled[0] = LH[3];
        LHcEnabled[1] = false;
        LEcEnabled[1] = false;
        LEcEnabled[2] = false;
        if (stacked) {
            LHcEnabled[1] = LH[8];
            LEcEnabled[1] = LH[6];
            LEcEnabled[2] = LH[10];
        } else {
            w.DieEnabled[1] = false;
            w.DieColor[1] = GreyedColor;
            w.sbwColor.fill(GreyedColor);
            w.SBPColor[1] = GreyedColor;
            // Options 4 to 10 set the stacked-die and stitch wires, which a design without a
            // stacked die does not have. Their frames 7, 8 and 9 close with them.
            for (int i = 4; i <= 10; ++i)
                LHEnabled[size_t(i)] = false;
            F[7] = F[8] = F[9] = false;
        }

        // Step 4: the profile to scale.
        const double kB = w.Die[0].height() / double(design.CompZ);
        // The base die's drawn height stands for CompZ. With 195 twips for 150 microns the scale
        // is 1.3, so a loop of 100 microns rises 130 twips, from 1200 to 1070, as y grows
        // downwards.
        const double h = double(vals.BaseLoopHeight);
        const double top = w.Bbw[0].y1() - h * kB;
        w.Bbw[0].setP2(QPointF(w.Bbw[0].x2(), top));
        w.Bbw[1].setLine(w.Bbw[1].x1(), top, w.Bbw[1].x2(), top);
        w.Bbw[2].setP1(QPointF(w.Bbw[2].x1(), top));
        const double e = double(vals.BaseExtension);
        // The flat part ends one extension to the right of its start, and the falling part must
        // begin at that same point to keep the wire unbroken.
        w.Bbw[1].setP2(QPointF(w.Bbw[1].x1() + e * kB, top));
        w.Bbw[2].setP1(QPointF(w.Bbw[1].x2(), top));
        // F[8] is still true here only for a design with a stacked die; the second test keeps the
        // scale from dividing by 0.
        if (F[8] && design.SDCompZ != 0.0f) {
            // The stacked die has its own scale, so equal lengths on the two dies may be drawn
            // unequal.
            const double kS = w.Die[1].height() / double(design.SDCompZ);
            const double hs = double(vals.StackLoopHeight);
            const double stop = w.sbw[0].y1() - hs * kS;
            w.sbw[0].setP2(QPointF(w.sbw[0].x2(), stop));
            w.sbw[1].setLine(w.sbw[1].x1(), stop, w.sbw[1].x2(), stop);
            w.sbw[2].setP1(QPointF(w.sbw[2].x1(), stop));
            w.sbw[3].setLine(w.sbw[3].x1(), stop, w.sbw[3].x2(), stop);
            w.sbw[4].setP1(QPointF(w.sbw[4].x1(), stop));
            double ex;
            // To the edge of the base die means its right side in the picture: 60 + 1395 = 1455
            // twips.
            if (LH[5])
                ex = w.Die[0].left() + w.Die[0].width();
            else
                ex = w.sbw[1].x1() + double(vals.StackExtension) * kS;
            w.sbw[1].setP2(QPointF(ex, stop));
            w.sbw[2].setP1(QPointF(ex, stop));
            const double se = double(vals.StichExtension);
            const double sx = w.sbw[1].x1() + se * kS;
            // The stitch wire shares the start and height of the stacked-die wire but turns down
            // after its own extension.
            w.sbw[3].setP2(QPointF(sx, stop));
            w.sbw[4].setP1(QPointF(sx, stop));
        }

        // A box that holds no number gives its key its text as it stands, not a number it
        // does not hold.
        QStringList lines = setupTextLines(KLDPath, vals, stacked);
        // Faults are matched to lines by key. A fault whose key has no line, such as a stacked-die
        // key without a stacked die, changes nothing.
        for (const BoxFault &f : boxFaults_)
            for (QString &line : lines)
                if (line.startsWith(f.key + QLatin1Char('=')))
                    line = f.key + QLatin1Char('=') + f.text;
        Vu = tess::joinLinesCrLfText(lines);
    }

    const QString blocker = processBlocker();
    // The button follows the real blocker, while the status may name a deeper cause for it.
    CMDEnabled[2] = blocker.isEmpty();
    Status = shownBlocker(blocker);
    CMDEnabled[4] = !SetupPath.isEmpty();
}

QString ZephController::designNumberFault() const
{
    return QStringLiteral("The KLD file %1 gives %2.").arg(KLDPath, design.NumberFault);
}

// Chooses only the wording. An empty blocker stays empty, so no cause is shown while a run is
// possible.
QString ZephController::shownBlocker(const QString &blocker) const
{
    if (blocker.isEmpty() || KLDPath.isEmpty())
        return blocker;
    // Without a design the die's height is 0, and so are the loop heights that take it, and the
    // boxes are greyed: the design is the cause.
    if (!designRead)
        return QStringLiteral("The KLD file %1 was not found or could not be read.").arg(KLDPath);
    if (!design.NumberFault.isEmpty())
        return designNumberFault();
    return blocker;
}

// Gives the first reason against a run, or an empty text when there is none. Faulty boxes come
// first, because their values are left over from before and testing them would mislead.
QString ZephController::processBlocker() const
{
    if (const QString fault = numberFault(); !fault.isEmpty())
        return fault;
    if (KLDPath.isEmpty())
        return QStringLiteral("The setup names no KLD file.");
    // Written as a negated comparison so that a NaN, which fails every comparison, is refused too.
    if (!(vals.WireDiameter > 0.0f))
        return QStringLiteral("The wire diameter is 0 or less.");
    if (!(vals.BaseLoopHeight > 0.0f))
        return QStringLiteral("The base loop height is 0 or less.");
    if (!(vals.StackLoopHeight > 0.0f))
        return QStringLiteral("The stack loop height is 0 or less.");
    // A frequency of 0 is a DC run.
    if (!(vals.Frequency >= 0.0f))
        return QStringLiteral("The frequency is below 0.");
    // Infinity passes the test above. It can arise from the unit: 1e30 in the box times 1e9 is
    // past a single's range.
    if (!std::isfinite(vals.Frequency))
        return QStringLiteral("The frequency is too large.");
    return {};
}

void ZephController::M_Click(int index)
{
    if (index >= 0 && index <= 2)
        M = index;
    UpdateVals();
}

// Does not update the values itself; WD_MouseUp does that once the button is released.
void ZephController::WD_Click(int index)
{
    if (index >= 0 && index <= 6)
        WD = index;
    WDcEnabled = index == 6;
}

void ZephController::WD_MouseUp(int) { UpdateVals(); }

void ZephController::FQ_Click(int index)
{
    if (index >= 0 && index <= 3)
        FQ = index;
    UpdateVals();
}

void ZephController::LH_Click(int index)
{
    // The choice is switched first, since UpdateVals at the end reads the choices to decide which
    // boxes count.
    selectLH(index);
    switch (index) {
    case 0:
    case 1: LHcEnabled[0] = index == 1; break;
    case 2:
    case 3: LEcEnabled[0] = index == 3; break;
    case 4:
    case 5:
    case 6: LEcEnabled[1] = index == 6; break;
    case 7:
    case 8: LHcEnabled[1] = index == 8; break;
    case 9:
    case 10: LEcEnabled[2] = index == 10; break;
    default: break;
    }
    UpdateVals();
}

void ZephController::WDc_Change(const QString &text)
{
    WDc = text;
    UpdateVals();
}

void ZephController::FQc_Change(const QString &text)
{
    FQc = text;
    UpdateVals();
}

// Box 0 is the base loop height and box 1 the stack loop height. Other indexes are ignored, which
// keeps the access inside the array.
void ZephController::LHc_Change(int index, const QString &text)
{
    if (index < 0 || index > 1)
        return;
    LHc[size_t(index)] = text;
    UpdateVals();
}

// The boxes are the base, stacked and stitch extensions, in that order.
void ZephController::LEc_Change(int index, const QString &text)
{
    if (index < 0 || index > 2)
        return;
    LEc[size_t(index)] = text;
    UpdateVals();
}

void ZephController::CMD_Click(int index)
{
    switch (index) {
    case 0: load(); break;
    case 1:
        // The callback may be unset, and calling an empty one would throw.
        if (closeRequested)
            closeRequested();
        break;
    case 2: processDataClick(); break;
    case 3: reset(); break;
    case 4: save(); break;
    default: break;
    }
}

void ZephController::load()
{
    Vu.clear();
    const QString name = prompter_.openFile(QStringLiteral("Load Zeph Setup File"), QStringLiteral("*.zeph"),
                                            QStringLiteral("Zeph Files (*.zeph);;All Files (*)"));
    if (name.isEmpty())
        return;
    SetupPath = name;
    if (!QFileInfo(SetupPath).isFile())
        return;
    ReadLCR();
    UpdateVals();
    // Messages wait until the values and picture are renewed, so the window already shows the new
    // state behind them.
    reportUnreadDesign();
}

// Returns the choices to their defaults but keeps the loaded design and the setup path.
void ZephController::reset()
{
    M = 0;
    WDc = QStringLiteral("1");
    WD = 3;
    // These are the first options of the five frames, and each takes the die height.
    for (int i : {0, 2, 4, 7, 9})
        selectLH(i);
    // With FQ at 1 this is one million hertz.
    FQc = QStringLiteral("1.000");
    FQ = 1;
    // The default choices do not read these boxes; the texts are what the person finds on
    // switching to Custom.
    LHc[0] = format000(design.CompZ);
    LHc[1] = format000(design.CompZ);
    LEc[0] = format000(design.CompZ);
    LEc[1] = format000(design.SDCompZ);
    LEc[2] = format000(design.SDCompZ);
    // Must come before UpdateVals, which takes the distance from the box that this fills.
    EstimateWireDistance();
    UpdateVals();
}

void ZephController::save()
{
    // After a run the view holds the report. For a design with a die height this puts the setup
    // text back into Vu, which is what gets written below.
    UpdateVals();
    // The setup text holds what the boxes hold: a box without a number would store a setup
    // that cannot be read back.
    if (const QString fault = numberFault(); !fault.isEmpty()) {
        prompter_.message(fault + QStringLiteral(" The setup was not saved."), Title, tess::MsgIcon::Warning);
        return;
    }
    QString name = prompter_.saveFile(QStringLiteral("Save Zeph File"), SetupPath,
                                      QStringLiteral("zeph files (*.zeph);;all files (*)"));
    if (name.isEmpty())
        return;
    // A name typed without a suffix gets the usual one: run1 becomes run1.zeph, while run1.txt
    // stays.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".zeph");
    QString error;
    if (!writeTextFile(name, tess::EncodeText(Vu), &error)) {
        prompter_.message(QStringLiteral("The setup file %1 could not be written: %2").arg(name, error), Title,
                          tess::MsgIcon::Warning);
        return;
    }
    // The setup is the file just written: the caption names it, and the next report is made
    // beside it and names it.
    if (name != SetupPath) {
        SetupPath = name;
        Caption = captionFor(SetupPath);
        L0 = vantrel::PathOnly(SetupPath);
    }
}

void ZephController::processDataClick()
{
    QString fault;
    if (!processData(&fault))
        prompter_.message(QStringLiteral("The run stopped: %1").arg(fault), Title, tess::MsgIcon::Warning);
}

// Runs the whole calculation and writes the report. It returns false at the first obstacle, with
// the cause in faultText if one was given. The checks go from the file to the values to the
// results, and the report is written last, so a run that fails earlier leaves an existing report
// alone.
bool ZephController::processData(QString *faultText)
{
    auto fail = [&](const QString &text) {
        if (faultText)
            *faultText = text;
        return false;
    };
    if (KLDPath.isEmpty())
        return fail(QStringLiteral("The setup names no KLD file."));
    // Precedes UpdateVals, because the default heights and the distance come from the design just
    // read.
    if (!ReadEstimatorKLD())
        return fail(QStringLiteral("The KLD file %1 was not found or could not be read.").arg(KLDPath));
    if (!design.NumberFault.isEmpty())
        return fail(designNumberFault());
    if (!design.HeightLineRead)
        return fail(QStringLiteral("The KLD file %1 has no CompZ line, so none of its pads were read.").arg(KLDPath));
    UpdateVals();
    // Asked again although the button is disabled while blocked: the design may have changed since
    // the last update.
    const QString blocker = processBlocker();
    if (!blocker.isEmpty())
        return fail(blocker);
    if (SetupPath.isEmpty())
        return fail(QStringLiteral("No setup file is loaded, so the report has no name."));
    try {
        // The paths must exist before resistance and inductance, which fill in the same wires. A
        // wire that cannot be formed throws and ends the run for all of them.
        WirePaths = buildWirePaths(design, vals, PointLimit);
        calcResistance(WirePaths, vals);
        calcInductance(WirePaths, vals, design);
    } catch (const RunFault &f) {
        return fail(f.text());
    }
    // Rows that could not be read made no pad and no wire: said, and a file that leaves no wire
    // to report is not reported on at all.
    if (design.RowsSkipped.skipped > 0) {
        // Skipped rows alone do not stop a run: with wires left, the person is warned and the
        // report still follows.
        const QString skipped = tess::SkippedRowsMessage(design.RowsSkipped, KLDPath);
        if (WirePaths.empty())
            return fail(QStringLiteral("The KLD file %1 holds no wire that can be read.\n").arg(KLDPath) + skipped);
        prompter_.message(skipped, Title, tess::MsgIcon::Warning);
    }
    // One infinite or NaN result refuses the whole report, and the fault names the first wire that
    // has one.
    for (const WirePath &w : WirePaths) {
        for (float v : {w.Length, w.Resistance, w.InductanceDC, w.InductanceAC, w.InductanceSelf, w.InductanceMutual})
            if (!std::isfinite(v))
                return fail(QStringLiteral("Wire %1: a result is not a finite number.").arg(w.Label));
    }
    const QStringList lines =
        reportLines(SetupPath, vals, design.hasStackedDie(), !design.EstStitches.empty(), WirePaths);
    QString error;
    // Joined once, so that the file and the view are made from the same bytes.
    const QByteArray bytes = tess::joinLinesCrLf(lines);
    if (!writeTextFile(reportPath(), bytes, &error))
        return fail(QStringLiteral("The report %1 could not be written: %2").arg(reportPath(), error));
    // The view shows the report as it reads from the file just written: its bytes, decoded.
    Vu = tess::DecodeText(bytes);
    return true;
}

} // namespace zeph
