#pragma once

// The tier values and options (distance, bulge, bond pad size, wire and clearances; active,
// shape, type, style, orientation, ends) as one place that stores, logs and re-places: the
// command language and the Properties window both go through here. Also the tier commands of
// the main window: Move Selected to Tier n and the fan-out entry's design-rule check.

#include "core/Services.h"

#include <QString>

#include <functional>
#include <optional>

namespace tess {

struct ProgramState;
struct Tier;

enum class TierField { Dist, Bulge, BPW, BPH, Wire, W2W, W2P, P2P, MaxLen, MaxAngle };
enum class TierOption { Active, Shape, Type, Style, Orient, Ends };

struct TierFieldInfo {
    TierField field;
    const char *code;        // "FOTD"
    const char *line;        // "FOTD>FanOutTierDistance="
    bool mustBePositive;     // > 0 rather than >= 0 (for the commands)
};
// The field of a command code; empty for any other code.
std::optional<TierFieldInfo> TierFieldForCode(const QString &code);
// The value of one numeric field of a tier.
float TierFieldValue(const Tier &t, TierField f);

struct TierOptionInfo {
    TierOption option;
    const char *code;        // "FOTSH"
    const char *line;        // "FOTSH>FanOutTierShape="
    const char *letters;     // the first letters of the choices, in order: "FA"
    const char *const *words; // the captions of the choices
};
std::optional<TierOptionInfo> TierOptionForCode(const QString &code);

// The ring rectangle of a tier: the die outline grown by the tier distance.
void UpdateTierRing(ProgramState &state, int tier);

// The one commit of a tier value, for the Properties window's boxes and the tier commands
// alike: the typed text (read with TextToNumber) is normalised to the project's precision and
// compared with the stored value in that precision. Unchanged: nothing is stored or logged.
// Stored: the normalised value is stored, its line logged once with the tier number and the
// value as shown, and the bond pads re-placed, so the line replays to the same value.
// Refused, with nothing stored or logged: a tier outside 0..3, a negative value, 0 for the bond
// pad size or the wire, a number too large for a float, a distance while the die has no size.
enum class TierCommit { Stored, Unchanged, Refused };
struct TierCommitResult {
    TierCommit outcome = TierCommit::Refused;
    QString shown; // the value in the project's precision (empty when refused)
};
TierCommitResult CommitTierValue(const Services &services, int tier, TierField field, const QString &text);
// Chooses option `choice` (index into the option's words) of tier 0..3, logs and redraws.
void SetTierOption(const Services &services, int tier, TierOption option, int choice);

// Puts every selected pad on tier n (1..4), snaps its bond pad, logs "WBPMT>MoveToTier=n "
// with the names, gives the pads their tiers' types and re-snaps the selected pads.
void MoveToTier(const Services &services, int n);

// The fan-out's design rules of every active tier: W2P, P2P, BPW and BPH must be above 0.
// Shows one message when any is not; true when all pass.
bool CheckDRC0(const Services &services);
constexpr const char *kDrcMessage = " Some DRC values are set to 0 and need to be set to > 0 before continuing";

// The fan-out entry: the check, then (when the fan-out window can open) "FO>FanOut" and the
// window. False, with nothing logged, when the check fails or the window cannot open.
bool FanOutCommand(const Services &services, const std::function<bool()> &windowAvailable,
                   const std::function<void()> &showWindow);

} // namespace tess
