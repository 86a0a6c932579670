// A set put in place early, for a command whose later step needs its files where they belong
// (a helper program opens its hand-off file) and may still fail: the old files the put-in-place
// holds under second names of the set's stay held until the set ends, to be put back or let go.
#include "core/KeptFiles.h"

namespace tess {

using namespace sets;

bool KeptFiles::placeNow(QString *why)
{
    if (outer_ || !open_) {
        if (why)
            *why = QStringLiteral("The files are put in place with the command they belong to.");
        return false;
    }
    close();
    // A refusal was told, and the set put back.
    if (!putInPlace(false))
        return false;
    placed_ = true;
    return true;
}

} // namespace tess
