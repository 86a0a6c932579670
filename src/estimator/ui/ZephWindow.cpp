/*
 * Shows the estimator form and passes the user's input on to the controller, which holds the
 * values. The constructor creates the controls, connects their signals and then fills them, in
 * that order, since the later steps use the pointers set by the first. Most input runs through
 * act: a handler of the controller is called, then refresh copies the controller's state back into
 * the controls. Filling controls makes some of them emit signals, and refreshing_ keeps those from
 * being taken for input. The wire distance and the large text are stored without a refresh.
 */
#include "estimator/ui/ZephWindow.h"

#include "estimator/ZephController.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zeph {

namespace {

// The form is laid out in twips; 15 twips make a pixel.
int px(int twips) { return (twips + 7) / 15; }
// Lengths off the 15-twip grid round to the nearest pixel: a radio button's width of 700 becomes
// 707 / 15 = 47.
QRect box(int l, int t, int w, int h) { return {px(l), px(t), px(w), px(h)}; }

// A radio button that reports the release of a mouse button, as the wire diameter options need.
class ReleaseRadio : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
    // May stay empty; connectAll sets it for the wire diameter options only.
    std::function<void()> released;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The base class goes first: if this release checks the button, toggled and its handler
        // have finished before released runs. A release on an option that is already checked gives
        // no toggled signal but still arrives here.
        QRadioButton::mouseReleaseEvent(e);
        if (released)
            released();
    }
};

} // namespace

// Keeps a reference, so the controller has to outlive the box.
ProfileBox::ProfileBox(ZephController &c, QWidget *parent) : QWidget(parent), c_(c) {}

void ProfileBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintWireProfile(p, c_.Pic, 1.0 / 15.0);
    p.setPen(QColor(160, 160, 160));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both are
    // cut by one to keep the right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

ZephWindow::ZephWindow(ZephController &controller, QWidget *parent) : QWidget(parent), c_(controller)
{
    build();
    connectAll();
    // The callback holds this window's address and may be called only while the window lives. In
    // ZephApp the window is declared after the controller and so is destroyed before it.
    c_.closeRequested = [this] { close(); };
    refresh();
}

