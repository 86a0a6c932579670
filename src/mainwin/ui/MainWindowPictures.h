#pragma once

#include <QIcon>

namespace tess::drawn {

// The main window's own drawn pictures, used until a program gives it its picture files.
QIcon navPicture(int n);
QIcon plainPicture(int n);

} // namespace tess::drawn
