#pragma once

#include "core/Prompter.h"
#include "viewer/ViewerModel.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace vantrel {

// One line of the loop preview, in twips of the sketch (x right, y down).
struct PreviewLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const PreviewLine &) const = default;
};

// The side-view sketch of the loop settings: the two dies as labels, the wire lines.
struct LoopPreview {
    static constexpr int BaseLeft = 60, BaseTop = 1200, BaseWidth = 1395, BaseHeight = 195;
    static constexpr int StackLeft = 60, StackTop = 1020, StackWidth = 975, StackHeight = 195;

    std::array<PreviewLine, 3> Bbw{{{1260, 1200, 1260, 1020}, {1260, 1020, 1440, 1020}, {1440, 1020, 2820, 1320}}};
    std::array<PreviewLine, 5> sbw{{{840, 1020, 840, 840},
                                    {840, 840, 1020, 840},
                                    {1020, 840, 4140, 1320},
                                    {840, 720, 1020, 720},
                                    {1020, 840, 1260, 1200}}};
    std::array<PreviewLine, 2> SBP{{{2580, 1320, 3120, 1320}, {3840, 1320, 4380, 1320}}};
    bool stackedEnabled = true; // the stacked die's label and lines in colour, not grey
};

// The bond-wire setup dialog without its widgets: the values of its controls, its handlers,
// the setup text, the setup file and the start of the estimator.
class SetupController {
public:
    enum Box { FQcBox, WDcBox, LHc0, LHc1, LEc0, LEc1, LEc2 };

    SetupController(ViewModel &model, QString &kldPath, tess::Prompter &prompter);

    // --- controls ---
    int M = 0;   // Au, Al, Cu; -1 none
    int WD = 3;  // 0.5, 0.7, 0.8, 1.0, 1.25, 1.5, Custom
    QString WDc = QStringLiteral("1");
    bool WDcEnabled = false;
    int FQ = 1;  // 0 Khz, 1 Mhz, 2 Ghz, 3 hz; -1 none
    QString FQc = QStringLiteral("1");
    // The loop options, by frame: base height 0/1, base extension 2/3, stacked extension
    // 4/5/6, stack height 7/8, stitch extension 9/10.
    std::array<bool, 11> LH{true, false, true, false, true, false, false, true, false, true, false};
    std::array<QString, 2> LHc;
    std::array<QString, 3> LEc;
    std::array<bool, 2> LHcEnabled{};
    std::array<bool, 3> LEcEnabled{};
    bool stackedFramesEnabled = true;
    bool zephEnabled = false;
    QString TD;  // the text of the focused box when it got the focus
    QString Vu;  // the setup text, CR-LF line ends
    LoopPreview Pic;

    // Asked for by Apply (the scene shows the new wires) and by OK and Cancel (the dialog closes).
    std::function<void()> rebuildScene;
    std::function<void()> closeRequested;
    // Starts a program with an argument list; false with a reason when it could not start.
    std::function<bool(const QString &program, const QStringList &arguments, QString *errorText)> startProgram;
    // The estimator's program file.
    QString zephProgram;
    // The KLD file the viewer shows (the setup's KLD path may name another, after a Load).
    QString viewedKld;

    // --- handlers ---
    void Form_Load();
    void Form_Activate() { UpdateVals(); }
    void M_Click(int index);
    void WD_Click(int index);
    void FQ_Click(int index);
    void LH_Click(int index);
    void GotFocus(Box box);
    void LostFocus(Box box);
    // Where Enter in a box sends the focus: an LH option index, -1 for the hz option,
    // -2 for FQc, -3 for Apply.
    int EnterTarget(Box box) const;
    void Cmd_Click(int index); // 0 Apply, 1 Cancel, 2 Zeph Estimator, 3 Reset, 4 OK, 5 Load, 6 Save
    void UpdateVals();
    void UpdatePic();

    QString &boxText(Box box);
    // The lines of the setup text for the current values.
    QStringList setupText() const;
    // Reads a setup file's lines into the controls and values, as Load does after its dialog.
    void loadSetupLines(const QStringList &lines, const QString &setupPath);
    // The setup file beside a KLD file: its folder and base name with ".zeph".
    static QString setupPathFor(const QString &kldPath);
    // The KLD file the estimator gets with the setup: the one the setup names, or where that is
    // not there, the one shown when it has the name the setup gives; empty when neither can be
    // read.
    QString handedOverKld() const;
    // The number form of the setup text.
    static QString numberText(float value);

private:
    void showFrequency(float f);
    void selectLH(int index);
    void apply();
    void reset();
    void load();
    void save();
    void startEstimator();
    bool writeSetup(const QString &path);
    void updatePreview();
    float boxNumber(const QString &text) const;

    ViewModel &model_;
    QString &kldPath_;
    tess::Prompter &prompter_;
};

} // namespace vantrel