void ZephWindow::build()
{
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // One line more than the form's 7125 twips: the status line under the text view.
    setFixedSize(px(7230), px(7425));
    // The size is set in pixels, like the layout, so the captions do not outgrow their boxes at
    // another screen resolution. Set on the window before the children exist, the font passes down
    // to them.
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
    // Frames as thin boxes with their title on the top line, so controls placed in twips below
    // the title stay inside the box.
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #a0a0a0; border-radius: 2px; margin-top: 6px; } "
                                 "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; "
                                 "left: 6px; top: -1px; padding: 0 2px; } "
                                 "QRadioButton { spacing: 2px; }"));

    auto frame = [this](const char *title, int l, int t, int w, int h) {
        auto *g = new QGroupBox(QString::fromLatin1(title), this);
        g->setGeometry(box(l, t, w, h));
        return g;
    };
    // The position is relative to the parent frame. The parent also decides which options exclude
    // each other, as Qt groups auto-exclusive buttons by parent: one choice per frame.
    auto radio = [](QWidget *parent, const char *text, int l, int t, int w) {
        auto *r = new ReleaseRadio(QString::fromLatin1(text), parent);
        r->setGeometry(box(l, t, w, 240));
        r->setStyleSheet(QStringLiteral("QRadioButton::indicator { width: 11px; height: 11px; }"));
        return r;
    };
    auto edit = [](QWidget *parent, int l, int t, int w) {
        auto *e = new QLineEdit(parent);
        e->setAlignment(Qt::AlignRight);
        e->setGeometry(box(l, t, w, 255));
        return e;
    };

    F[5] = frame("Work Path ", 60, 0, 7095, 555);
    L0 = new QLabel(F[5]);
    L0->setGeometry(box(120, 240, 6855, 255));

    F[0] = frame("Material ", 60, 600, 2295, 495);
    M[0] = radio(F[0], "Au", 120, 210, 600);
    M[1] = radio(F[0], "Al", 840, 210, 600);
    M[2] = radio(F[0], "Cu", 1560, 210, 600);

    F[1] = frame("Wire Diameter Mils ", 60, 1140, 2295, 1215);
    const char *wd[6] = {"0.5", "0.7", "0.8", "1.0", "1.25", "1.5"};
    // Three options to a row: i = 4 lands in column 1, row 1, at left 120 + 720 = 840 and top 240
    // + 300 = 540.
    for (int i = 0; i < 6; ++i)
        WD[size_t(i)] = radio(F[1], wd[i], 120 + (i % 3) * 720, 240 + (i / 3) * 300, 700);
    WD[6] = radio(F[1], "Custom", 120, 840, 900);
    WDc = edit(F[1], 1080, 840, 1080);

    F[3] = frame("Frequency ", 60, 2400, 4695, 675);
    FQc = edit(F[3], 120, 270, 1200);
    // The index, not the place on the form, is what FQ_Click receives: hz stands first but is
    // number 3.
    FQ[3] = radio(F[3], "hz", 1440, 270, 700);
    FQ[0] = radio(F[3], "Khz", 2190, 270, 780);
    FQ[1] = radio(F[3], "Mhz", 3000, 270, 780);
    FQ[2] = radio(F[3], "Ghz", 3810, 270, 780);

    // Builds a frame with one option per row, 270 twips apart. The options are indexes into LH and
    // need as many captions, since both lists advance together. A row captioned "Custom" gets a
    // narrower button and an edit box beside it, stored through text. For frame 9 the rows start
    // at 240, 510 and 780, and the box at 780 becomes LEc[1]. Without such a caption the member
    // would stay null, and refresh uses it unchecked.
    auto loopFrame = [&](int frameIndex, const char *title, int l, int t, int h, std::initializer_list<int> options,
                         std::initializer_list<const char *> captions, QLineEdit *&text) {
        F[size_t(frameIndex)] = frame(title, l, t, 2295, h);
        int row = 0;
        auto caption = captions.begin();
        for (int idx : options) {
            const bool custom = QString::fromLatin1(*caption) == QLatin1String("Custom");
            LH[size_t(idx)] = radio(F[size_t(frameIndex)], *caption, 120, 240 + row * 270, custom ? 900 : 2160);
            if (custom)
                text = edit(F[size_t(frameIndex)], 1080, 240 + row * 270, 1080);
            ++row;
            ++caption;
        }
    };
    loopFrame(2, "Base Loop Height ", 2460, 600, 855, {0, 1}, {"Default to Die Height", "Custom"}, LHc[0]);
    loopFrame(6, "Base Loop Extension ", 2460, 1500, 855, {2, 3}, {"Default to Die Height", "Custom"}, LEc[0]);
    loopFrame(8, "Stack Loop Height ", 4860, 600, 855, {7, 8}, {"Default to Die Height", "Custom"}, LHc[1]);
    loopFrame(9, "Stacked Loop Extension ", 4860, 1500, 1155, {4, 5, 6},
              {"Default to Die Height", "Edge of Base Die", "Custom"}, LEc[1]);
    loopFrame(7, "Stitch Loop Extension ", 4860, 2700, 855, {9, 10}, {"Default to Die Height", "Custom"}, LEc[2]);

    Frame1 = new QGroupBox(QStringLiteral("Wire to Wire "), this);
    Frame1->setGeometry(box(4860, 3600, 2295, 555));
    auto *distance = new QLabel(QStringLiteral("Distance"), Frame1);
    distance->setGeometry(box(120, 240, 900, 255));
    WtoW = edit(Frame1, 1080, 240, 1080);

    Pic = new ProfileBox(c_, this);
    Pic->setGeometry(box(60, 3360, 4695, 1515));

    // The list follows the places on the form; index is the number CMD_Click receives.
    const struct {
        int index;
        const char *text;
        int l, t, w;
    } buttons[] = {{2, "Process Data", 4860, 4200, 1515},
                   {1, "Cancel", 6420, 4200, 735},
                   {0, "Load", 4860, 4560, 735},
                   {4, "Save", 5640, 4560, 735},
                   {3, "Reset", 6420, 4560, 735}};
    for (const auto &b : buttons) {
        CMD[size_t(b.index)] = new QPushButton(QString::fromLatin1(b.text), this);
        CMD[size_t(b.index)]->setGeometry(box(b.l, b.t, b.w, 315));
    }

    Vu = new QPlainTextEdit(this);
    Vu->setGeometry(box(60, 4920, 7095, 2115));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Courier New is tried first, then the system's own fixed-width font.
    fixed.setFamilies({QStringLiteral("Courier New"), fixed.family()});
    fixed.setPixelSize(12);
    Vu->setFont(fixed);
    Vu->setLineWrapMode(QPlainTextEdit::NoWrap);

    Status = new QLabel(this);
    Status->setGeometry(box(60, 7095, 7095, 255));
    // Left to itself, a label may take text that looks like markup for rich text; the reason has
    // to appear exactly as written.
    Status->setTextFormat(Qt::PlainText);
    QPalette warning = Status->palette();
    warning.setColor(QPalette::WindowText, QColor(176, 0, 0));
    Status->setPalette(warning);

    // The controls by their form names: several options share a caption.
    setObjectName(QStringLiteral("Main"));
    // Names are prefix plus index, such as WD0 to WD6. The null check is needed for F, whose
    // element 4 is never created.
    auto name = [](auto &controls, const char *prefix) {
        for (size_t i = 0; i < controls.size(); ++i)
            if (controls[i])
                controls[i]->setObjectName(QString::fromLatin1(prefix) + QString::number(i));
    };
    name(M, "M");
    name(WD, "WD");
    name(FQ, "FQ");
    name(LH, "LH");
    name(LHc, "LHc");
    name(LEc, "LEc");
    name(F, "F");
    name(CMD, "CMD");
    WDc->setObjectName(QStringLiteral("WDc"));
    FQc->setObjectName(QStringLiteral("FQc"));
    WtoW->setObjectName(QStringLiteral("WtoW"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    L0->setObjectName(QStringLiteral("L0"));
    Status->setObjectName(QStringLiteral("Status"));
    Vu->setObjectName(QStringLiteral("Vu"));
    Pic->setObjectName(QStringLiteral("Pic"));
}

// Calls arriving while refresh fills the controls are dropped; otherwise a setChecked there would
// call a click handler and start a second refresh inside the first. The handler runs before act
// returns, which is why callers may capture their locals by reference.
template <typename Fn>
void ZephWindow::act(Fn fn)
{
    if (refreshing_)
        return;
    fn();
    refresh();
}

void ZephWindow::connectAll()
{
    // Changing the choice emits toggled twice, once for the button going off and once for the one
    // coming on. Handling only the latter gives one click call per change, from the mouse or the
    // keyboard.
    for (int i = 0; i < 3; ++i)
        connect(M[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                act([&] { c_.M_Click(i); });
        });
    for (int i = 0; i < 7; ++i) {
        // The cast holds because build makes every radio button through its radio helper, which
        // creates a ReleaseRadio.
        auto *r = static_cast<ReleaseRadio *>(WD[size_t(i)]);
        connect(r, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                act([&] { c_.WD_Click(i); });
        });
        // Clicking an unchecked diameter thus calls WD_Click, refreshes, then calls WD_MouseUp and
        // refreshes again; clicking the checked one calls WD_MouseUp alone.
        r->released = [this, i] { act([&] { c_.WD_MouseUp(i); }); };
    }
    for (int i = 0; i < 4; ++i)
        connect(FQ[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                act([&] { c_.FQ_Click(i); });
        });
    for (int i = 0; i < 11; ++i)
        connect(LH[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                act([&] { c_.LH_Click(i); });
        });
    // textEdited reports the user's edits but not setText. It comes with every keystroke, so the
    // handler also sees half-typed numbers such as "1." on the way.
    connect(WDc, &QLineEdit::textEdited, this, [this](const QString &t) { act([&] { c_.WDc_Change(t); }); });
    connect(FQc, &QLineEdit::textEdited, this, [this](const QString &t) { act([&] { c_.FQc_Change(t); }); });
    for (int i = 0; i < 2; ++i)
        connect(LHc[size_t(i)], &QLineEdit::textEdited, this,
                [this, i](const QString &t) { act([&] { c_.LHc_Change(i, t); }); });
    for (int i = 0; i < 3; ++i)
        connect(LEc[size_t(i)], &QLineEdit::textEdited, this,
                [this, i](const QString &t) { act([&] { c_.LEc_Change(i, t); }); });
    // The distance box has no event of its own: the next update reads it.
    connect(WtoW, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!refreshing_)
            c_.WtoW = t;
    });
    // The view separates lines with LF while the controller's text uses CR-LF, so "a", LF, "b" is
    // stored as "a", CR-LF, "b". Unlike textEdited, textChanged also fires when refresh sets the
    // text, hence the check.
    connect(Vu, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_)
            c_.Vu = Vu->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    });
    for (int i = 0; i < 5; ++i)
        connect(CMD[size_t(i)], &QPushButton::clicked, this, [this, i] { act([&] { c_.CMD_Click(i); }); });
}

