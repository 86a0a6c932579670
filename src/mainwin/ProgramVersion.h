#pragma once

#include <QString>

namespace tess {

// The program's version: major, minor and revision as plain decimal numbers joined by "."
// (the same text in the caption, the splash window and the About box).
QString programVersionText();

} // namespace tess
