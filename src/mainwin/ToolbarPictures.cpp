/*
 * Turns picture numbers into images and icons: a number picks a name from a table, the name picks
 * an SVG resource, and that is drawn into a transparent square of the asked size. The icon
 * functions then look the name up among the freedesktop names, so that the desktop's theme can
 * supply the picture, with the drawn one as the fallback. The navigation functions translate their
 * own short numbering into the main one and take the same path. A number outside its list yields a
 * null result instead of an error. Nothing is cached, so each call draws again.
 */
#include "mainwin/ToolbarPictures.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace tess {

namespace {

// The picture of each number, by its file name in resources/icons/; the menus' numbers from 59
// on repeat the toolbars' pictures.
const char *const kPictureNames[kToolbarPictureCount] = {
    // 1 to 10
    "print", "open-project", "new-project", "save-project", "properties", "undo", "measure", "redo", "wrench",
    "edit-tool",
    // 11 to 20
    "renumber", "step-and-repeat", "copy", "delete", "die-outline", "edit-pad", "renumber-auto", "renumber-manual",
    "delete-die-outline", "delete-pads",
    // 21 to 30
    "tier-assignment", "snap-to-tier", "move-to-tier", "tier-1", "tier-2", "tier-3", "tier-4", "origin-die-center",
    "click-and-drag", "dynamic-snap",
    // 31 to 40
    "precision-0-0", "precision-0-00", "precision-0-000", "clear-history", "load-last-project", "cancel", "snap-all",
    "snap-selected", "tool-tips", "tool-tips-off",
    // 41 to 50
    "pad-color-code", "create-pad", "pan-up", "pan-right", "pan-down", "pan-left", "zoom-in", "zoom-out", "zoom-all",
    "pan",
    // 51 to 60
    "zoom-window", "fan-out", "die-attach", "die-attach-solid", "tier-rings", "load-die-picture", "net-list",
    "printer-setup", "die-outline", "edit-pad",
    // 61 to 70
    "create-pad", "renumber-manual", "renumber-auto", "step-and-repeat", "delete-die-outline", "delete-pads", "fan-out",
    "tier-assignment", "snap-all", "measure",
    // 71 to 80
    "cancel", "die-attach", "tier-1", "tier-2", "tier-3", "tier-4", "zoom-window", "zoom-all", "zoom-in", "zoom-out",
    // 81 to 90
    "pan", "pan-left", "pan-right", "pan-up", "pan-down", "run-script", "pin-list", "csv-file", "kld-file",
    "spreadsheet",
    // 91 to 100
    "data-sheet", "print-preview", "document-links", "dxf-file", "crop-die-outline", "picture", "key-f2", "key-f3",
    "key-f4", "key-f5",
    // 101 to 110
    "key-f6", "key-f7", "key-f8", "key-f9", "key-f10", "key-f11", "key-f12", "key-f", "rotate-die", "flip-die",
    // 111 to 123
    "vantrel", "add-on", "quick-edit", "move-stitch-end", "stacked-device", "stitch", "delete-stitch", "abort",
    "recent-projects", "split-ring", "bond-site", "help-guide", "split-join"};

// Our pictures whose action the freedesktop icon names have too.
const QHash<QString, QString> &themeNames()
{
    // Keyed by name and not by number, so repeated pictures share an entry: 48 and 80 are both
    // zoom-out. A name not listed here, such as wrench, is drawn from our own file.
    static const QHash<QString, QString> names{
        {"print", "document-print"},      {"open-project", "document-open"}, {"new-project", "document-new"},
        {"save-project", "document-save"}, {"properties", "document-properties"}, {"undo", "edit-undo"},
        {"redo", "edit-redo"},            {"delete", "edit-delete"},         {"zoom-in", "zoom-in"},
        {"zoom-out", "zoom-out"},         {"zoom-all", "zoom-fit-best"},     {"print-preview", "document-print-preview"},
        {"help-guide", "help-contents"}};
    return names;
}

// The navigation toolbar's pictures in the main list.
const int kNavPictures[kNavPictureCount] = {43, 44, 45, 46, 47, 48, 49, 50, 51, 14, 36};

} // namespace

