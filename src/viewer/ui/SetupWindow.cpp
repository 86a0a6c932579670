/*
 * Builds the setup dialog from fixed positions in twips and keeps it in step with its controller.
 * Clicks, typing and focus changes go to the controller, which holds the values, and refresh()
 * then copies its state back into the controls. The constructor creates the controls, connects
 * them and loads the values last, because refresh() uses every control without a null check. The
 * controller is held by reference and must outlive the window.
 */
#include "viewer/ui/SetupWindow.h"

#include "viewer/SetupController.h"
#include "viewer/ViewerController.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace vantrel {

namespace {
const int Px = 15; // twips per pixel
// Whole-number division drops the remainder: 285 twips are 19 pixels, and 230 twips are 15, not
// 15.3.
int px(int twips) { return twips / Px; }
} // namespace

// The side-view sketch of the loops, drawn from the controller's lines.
class SetupWindow::Preview : public QWidget {
public:
    // Keeps a reference, not a copy, so each paint shows the controller's present lines and an
    // update() is enough after a change.
    Preview(const LoopPreview &pic, QWidget *parent) : QWidget(parent), pic_(pic) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        // From here on the painter takes twips, as the LoopPreview rectangles and lines are given
        // in them.
        p.scale(1.0 / Px, 1.0 / Px);
        const QColor teal(0, 192, 192), green(0, 255, 0), grey(224, 224, 224);
        const QColor ink = palette().text().color();
        const QColor stackedInk = pic_.stackedEnabled ? QColor(Qt::black) : grey;
        p.fillRect(QRect(LoopPreview::BaseLeft, LoopPreview::BaseTop, LoopPreview::BaseWidth, LoopPreview::BaseHeight), teal);
        p.fillRect(QRect(LoopPreview::StackLeft, LoopPreview::StackTop, LoopPreview::StackWidth, LoopPreview::StackHeight),
                   pic_.stackedEnabled ? green : grey);
        QFont f = font();
        // Multiplied by 15 to cancel the painter's scale, which would otherwise shrink the
        // captions to a fifteenth of their size.
        f.setPointSizeF(f.pointSizeF() * Px);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRect(LoopPreview::BaseLeft, LoopPreview::BaseTop, LoopPreview::BaseWidth, LoopPreview::BaseHeight),
                   Qt::AlignCenter, QStringLiteral("Base"));
        p.setPen(pic_.stackedEnabled ? ink : QColor(160, 160, 160));
        p.drawText(QRect(LoopPreview::StackLeft, LoopPreview::StackTop, LoopPreview::StackWidth, LoopPreview::StackHeight),
                   Qt::AlignCenter, QStringLiteral("Stack"));
        auto line = [&](const PreviewLine &l, const QColor &c, int width, Qt::PenStyle style) {
            // The width is given in pixels and scaled up like the font: 3 becomes 45 twips, which
            // the painter draws 3 pixels wide.
            p.setPen(QPen(c, width * Px, style));
            p.drawLine(l.x1, l.y1, l.x2, l.y2);
        };
        for (const PreviewLine &l : pic_.Bbw)
            line(l, ink, 1, Qt::SolidLine);
        for (int i = 0; i < 3; ++i)
            line(pic_.sbw[size_t(i)], stackedInk, 1, Qt::SolidLine);
        line(pic_.sbw[3], stackedInk, 1, Qt::DotLine);
        line(pic_.sbw[4], stackedInk, 1, Qt::DotLine);
        line(pic_.SBP[0], ink, 3, Qt::SolidLine);
        line(pic_.SBP[1], stackedInk, 3, Qt::SolidLine);
    }

private:
    const LoopPreview &pic_;
};

QGroupBox *SetupWindow::frame(const QString &caption, int x, int y, int w, int h)
{
    auto *g = new QGroupBox(caption, this);
    g->setGeometry(px(x), px(y), px(w), px(h));
    return g;
}

// The position is relative to the group box, not to the window. The button is a child of the
// frame, so Qt deletes it with the frame and disabling the frame disables it too.
QRadioButton *SetupWindow::option(QWidget *frame, const QString &caption, int x, int y, int w)
{
    auto *r = new QRadioButton(caption, frame);
    r->setGeometry(px(x), px(y), px(w), px(255));
    // Without exclusion, a click on a selected option clears it in Qt, so each click handler has
    // to end in refresh() to restore what the controller holds.
    r->setAutoExclusive(false); // the controller decides which option of a frame is selected
    return r;
}