void ZephWindow::refresh()
{
    // No return may be added between here and the reset at the end: with the flag left set, the
    // handlers would ignore all further input.
    refreshing_ = true;
    setWindowTitle(c_.Caption);
    L0->setText(c_.L0);
    // An auto-exclusive button that is checked cannot be unchecked by setChecked(false). Switching
    // the exclusion off for the moment lets each button take its own state, so an index matching
    // no button clears the whole group.
    auto setRadios = [](auto &buttons, auto checked, auto enabled) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            buttons[i]->setAutoExclusive(false);
            buttons[i]->setChecked(checked(int(i)));
            buttons[i]->setAutoExclusive(true);
            buttons[i]->setEnabled(enabled[i]);
        }
    };
    setRadios(M, [&](int i) { return c_.M == i; }, c_.MEnabled);
    setRadios(WD, [&](int i) { return c_.WD == i; }, c_.WDEnabled);
    setRadios(FQ, [&](int i) { return c_.FQ == i; }, c_.FQEnabled);
    // The eleven options spread over five frames, each with a choice of its own, so LH holds a
    // state per option where the other groups hold one index.
    setRadios(LH, [&](int i) { return c_.LH[size_t(i)]; }, c_.LHEnabled);
    // Setting the text moves the cursor to the end. Equal text is therefore left alone, or typing
    // in the middle of a number would throw the cursor out after each key.
    auto setText = [](QLineEdit *e, const QString &t, bool enabled) {
        if (e->text() != t)
            e->setText(t);
        e->setEnabled(enabled);
    };
    setText(WDc, c_.WDc, c_.WDcEnabled);
    setText(FQc, c_.FQc, c_.F[3]); // a disabled frame takes no input
    for (size_t i = 0; i < 2; ++i)
        setText(LHc[i], c_.LHc[i], c_.LHcEnabled[i]);
    for (size_t i = 0; i < 3; ++i)
        setText(LEc[i], c_.LEc[i], c_.LEcEnabled[i]);
    setText(WtoW, c_.WtoW, true);
    // A frame greys its title; the controls inside keep their own states.
    for (size_t i = 0; i < F.size(); ++i) {
        if (!F[i]) // there is no frame 4
            continue;
        QPalette pal = F[i]->palette();
        pal.setColor(QPalette::WindowText, c_.F[i] ? palette().color(QPalette::WindowText) : QColor(160, 160, 160));
        F[i]->setPalette(pal);
    }
    for (size_t i = 0; i < 5; ++i)
        CMD[i]->setEnabled(c_.CMDEnabled[i]);
    // The whole reason in the tool tip too: a long path may not fit the line.
    if (Status->text() != c_.Status) {
        Status->setText(c_.Status);
        Status->setToolTip(c_.Status);
        CMD[2]->setToolTip(c_.Status);
    }
    // Compared in the view's own line ends; with CR-LF any text of two lines would differ each
    // time, and setPlainText would lose the cursor and the undo history.
    QString shown = c_.Vu;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (Vu->toPlainText() != shown)
        Vu->setPlainText(shown);
    // Only schedules the repaint; the box reads the profile from the controller when it paints.
    Pic->update();
    refreshing_ = false;
}

} // namespace zeph
