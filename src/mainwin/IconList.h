#pragma once

#include <QImage>

namespace tess {

// The toolbar and menu pictures of the main window, addressed by number (1 to 123), each
// 16 x 16 pixels with a transparent background. A number outside the list gives a null image.
inline constexpr int kToolbarPictureCount = 123;
QImage toolbarPicture(int number);

// The navigation toolbar's own list (1 to 11): pan up, right, down, left, zoom in, zoom out,
// zoom all, pan, zoom window, and two spares.
inline constexpr int kNavPictureCount = 11;
QImage navPicture(int number);

// All toolbar pictures side by side in rows, at `scale`, for looking them over.
QImage toolbarPictureSheet(int perRow = 16, int scale = 3);

} // namespace tess