QLineEdit *SetupWindow::valueBox(QWidget *frame, int x, int y, int w)
{
    auto *e = new QLineEdit(frame);
    e->setGeometry(px(x), px(y), px(w), px(285));
    e->setAlignment(Qt::AlignRight);
    // Focus changes and the Enter key of the box reach the controller through eventFilter(); a box
    // made without this would pass on its typing only.
    e->installEventFilter(this);
    return e;
}

SetupWindow::SetupWindow(ViewerController &viewer, SetupController &setup, QWidget *parent)
    : QDialog(parent), viewer_(viewer), c_(setup)
{
    setObjectName(QStringLiteral("BWsu"));
    setWindowTitle(QStringLiteral("Wire Bond Setup"));
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // 7245 by 6510 twips make 483 by 434 pixels. The controls have fixed positions, so a resizable
    // window would gain nothing but empty space.
    setFixedSize(px(7245), px(6510));
    // The captions must fit the frames laid out in twips.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);

    QGroupBox *f0 = frame(QStringLiteral("Material "), 60, 60, 2295, 495);
    const char *materials[3] = {"Au", "Al", "Cu"};
    for (int i = 0; i < 3; ++i)
        m_[size_t(i)] = option(f0, QString::fromLatin1(materials[i]), 120 + 720 * i, 220, 660);

    QGroupBox *f1 = frame(QStringLiteral("Wire Diameter Mils "), 60, 600, 2295, 1215);
    const char *diameters[6] = {"0.5", "0.7", "0.8", "1.0", "1.25", "1.5"};
    // Fills two rows of three: option 4 has column 1 and row 1, so it goes to x = 840 and y = 560
    // twips. Option 6, the custom one, is placed apart beside its value box.
    for (int i = 0; i < 6; ++i)
        wd_[size_t(i)] = option(f1, QString::fromLatin1(diameters[i]), 120 + 720 * (i % 3), 240 + 320 * (i / 3), 700);
    wd_[6] = option(f1, QStringLiteral("Custom"), 120, 880, 960);
    boxes_[SetupController::WDcBox] = valueBox(f1, 1080, 860, 1000);

    QGroupBox *f3 = frame(QStringLiteral("Frequency "), 60, 1860, 4695, 615);
    boxes_[SetupController::FQcBox] = valueBox(f3, 120, 240, 1000);
    // The options appear in this order while keeping their own numbers. Hz is option 3 but comes
    // first, at x = 1260, and Khz is option 0 and comes second, at x = 2100. FQ_Click() and c_.FQ
    // use the option number, not the place.
    const int fqOrder[4] = {3, 0, 1, 2};
    const char *units[4] = {"Khz", "Mhz", "Ghz", "hz"};
    for (int k = 0; k < 4; ++k) {
        const int i = fqOrder[k];
        fq_[size_t(i)] = option(f3, QString::fromLatin1(units[i]), 1260 + 840 * k, 260, 800);
    }

    struct LoopFrame {
        const char *caption;
        int x, y, h;
        std::initializer_list<int> options;
        SetupController::Box box;
    };
    // The numbers in braces index lh_ and `captions`, and are the ones LH_Click() receives. They
    // do not follow the order of the frames: Stack Loop Height has 7 and 8, while Stacked Loop
    // Extension has 4 to 6.
    const LoopFrame loops[5] = {
        {"Base Loop Height ", 2460, 60, 855, {0, 1}, SetupController::LHc0},
        {"Base Loop Extension ", 2460, 960, 855, {2, 3}, SetupController::LEc0},
        {"Stack Loop Height ", 4860, 60, 855, {7, 8}, SetupController::LHc1},
        {"Stacked Loop Extension ", 4860, 960, 1155, {4, 5, 6}, SetupController::LEc1},
        {"Stitch Loop Extension ", 4860, 2160, 855, {9, 10}, SetupController::LEc2},
    };
    const char *captions[11] = {"Default to Die Height", "Custom", "Default to Die Height", "Custom",
                                "Default to Die Height", "Edge of Base Die", "Custom", "Default to Die Height",
                                "Custom", "Default to Die Height", "Custom"};
    for (const LoopFrame &lf : loops) {
        QGroupBox *g = frame(QString::fromLatin1(lf.caption), lf.x, lf.y, 2295, lf.h);
        int row = 0;
        for (int i : lf.options) {
            // Each of the five frames has exactly one Custom option, so each gets one value box
            // beside it. With the diameter and frequency boxes this fills all seven entries of
            // boxes_, which the loops below use unchecked. A frame without this caption would
            // leave a null entry.
            const bool custom = QByteArray(captions[i]) == "Custom";
            // Rows are 300 twips apart: options 4, 5 and 6 stand at y = 230, 530 and 830. The
            // narrower Custom option leaves room for its box, which starts at x = 1110.
            lh_[size_t(i)] = option(g, QString::fromLatin1(captions[i]), 90, 230 + 300 * row, custom ? 1000 : 2180);
            if (custom)
                boxes_[lf.box] = valueBox(g, 1110, 210 + 300 * row, 1100);
            ++row;
        }
        if (lf.box == SetupController::LHc1)
            stackHeight_ = g;
        if (lf.box == SetupController::LEc1)
            stackExtension_ = g;
    }

    // The controls by their form names: several options share a caption.
    const char *boxNames[7] = {"FQc", "WDc", "LHc0", "LHc1", "LEc0", "LEc1", "LEc2"};
    // Names go by position, so the order of boxNames has to match the values of
    // SetupController::Box.
    for (size_t b = 0; b < boxes_.size(); ++b)
        boxes_[b]->setObjectName(QString::fromLatin1(boxNames[b]));
    // A generic lambda, because the four option arrays differ in length; lh_[8], for example, is
    // named LH8.
    auto name = [](auto &options, const char *prefix) {
        for (size_t i = 0; i < options.size(); ++i)
            options[i]->setObjectName(QString::fromLatin1(prefix) + QString::number(i));
    };
    name(m_, "M");
    name(wd_, "WD");
    name(fq_, "FQ");
    name(lh_, "LH");

    pic_ = new Preview(c_.Pic, this);
    pic_->setObjectName(QStringLiteral("Picture1"));
    pic_->setGeometry(px(60), px(2640), px(4695), px(1515));

    struct Button {
        int index;
        const char *caption;
        int x, y, w;
    };
    // The first number is the command passed to Cmd_Click(), the place in cmd_ and the end of the
    // object name. The rows follow the layout instead, so OK is command 4 though it is listed
    // second.
    const Button buttons[7] = {{0, "Apply", 4860, 3120, 735}, {4, "OK", 5640, 3120, 735},
                               {1, "Cancel", 6420, 3120, 735}, {5, "Load", 4860, 3480, 735},
                               {6, "Save", 5640, 3480, 735},   {3, "Reset", 6420, 3480, 735},
                               {2, "Zeph Estimator", 4860, 3840, 2295}};
    for (const Button &b : buttons) {
        auto *btn = new QPushButton(QString::fromLatin1(b.caption), this);
        btn->setObjectName(QStringLiteral("Cmd%1").arg(b.index));
        btn->setGeometry(px(b.x), px(b.y), px(b.w), px(315));
        // In a dialog, push buttons are auto-default and Enter would press one of them. Here Enter
        // in a value box moves the focus instead, as eventFilter() arranges.
        btn->setAutoDefault(false);
        const int index = b.index;
        connect(btn, &QPushButton::clicked, this, [this, index] {
            // If the command closes the window, deletion on close is deferred to the event loop,
            // so the refresh() after it still has its controls.
            c_.Cmd_Click(index);
            refresh();
        });
        cmd_[size_t(b.index)] = btn;
    }

    vu_ = new QTextEdit(this);
    vu_->setObjectName(QStringLiteral("Vu"));
    vu_->setGeometry(px(60), px(4200), px(7095), px(2235));
    vu_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    vu_->setAcceptRichText(false);

    // The `clicked` signal comes from the user and not from setChecked(), so the refresh() in
    // these handlers does not set them off again.
    for (int i = 0; i < 3; ++i)
        connect(m_[size_t(i)], &QRadioButton::clicked, this, [this, i] { c_.M_Click(i); refresh(); });
    for (int i = 0; i < 7; ++i)
        connect(wd_[size_t(i)], &QRadioButton::clicked, this, [this, i] { c_.WD_Click(i); refresh(); });
    for (int i = 0; i < 4; ++i)
        connect(fq_[size_t(i)], &QRadioButton::clicked, this, [this, i] { c_.FQ_Click(i); refresh(); });
    for (int i = 0; i < 11; ++i)
        connect(lh_[size_t(i)], &QRadioButton::clicked, this, [this, i] { c_.LH_Click(i); refresh(); });
    // Typing is stored at once but not followed by refresh(), which leaves the rest of the window
    // alone until the box loses focus. setText() does not emit textEdited, so refresh() does not
    // write back through here.
    for (size_t b = 0; b < boxes_.size(); ++b)
        connect(boxes_[b], &QLineEdit::textEdited, this,
                [this, b](const QString &t) { c_.boxText(SetupController::Box(b)) = t; });

    setAttribute(Qt::WA_DeleteOnClose); // closing unloads: the next showing fills it anew
    // The controller can keep this callback longer than the window lives. The QPointer turns null
    // when the window is deleted, and a later call then does nothing.
    c_.closeRequested = [window = QPointer<SetupWindow>(this)] {
        if (window)
            window->close();
    };
    loadFresh();
}

