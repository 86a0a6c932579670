/*
 * Works out the electrical values of bond wires from their segments. calcResistance must run
 * first: it stores each wire's Length in microns, from which calcInductance forms its logarithms.
 * Resistance is summed segment by segment, while inductance works in centimetres and combines a
 * loop-height term with terms for the later segments. Sums are formed in double and rounded to
 * single at each store, so regrouping a formula can shift its last digits.
 */
#include "estimator/Electrical.h"

#include <cmath>

namespace zeph {

float singlePi() { return float(4.0 * std::atan(1.0)); }

float MicronsToCm(float v) { return float(double(v) * 0.0001); }
float MilsToMicrons(float v) { return float(double(v) * 25.4); }
float MilsToCm(float v) { return float(double(v) * 0.00254); }

float segmentLength(const WireSegment &s)
{
    const float dx = float(double(s.X2) - s.X1);
    const float dy = float(double(s.Y2) - s.Y1);
    const float dz = float(double(s.Z2) - s.Z1);
    return float(std::sqrt(double(dx) * dx + double(dy) * dy + double(dz) * dz));
}

// The values are in ohm-millimetres, which the factors in calcResistance rely on. An unknown name
// raises no fault here: with a positive diameter its wires simply get resistance 0.
float resistivity(const QString &material)
{
    const QString m = material.toUpper();
    if (m == QLatin1String("AU"))
        return 2.44e-5f;
    if (m == QLatin1String("AL"))
        return 2.82e-5f;
    if (m == QLatin1String("CU"))
        return 1.68e-5f;
    return 0.0f;
}

void calcResistance(std::vector<WirePath> &paths, const SetupValues &s)
{
    const double f = s.Frequency;
    const float pi = singlePi();
    const float D = MilsToMicrons(s.WireDiameter);
    const float rho = resistivity(s.Material);
    // A frequency of 0 or less takes the DC value alone, which also keeps the square root and the
    // division by it defined.
    const bool skin = f > 0.0;
    const float delta = skin ? float(0.075 / std::sqrt(f)) : 0.0f;
    const double radius = double(D) / 2.0;
    for (WirePath &w : paths) {
        // A wire without segments ends with resistance and length 0, and calcInductance then
        // throws for it.
        float R = 0, len = 0;
        for (const WireSegment &seg : w.Segments) {
            const float l = segmentLength(seg);
            // Lengths are in microns and 1e6 brings the result to milliohms: gold, 25.4 microns
            // thick and 1000 long, gives 2.44e-5 * 1000 * 1e6 / (pi * 12.7 * 12.7), about 48.2.
            const float dc = float(double(rho) * l * 1e6 / (double(pi) * radius * radius));
            float r = dc;
            if (skin && double(D) - delta > 0.0) {
                const float ac = float(double(rho) * l / ((double(D) - delta) * pi * delta));
                r = std::max(ac, dc);
            }
            R = float(double(R) + r);
            len = float(double(len) + l);
        }
        w.Resistance = R;
        w.Length = len;
    }
}

namespace {

double checkedLn(double x, const QString &label, const char *what)
{
    // Written as a negated test so that NaN is refused along with zero and negative values.
    if (!(x > 0.0) || !std::isfinite(x))
        throw RunFault(QString::fromLatin1("Wire %1: %2.").arg(label, QString::fromLatin1(what)));
    return std::log(x);
}

float checkedStore(double v, const QString &label, const char *what)
{
    const float f = float(v);
    if (!std::isfinite(f))
        throw RunFault(QString::fromLatin1("Wire %1: the %2 is not a finite number.").arg(label, QString::fromLatin1(what)));
    return f;
}

} // namespace

// A throw leaves the wires before the faulty one filled and the later ones untouched, so the
// caller should not use the set after a fault.
void calcInductance(std::vector<WirePath> &paths, const SetupValues &s, const EstDesign &d)
{
    const float r = float(double(MilsToCm(s.WireDiameter)) / 2.0);
    if (!(r > 0.0f))
        throw RunFault(QString::fromLatin1("The wire diameter is 0 or less."));
    const float compZcm = MicronsToCm(d.CompZ);
    const float halfW = float(double(d.CompW) / 2.0);
    const float halfL = float(double(d.CompL) / 2.0);
    // The die is centred on the origin, and a point exactly on its edge counts as off it.
    auto offDie = [&](float x, float y) { return x <= -halfW || x >= halfW || y <= -halfL || y >= halfL; };

    for (WirePath &w : paths) {
        const auto n = qsizetype(w.Segments.size());
        float a = 0, sum = 0;
        for (qsizetype j = 0; j < n; ++j) {
            const WireSegment &seg = w.Segments[size_t(j)];
            float c = MicronsToCm(segmentLength(seg));
            // The first four segments count as one piece: their lengths add up in a, and the
            // fourth adds a single term at the set loop height. A wire of fewer than four segments
            // gets no such term.
            if (j <= 3) {
                a = float(double(a) + c);
                if (j == 3) {
                    const float h = MicronsToCm((w.StackFlag || w.StitchFlag) ? s.StackLoopHeight : s.BaseLoopHeight);
                    sum = checkedStore(2.0 * checkedLn(2.0 * h / r, w.Label, "its loop height is 0 or less") * a,
                                       w.Label, "self inductance");
                }
                continue;
            }
            // The last two segments are joined at the height of the first of them. With 10
            // segments, 4 to 7 stand alone and 8 takes in the length of 9; with 5, segment 4
            // stands alone.
            if (j == n - 2)
                c = float(double(c) + MicronsToCm(segmentLength(w.Segments[size_t(n - 1)])));
            float h = MicronsToCm(float(std::fabs((double(seg.Z1) + seg.Z2) / 2.0)));
            if (w.StitchFlag)
                h = float(double(h) - compZcm);
            // The floor of one radius applies before the stack subtraction below, so a stacked
            // wire over the die can still fall to zero or less, which checkedLn reports.
            if (h < r)
                h = r;
            if (w.StackFlag && !(offDie(seg.X1, seg.Y1) && offDie(seg.X2, seg.Y2)))
                h = float(double(h) - compZcm);
            sum = checkedStore(double(sum) + 2.0 * checkedLn(2.0 * h / r, w.Label,
                                                               "a part of it runs at or below the surface it is "
                                                               "measured from") * c,
                               w.Label, "self inductance");
            if (j == n - 2)
                break;
        }
        const float l = MicronsToCm(w.Length);
        const double lnl = checkedLn(2.0 * l / r, w.Label, "its length is 0");
        // For a length of 0.1 cm and a radius of 0.00127 cm the logarithm is about 5.06, giving
        // 0.86 nH for DC and 0.81 nH for AC.
        w.InductanceDC = checkedStore(2.0 * l * (lnl - 0.75), w.Label, "DC inductance");
        w.InductanceAC = checkedStore(2.0 * l * (lnl - 1.0), w.Label, "AC inductance");
        const float dcm = MicronsToCm(s.WireDistance);
        // A wire shorter than the spacing has no mutual part. A spacing of 0 or less can't take
        // this branch, as l is positive by now, so it reaches the throw below.
        if (l < dcm) {
            w.InductanceMutual = 0;
        } else {
            if (!(dcm > 0.0f))
                throw RunFault(QString::fromLatin1("The wire distance is 0 or less."));
            w.InductanceMutual = checkedStore(2.0 * l * (std::log(2.0 * l / dcm) - 1.0 + double(dcm) / l),
                                              w.Label, "mutual inductance");
        }
        w.InductanceSelf = sum;
    }
}

} // namespace zeph
