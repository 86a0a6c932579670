/*
 * Writes the die attach pad as text rows for the KLD file. DieAttachKldSection checks the gates,
 * then lets a Section collect the rows for the pad, its hatch and its ring connections. The shapes
 * come from the pattern functions in picture units, and userX and userY turn them into user values
 * before DieAttachField pads them into columns.
 */
#include "dieattach/DieAttachKld.h"

#include "core/ProgramState.h"
#include "core/TextHelpers.h"
#include "dieattach/DieAttachPattern.h"

namespace tess {

namespace {

// The user values of a section row: x from the left edge of the die outline (less half the
// die width with the centre origin), y upwards from its top edge (plus half the die height
// with the centre origin).
float userX(const ProgramState &s, double x)
{
    // With the outline starting at 100 and a scale of 10, x = 150 gives 5; with the centre origin
    // and a die width of 8 it gives 1. ScaleX must not be 0, which the callers check through
    // AttachHasScale.
    float v = float((x - s.DieOutlineSX) / s.ScaleX);
    if (s.Center)
        v -= TextToNumber(s.DieWidth) / 2;
    return v;
}

float userY(const ProgramState &s, double y)
{
    float v = float((y - s.DieOutlineSY) / s.ScaleY);
    if (s.Center)
        v -= TextToNumber(s.DieHeight) / 2;
    // Picture y grows downwards, so the sign is turned last: 3 units below the top edge of a die 8
    // high gives -3, or 3 - 4 = -1 and so 1 with the centre origin.
    return -v;
}

// Keeps a reference to the state, so it must not outlive it.
class Section {
public:
    explicit Section(const ProgramState &s) : s(s) {}

    QStringList lines;

    void line(const AttachSegment &g)
    {
        lines << QStringLiteral("DAP Line       ") + f(userX(s, g.x1)) + f(userY(s, g.y1)) + f(userX(s, g.x2))
                     + f(userY(s, g.y2)) + f(s.DieAttachStyleWidth);
    }
    void rows(const std::vector<AttachSegment> &gs)
    {
        for (const AttachSegment &g : gs)
            line(g);
    }
    void solid()
    {
        // The conversion to user values divides by both scales.
        if (!AttachHasScale(s))
            return;
        const AttachBox b = AttachPadBox(s);
        lines << QStringLiteral("*   Shape            UpperLeftX      UpperLeftY     LowerRightX     LowerRightY");
        lines << QStringLiteral("DAP Rectangle  ") + f(userX(s, b.left)) + f(userY(s, b.top)) + f(userX(s, b.right))
                     + f(userY(s, b.bottom));
        lines << QStringLiteral("* End Solid Attach Pad");
    }
    void hatch()
    {
        // Without a scale no row can be placed: nothing of the hatch is written.
        if (!AttachHasScale(s))
            return;
        rows(AttachBorderLines(s));
        lines << QStringLiteral("* End Hatched Attach Pad Margin");
        rows(AttachHatchRows(s));
        rows(AttachHatchColumns(s));
        lines << QStringLiteral("* End Hatched Attach Pad");
    }
    void corner()
    {
        const int t = AttachRingTier(s);
        // Without a ring to connect to, neither the rows nor the closing comment line is written.
        if (t < 0 || !AttachHasScale(s))
            return;
        rows(AttachCornerLines(s, t));
        lines << QStringLiteral("* End Corner Ring Attach");
    }
    void side()
    {
        const int t = AttachRingTier(s);
        if (t < 0 || !AttachHasScale(s))
            return;
        const AttachSideLines sides = AttachSideConnections(s, t);
        rows(sides.leftRight);
        rows(sides.topBottom);
        lines << QStringLiteral("* End Side Ring Attach");
    }

private:
    QString f(float v) const { return DieAttachField(s, v); }
    const ProgramState &s;
};

} // namespace

bool DieAttachSectionWanted(const ProgramState &s)
{
    // The drawing uses this gate too, so the pad is in the file under the same conditions as on
    // the view.
    if (!s.ViewDieAttachPad || s.DieView.Tab != 1 || s.PickedPads[0] != -1)
        return false;
    return !s.DieAttachStyle.isEmpty() && s.DieAttachStyle != QLatin1String("None");
}

QString DieAttachField(const ProgramState &s, float value)
{
    // "1.25" becomes twelve spaces and the four characters.
    return (QString(15, QLatin1Char(' ')) + FormatNumber(value, s.DiePrecision)).right(16);
}

QStringList DieAttachKldSection(const ProgramState &s)
{
    if (!DieAttachSectionWanted(s))
        return {};
    Section out(s);
    out.lines << QStringLiteral("[Die Attach Pad]");
    const QString &style = s.DieAttachStyle, &ring = s.DieAttachRing;
    if (style == QLatin1String("Solid"))
        out.solid();
    // The heading for line rows, written once for hatch and ring together. A solid pad without a
    // ring has no such rows and brings its own heading.
    if (ring != QLatin1String("None") || style == QLatin1String("Hatch"))
        out.lines << QStringLiteral("*   Shape                StartX          Starty            EndX            EndY"
                                    "           Width");
    if (style == QLatin1String("Hatch"))
        out.hatch();
    if (ring == QLatin1String("Corner") || ring == QLatin1String("Both"))
        out.corner();
    if (ring == QLatin1String("Side") || ring == QLatin1String("Both"))
        out.side();
    return out.lines;
}

} // namespace tess