// Runs once per window, from the constructor. Form_Load() comes first, so that refresh() shows the
// loaded values and not those left from an earlier showing.
void SetupWindow::loadFresh()
{
    c_.Form_Load();
    refresh();
}

// Copies one way, from the controller to the controls. Anything changed in a control has to be
// stored in the controller before this is called, or it is overwritten.
void SetupWindow::refresh()
{
    // The material, diameter and frequency are single numbers, so at most one option of each group
    // is checked, and none if the number fits no option.
    for (int i = 0; i < 3; ++i)
        m_[size_t(i)]->setChecked(c_.M == i);
    for (int i = 0; i < 7; ++i)
        wd_[size_t(i)]->setChecked(c_.WD == i);
    for (int i = 0; i < 4; ++i)
        fq_[size_t(i)]->setChecked(c_.FQ == i);
    // The loop options have a flag each, since the eleven are spread over five frames that each
    // hold a choice of their own.
    for (int i = 0; i < 11; ++i)
        lh_[size_t(i)]->setChecked(c_.LH[size_t(i)]);
    // setText() moves the cursor to the end, so a box being edited is left alone while its text
    // already agrees with the controller.
    for (size_t b = 0; b < boxes_.size(); ++b)
        if (!boxes_[b]->hasFocus() || boxes_[b]->text() != c_.boxText(SetupController::Box(b)))
            boxes_[b]->setText(c_.boxText(SetupController::Box(b)));
    boxes_[SetupController::WDcBox]->setEnabled(c_.WDcEnabled);
    boxes_[SetupController::LHc0]->setEnabled(c_.LHcEnabled[0]);
    boxes_[SetupController::LHc1]->setEnabled(c_.LHcEnabled[1]);
    boxes_[SetupController::LEc0]->setEnabled(c_.LEcEnabled[0]);
    boxes_[SetupController::LEc1]->setEnabled(c_.LEcEnabled[1]);
    boxes_[SetupController::LEc2]->setEnabled(c_.LEcEnabled[2]);
    // A disabled group box disables everything in it, so the stacked boxes enabled above can still
    // be greyed out here.
    stackHeight_->setEnabled(c_.stackedFramesEnabled);
    stackExtension_->setEnabled(c_.stackedFramesEnabled);
    cmd_[2]->setEnabled(c_.zephEnabled);
    // QTextEdit gives its lines back with plain line feeds, so "a\r\nb" would never equal the
    // "a\nb" it returns. Without removing the carriage returns the text would be set at every
    // refresh, losing the cursor and the scroll position.
    if (vu_->toPlainText() != QString(c_.Vu).remove(QLatin1Char('\r')))
        vu_->setPlainText(QString(c_.Vu).remove(QLatin1Char('\r')));
    pic_->update();
}

