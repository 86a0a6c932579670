#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace tess {

// The toolbar and menu pictures of the main window, addressed by number (1 to 123). Each is an
// SVG file of resources/icons/, built into the program, drawn on a 16 x 16 grid with a
// transparent background. A number outside the list gives a null image and an empty name.
inline constexpr int kToolbarPictureCount = 123;
QImage toolbarPicture(int number, int size = 16);
// The file's name without ".svg".
QString toolbarPictureName(int number);
// The picture as the toolbars and menus show it: the desktop's icon theme's picture where the
// theme has one under the freedesktop name of the same action, ours otherwise.
QIcon toolbarIcon(int number);

// The navigation toolbar's own list (1 to 11): pan up, right, down, left, zoom in, zoom out,
// zoom all, pan, zoom window, and two spares.
inline constexpr int kNavPictureCount = 11;
QImage navPicture(int number);
QIcon navIcon(int number);

// All toolbar pictures side by side in rows, at `scale`, for looking them over.
QImage toolbarPictureSheet(int perRow = 16, int scale = 3);

} // namespace tess