QString toolbarPictureName(int number)
{
    // Numbers start at 1 and the table at 0: 1 gives print and 123 gives split-join. Zero and
    // negative numbers are caught here before they can index the table.
    if (number < 1 || number > kToolbarPictureCount)
        return QString();
    return QString::fromLatin1(kPictureNames[number - 1]);
}

QImage toolbarPicture(int number, int size)
{
    const QString name = toolbarPictureName(number);
    // An empty name stands for a number outside the list. A size of zero or less is turned away
    // too, since no image can be made from it.
    if (name.isEmpty() || size <= 0)
        return QImage();
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(name));
    // A resource that is absent or cannot be parsed gives a null image, which callers can test
    // for, and not a blank square.
    if (!svg.isValid())
        return QImage();
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this fill they would show wherever the SVG
    // paints nothing.
    img.fill(Qt::transparent);
    QPainter p(&img);
    svg.render(&p);
    // Finishes the painting before the image is handed back.
    p.end();
    return img;
}

QIcon toolbarIcon(int number)
{
    const QImage ours = toolbarPicture(number);
    // Our own picture must exist even where the theme has one: without it the icon is null and the
    // theme is not asked.
    if (ours.isNull())
        return QIcon();
    const QIcon icon(QPixmap::fromImage(ours));
    const QString theme = themeNames().value(toolbarPictureName(number));
    // For 6 the name undo maps to edit-undo, and the theme's icon is used if there is one, ours if
    // not. For 9, wrench maps to nothing and ours is returned directly.
    return theme.isEmpty() ? icon : QIcon::fromTheme(theme, icon);
}

QImage navPicture(int number)
{
    // Guards the index into the navigation list, which is shorter than the main one. Number 1
    // becomes 43, pan-up, and 5 becomes 47, zoom-in.
    if (number < 1 || number > kNavPictureCount)
        return QImage();
    return toolbarPicture(kNavPictures[number - 1]);
}

QIcon navIcon(int number)
{
    // The same bounds as in navPicture, but the result goes through toolbarIcon, so the desktop's
    // theme applies here too.
    if (number < 1 || number > kNavPictureCount)
        return QIcon();
    return toolbarIcon(kNavPictures[number - 1]);
}

// Both arguments must be positive: perRow is a divisor and scale sets every size.
QImage toolbarPictureSheet(int perRow, int scale)
{
    const int cell = 16 * scale + 4 * scale;
    // Rounds up so that a last, partly filled row gets its space: 123 pictures at 16 per row give
    // 138 / 16 = 8 rows. At scale 3 a cell is 60 wide and a row 84 high, so the sheet is 960 by
    // 672.
    const int rows = (kToolbarPictureCount + perRow - 1) / perRow;
    QImage sheet(perRow * cell, rows * (cell + 8 * scale), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(192, 192, 192));
    QPainter p(&sheet);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(6 * scale);
    p.setFont(f);
    for (int n = 1; n <= kToolbarPictureCount; ++n) {
        // Picture 17 at 16 per row falls in column 0 of row 1; at scale 3 its corner is at (6,
        // 90).
        const int col = (n - 1) % perRow, row = (n - 1) / perRow;
        const QPoint at(col * cell + 2 * scale, row * (cell + 8 * scale) + 2 * scale);
        p.fillRect(QRect(at, QSize(16 * scale, 16 * scale)), QColor(236, 236, 236));
        // The picture is drawn at its default 16 pixels and then enlarged, so the sheet shows the
        // pixels a toolbar would show, not a sharper drawing.
        p.drawImage(QRect(at, QSize(16 * scale, 16 * scale)), toolbarPicture(n));
        p.setPen(Qt::black);
        p.drawText(QRect(at.x(), at.y() + 16 * scale, 16 * scale, 8 * scale), Qt::AlignCenter, QString::number(n));
    }
    return sheet;
}

} // namespace tess
