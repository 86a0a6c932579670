#pragma once

// The sides of a fan-out run as the engine's files read them: words, letters, edge lists and
// the coordinate along a side. Only the engine's own files include this.

#include "core/ProgramState.h"
#include "fanout/FanOutEngine.h"
#include "tiers/Snap.h"

#include <QString>

#include <vector>

namespace tess {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kFanoutError = QStringLiteral("Fanout Error");

const char *const kWords[4] = {"Left", "Bottom", "Right", "Top"};
const char *const kLetters[4] = {"L", "B", "R", "T"};

inline QString word(FoSide s) { return QString::fromLatin1(kWords[int(s)]); }
inline QString letter(FoSide s) { return QString::fromLatin1(kLetters[int(s)]); }
inline bool leftRight(FoSide s) { return s == FoSide::Left || s == FoSide::Right; }

inline std::vector<DiePad> &edgeList(ProgramState &st, FoSide s)
{
    switch (s) {
    case FoSide::Left: return st.LeftPads;
    case FoSide::Bottom: return st.BottomPads;
    case FoSide::Right: return st.RightPads;
    case FoSide::Top: break;
    }
    return st.TopPads;
}

inline float scaleOf(const ProgramState &st, FoSide s) { return leftRight(s) ? st.ScaleY : st.ScaleX; }
inline float &along(DiePad &p, FoSide s) { return leftRight(s) ? p.WBPY : p.WBPX; }

// Forward moves run along the side list: down the left side, right along the bottom, up the
// right side, left along the top.
inline float forwardSign(FoSide s) { return (s == FoSide::Left || s == FoSide::Bottom) ? 1.0f : -1.0f; }

// The tier index of a pad, -1 for a pad without a usable tier.
inline int tierOf(const DiePad &p) { return PadTierIndex(p).value_or(-1); }

} // namespace

} // namespace tess