// Watches the value boxes only, and reports to the controller before the box itself handles the
// event.
bool SetupWindow::eventFilter(QObject *watched, QEvent *event)
{
    for (size_t b = 0; b < boxes_.size(); ++b) {
        if (watched != boxes_[b])
            continue;
        const auto box = SetupController::Box(b);
        if (event->type() == QEvent::FocusIn) {
            c_.GotFocus(box);
            refresh();
        } else if (event->type() == QEvent::FocusOut) {
            // The text is stored first, so that LostFocus() works on what the box shows now.
            c_.boxText(box) = boxes_[b]->text();
            c_.LostFocus(box);
            refresh();
        } else if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The answer is a loop option from 0 up, -1 for the hz option, -2 for the
                // frequency box, and any other negative number for Apply. An answer of 8 thus
                // leads to the Custom option of the stack height.
                const int t = c_.EnterTarget(box);
                QWidget *next = t >= 0  ? static_cast<QWidget *>(lh_[size_t(t)])
                                : t == -1 ? static_cast<QWidget *>(fq_[3])
                                : t == -2 ? static_cast<QWidget *>(boxes_[SetupController::FQcBox])
                                          : static_cast<QWidget *>(cmd_[0]);
                // The focus change comes back through this filter as a FocusOut of this box, so
                // its value is handed over as if the user had clicked elsewhere.
                next->setFocus();
            }
        }
    }
    // The event is passed on, so the box keeps its normal focus and key handling.
    return QDialog::eventFilter(watched, event);
}

void SetupWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // This event comes both when the window gains activation and when it loses it; the second test
    // keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        c_.Form_Activate();
        refresh();
    }
}

} // namespace vantrel
