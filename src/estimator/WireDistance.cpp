/*
 * Estimates the distance between neighbouring wires from the spacing of the pads on the die's
 * sides. Each side gives its own pitch, and the sides' mean is then widened by half.
 */
#include "estimator/WireDistance.h"

#include <cmath>

namespace zeph {

std::optional<float> sidePitch(const std::vector<EstPad> &side, bool alongY)
{
    if (side.size() < 2)
        return std::nullopt;
    std::vector<float> gaps;
    gaps.reserve(side.size() - 1);
    // Gaps are taken between neighbours in the list's order, so the pads must be listed along
    // their side.
    for (size_t k = 0; k + 1 < side.size(); ++k) {
        const double a = alongY ? side[k].Y : side[k].X;
        const double b = alongY ? side[k + 1].Y : side[k + 1].X;
        gaps.push_back(float(std::fabs(a - b)));
    }
    auto mean = [](const std::vector<float> &g) {
        float sum = 0;
        for (float v : g)
            sum = float(double(sum) + v);
        return float(double(sum) / double(g.size()));
    };
    float m = mean(gaps);
    // Gaps 100, 100, 100 and 500 have the mean 200; 500 is above the limit 400 and goes, the mean
    // becomes 100, and the next pass drops nothing.
    for (;;) {
        const float limit = float(2.0 * m);
        std::vector<float> kept;
        kept.reserve(gaps.size());
        for (float g : gaps)
            if (g <= limit)
                kept.push_back(g);
        if (kept.size() == gaps.size() || kept.empty())
            break;
        gaps.swap(kept);
        m = mean(gaps);
    }
    return m;
}

std::optional<float> estimateWireDistance(const EstDesign &d)
{
    const std::optional<float> pitches[] = {
        sidePitch(d.EstTopPads, false),
        sidePitch(d.EstBottomPads, false),
        sidePitch(d.EstLeftPads, true),
        sidePitch(d.EstRightPads, true),
    };
    double sum = 0;
    int count = 0;
    for (const auto &p : pitches) {
        if (p) {
            sum += *p;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    // Sides weigh alike whatever their pad count: pitches 100 and 120 give 110, and the result is
    // 165.
    const float mean = float(sum / count);
    return float(double(mean) * 1.5);
}

} // namespace zeph
