#pragma once

#include "core/Prompter.h"
#include "estimator/EstimatorTypes.h"
#include "estimator/WirePaths.h"
#include "estimator/WireProfile.h"

#include <QByteArray>
#include <QDateTime>

#include <array>
#include <functional>
#include <optional>

namespace tess {
class LineReader;
}

namespace zeph {

// The estimator's main window without its widgets: the values of its controls, the setup
// values, the design read from the KLD file, the wire paths and the handlers.
class ZephController {
public:
    explicit ZephController(tess::Prompter &prompter);

    // --- program state ---
    SetupValues vals;
    QString KLDPath;
    QString SetupPath;
    EstDesign design;
    bool designRead = false; // the last reading of the KLD file found and read it
    // The last reading of the KLD file was refused: another program was still putting it in
    // place (the person was told what to do).
    bool kldRefused = false;
    std::vector<WirePath> WirePaths;
    // The values of the setup file last read (at the start or by Load) that hold no number,
    // each named by its line; the box it was meant for shows its text.
    QStringList SetupFaults;

    // --- controls ---
    int M = 0;                 // Au, Al, Cu; -1 none
    int WD = 3;                // 0.5, 0.7, 0.8, 1.0, 1.25, 1.5, Custom
    QString WDc = QStringLiteral("1");
    int FQ = 1;                // 0 Khz, 1 Mhz, 2 Ghz, 3 hz; -1 none
    QString FQc = QStringLiteral("1");
    std::array<bool, 11> LH{true, false, true, false, true, false, false, true, false, true, false};
    std::array<QString, 2> LHc;
    std::array<QString, 3> LEc;
    QString WtoW;

    std::array<bool, 10> F{};
    std::array<bool, 3> MEnabled{};
    std::array<bool, 7> WDEnabled{};
    std::array<bool, 4> FQEnabled{};
    std::array<bool, 11> LHEnabled{};
    bool WDcEnabled = false;
    std::array<bool, 2> LHcEnabled{};
    std::array<bool, 3> LEcEnabled{};
    std::array<bool, 5> CMDEnabled{};

    QString Vu;                // the text view: setup text or report, CR-LF line ends
    QString Status;            // why Process Data cannot run, beside it; empty when it can
    QString Caption = QStringLiteral("Zeph Estimator");
    QString L0;                // work path
    WireProfile Pic;

    // Asked for by Cancel; the window closes itself.
    std::function<void()> closeRequested;

    // --- start-up ---
    // Takes the setup path from the arguments (program folder's AAAc.zeph without one) and reads
    // it; false when the file is not there (the window then keeps its initial state).
    bool startUp(const QStringList &arguments);

    // Tells the person what the setup just opened could not give: its values that hold no
    // number, and a KLD file that could not be read (the window then shows no design and
    // Process Data has nothing to work on) or gives a die size that is no number.
    void reportUnreadDesign();

    // --- handlers ---
    void UpdateVals();
    void UpdatePic();
    void ReadLCR();
    // The setup file's lines over its bytes already read (SetupPath still names the file).
    void ReadLCRText(const QByteArray &data);
    bool ReadEstimatorKLD();
    void EstimateWireDistance();
    void M_Click(int index);
    void WD_Click(int index);
    void WD_MouseUp(int index);
    void FQ_Click(int index);
    void LH_Click(int index);
    void WDc_Change(const QString &text);
    void FQc_Change(const QString &text);
    void LHc_Change(int index, const QString &text);
    void LEc_Change(int index, const QString &text);
    void CMD_Click(int index); // 0 Load, 1 Cancel, 2 Process Data, 3 Reset, 4 Save

    // The Process Data sequence. On a fault returns false and sets faultText to its cause;
    // no report is written then.
    bool processData(QString *faultText);
    // The points the wire paths of one run may take in all (a test harness takes fewer).
    size_t PointLimit = DesignPointLimit;
    // What keeps Process Data from running, or an empty text when nothing does.
    QString processBlocker() const;
    // The first box in use whose text holds no number, said; empty when every one holds one.
    QString numberFault() const { return boxFaults_.empty() ? QString() : boxFaults_.front().said; }
    QString reportPath() const { return SetupPath + QStringLiteral(".doc"); }

    // Selects one option of an LH frame, clearing the others of that frame.
    void selectLH(int index);

private:
    // The KLD file as it was when its design was read: a file unchanged since (same place,
    // same file, size and times) is not read again, so that Process Data after a load reads it
    // once. Another file put in its place (a folder swapped, a link switched, files copied with
    // their times) may have the same size and times, but not the same device and inode.
    struct KldStamp {
        QString path;
        quint64 device = 0, inode = 0;
        qint64 size = -1;
        QDateTime modified, changed;
        bool operator==(const KldStamp &) const = default;
    };
    static std::optional<KldStamp> kldStamp(const QString &path);
    // How long before its read a file must have been written last for its stamp to be trusted
    // (file times are as coarse as two seconds on some file systems).
    static constexpr int kSettledSeconds = 2;
    std::optional<KldStamp> kldRead_;

    // A box in use whose text holds no number: its value keeps the last number it held, and
    // the setup text gives its key the box's text.
    struct BoxFault {
        QString key; // of the setup text: "Frequency"
        QString text;
        QString said;
    };
    std::vector<BoxFault> boxFaults_;
    // Reads a box in use into `value`; one that holds no number is noted instead.
    void readBox(const QString &text, const char *field, const char *key, float &value);
    // The reason shown for a Process Data that cannot run: the design's where none was read.
    QString shownBlocker(const QString &blocker) const;
    // The die size of the KLD file that holds no number, said.
    QString designNumberFault() const;

    void readSetupLines(tess::LineReader &reader);
    void setInitialStates();
    void processDataClick();
    void load();
    void reset();
    void save();

    tess::Prompter &prompter_;
};

} // namespace zeph
