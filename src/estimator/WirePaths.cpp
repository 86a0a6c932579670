#include "estimator/WirePaths.h"

#include <algorithm>
#include <cmath>

namespace zeph {

namespace {

// A path longer than this many points is taken as a mistake in the input, not a wire.
constexpr size_t MaxPathPoints = 1000000;

QString tr(const char *text) { return QString::fromLatin1(text); }

RunFault tooLong(const QString &label, float step)
{
    return RunFault(tr("Wire %1: its final run is too long for a step of %2 microns.").arg(label).arg(double(step)));
}

RunFault overBudget(const QString &label, const PointBudget &budget, float step)
{
    return RunFault(tr("Wire %1: the wires' paths need more than %2 points in all, too many for a step "
                       "of %3 microns.")
                        .arg(label)
                        .arg(qulonglong(budget.Limit))
                        .arg(double(step)));
}

} // namespace

float pointDistance(const WirePoint &a, const WirePoint &b)
{
    const float dx = float(double(a.X) - b.X);
    const float dy = float(double(a.Y) - b.Y);
    const float dz = float(double(a.Z) - b.Z);
    return float(std::sqrt(double(dx) * dx + double(dy) * dy + double(dz) * dz));
}

std::vector<WirePoint> wirePoints(float x0, float y0, float z0, float x1, float y1, float z1, float H, float E,
                                  float S, const QString &label, PointBudget *budget)
{
    const float Y0 = -y0;
    const float Y1 = -y1;
    const float dx = float(double(x1) - x0);
    const float dy = float(double(Y1) - Y0);
    const float L = float(std::sqrt(double(dx) * dx + double(dy) * dy));
    if (!(L > 0.0f) || !std::isfinite(L))
        throw RunFault(tr("Wire %1: its two ends lie at one place in plan, so the wire has no direction.")
                           .arg(label));
    const float ux = float(double(dx) / L);
    const float uy = float(double(dy) / L);

    const float e1 = float((double(E) / 2.0) * 0.1);
    const float e2 = float((double(E) / 2.0) * 0.2);
    const float e3 = float(double(E) * 0.3);
    const float e4 = E;
    auto at = [&](float e, double rise) {
        return WirePoint{float(x0 + double(e) * ux), float(Y0 + double(e) * uy), float(z0 + rise * H)};
    };
    std::vector<WirePoint> p;
    p.reserve(8);
    p.push_back({x0, Y0, z0});
    p.push_back({x0, Y0, float(z0 + 0.4 * H)});
    p.push_back(at(e1, 0.6));
    p.push_back(at(e2, 0.8));
    p.push_back(at(e3, 1.0));
    p.push_back(at(e4, 1.0));
    p.push_back({x1, Y1, z1});

    // What this path may hold: the points left in the budget, and never more than one path may.
    const size_t left = budget ? (budget->Used < budget->Limit ? budget->Limit - budget->Used : 0) : MaxPathPoints;
    const size_t cap = std::min(left, MaxPathPoints);
    auto refuse = [&]() {
        if (budget && left < MaxPathPoints)
            return overBudget(label, *budget, S);
        return tooLong(label, S);
    };

    // The final run, cut into pieces of length S; the last piece keeps what is left.
    if (S > 0.0f) {
        float R = pointDistance(p[5], p[6]);
        // The points the cut needs, counted before the walk: a run beyond a single's range, or
        // one that needs more points than the path may hold, is refused without a point made.
        if (!std::isfinite(R))
            throw tooLong(label, S);
        const double pieces = std::ceil(double(R) / S);
        if (double(p.size()) - 1.0 + pieces > double(cap))
            throw refuse();
        // Each new point lies on the way from the one before it to the end point, which stays
        // last: it is taken off while the points are added behind one another.
        const WirePoint end = p.back();
        p.pop_back();
        p.reserve(p.size() + size_t(pieces) + 1);
        WirePoint a = p.back();
        while (S < R) {
            // A point at distance S from the last one on the way to the end point.
            const float t = float(double(S) / pointDistance(a, end));
            const WirePoint n{float(a.X - double(t) * (double(a.X) - end.X)),
                              float(a.Y - double(t) * (double(a.Y) - end.Y)),
                              float(a.Z - double(t) * (double(a.Z) - end.Z))};
            const float next = pointDistance(n, end);
            // A step below the spacing of singles at these coordinates rounds back to where it
            // started, and the run would never shorten.
            if (!(next < R))
                throw RunFault(tr("Wire %1: a step of %2 microns is too small for the precision of its "
                                  "coordinates, so its final run cannot be cut.")
                                   .arg(label)
                                   .arg(double(S)));
            if (p.size() + 1 >= cap) // the end point still follows
                throw refuse();
            p.push_back(n);
            R = next;
            a = n;
        }
        p.push_back(end);
    }
    if (p.size() > cap)
        throw refuse();
    if (budget)
        budget->Used += p.size();
    return p;
}

std::optional<float> edgeExtension(const EstPad &pad, float compW, float compL)
{
    const double dx = double(pad.PadEndX) - pad.SBPX;
    const double dy = double(pad.PadEndY) - pad.SBPY;
    const float D = float(std::sqrt(dx * dx + dy * dy));
    double num = 0, den = 0;
    if (pad.Edge == QLatin1String("L")) {
        num = pad.PadEndX + double(compW) / 2;
        den = dx;
    } else if (pad.Edge == QLatin1String("R")) {
        num = pad.PadEndX - double(compW) / 2;
        den = dx;
    } else if (pad.Edge == QLatin1String("B")) {
        num = pad.PadEndY + double(compL) / 2;
        den = dy;
    } else if (pad.Edge == QLatin1String("T")) {
        num = pad.PadEndY - double(compL) / 2;
        den = dy;
    } else {
        return std::nullopt;
    }
    if (den == 0.0)
        throw RunFault(tr("Wire %1: its substrate bond pad lies level with the die pad, so the distance to "
                          "the edge of the base die cannot be found.")
                           .arg(pad.Name));
    return float(std::fabs(double(D) * num / den));
}

namespace {

WirePath storeWirePath(const std::vector<WirePoint> &p, const QString &label, bool stack, bool stitch)
{
    WirePath w;
    w.Label = label;
    w.StackFlag = stack;
    w.StitchFlag = stitch;
    w.Segments.reserve(p.size() - 1);
    for (size_t k = 0; k + 1 < p.size(); ++k)
        w.Segments.push_back({p[k].X, p[k].Y, p[k].Z, p[k + 1].X, p[k + 1].Y, p[k + 1].Z});
    return w;
}

} // namespace

std::vector<WirePath> buildWirePaths(const EstDesign &d, const SetupValues &s, size_t pointLimit)
{
    std::vector<WirePath> paths;
    paths.reserve(d.EstCBPs.size() + d.EstSDPads.size() + d.EstStitches.size());
    PointBudget budget;
    budget.Limit = pointLimit;
    auto store = [&](const std::vector<WirePoint> &p, const QString &label, bool stack, bool stitch) {
        paths.push_back(storeWirePath(p, label, stack, stitch));
    };

    const float baseH = s.BaseLoopHeight < 1.0f ? 1.0f : s.BaseLoopHeight;
    const float baseStep = float(double(d.CompZ) + baseH);
    for (const EstPad &pad : d.EstCBPs) {
        if (pad.PadEndX == 0.0f && pad.PadEndY == 0.0f)
            continue;
        const auto p = wirePoints(pad.PadEndX, pad.PadEndY, pad.PadEndZ, pad.PinEndX, pad.PinEndY, pad.PinEndZ,
                                  baseH, s.BaseExtension, baseStep, pad.Name, &budget);
        store(p, pad.Name, false, false);
    }

    const float stackH = s.StackLoopHeight;
    const float stackStep = float(double(d.SDCompZ) + stackH + d.CompZ);
    float edgeE = 0;
    for (const EstPad &pad : d.EstSDPads) {
        if (pad.PadEndX == 0.0f && pad.PadEndY == 0.0f)
            continue;
        float E = s.StackExtension;
        if (s.StackExtension == -1.0f) {
            // A pad on no known side keeps the extension of the wire before it.
            if (const auto e = edgeExtension(pad, d.CompW, d.CompL))
                edgeE = *e;
            E = edgeE;
        }
        const auto p = wirePoints(pad.PadEndX, pad.PadEndY, pad.PadEndZ, pad.PinEndX, pad.PinEndY, pad.PinEndZ,
                                  stackH, E, stackStep, pad.Name, &budget);
        store(p, pad.Name, true, false);
    }

    for (const EstStitch &st : d.EstStitches) {
        const QString label = QLatin1Char('(') + st.Pad1Name + QLatin1Char(':') + st.Pad2Name + QLatin1Char(')');
        const auto p = wirePoints(st.X1, st.Y1, st.Z1, st.X2, st.Y2, st.Z2, stackH, s.StichExtension, stackStep,
                                  label, &budget);
        store(p, label, false, true);
    }
    return paths;
}

} // namespace zeph
