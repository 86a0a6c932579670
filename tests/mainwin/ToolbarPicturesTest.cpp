#include "mainwin/ToolbarPictures.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

int opaquePixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 128;
    return n;
}

QByteArray bytes(const QImage &img)
{
    const QImage c = img.convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char *>(c.constBits()), c.sizeInBytes());
}

// A picture drawn four times as large and averaged back to 16 x 16: the shapes and colours
// the picture covers, free of how a renderer snaps small text to pixels.
QImage averaged16(const QImage &big)
{
    const QImage in = big.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int f = in.width() / 16;
    QImage out(16, 16, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            int s[4] = {0, 0, 0, 0};
            for (int j = 0; j < f; ++j) {
                const QRgb *line = reinterpret_cast<const QRgb *>(in.constScanLine(y * f + j));
                for (int i = 0; i < f; ++i) {
                    const QRgb q = line[x * f + i];
                    s[0] += qRed(q), s[1] += qGreen(q), s[2] += qBlue(q), s[3] += qAlpha(q);
                }
            }
            const int n = f * f;
            reinterpret_cast<QRgb *>(out.scanLine(y))[x] =
                qRgba((s[0] + n / 2) / n, (s[1] + n / 2) / n, (s[2] + n / 2) / n, (s[3] + n / 2) / n);
        }
    return out;
}

// Premultiplied, so that the colour of a pixel that is hardly there counts for as little.
int largestDifference(const QImage &image, const QImage &reference)
{
    const QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int most = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = reinterpret_cast<const QRgb *>(a.constScanLine(y))[x];
            const QRgb q = reinterpret_cast<const QRgb *>(b.constScanLine(y))[x];
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

} // namespace

TEST(ToolbarPictures, EveryNumberHasAVisiblePicture)
{
    for (int n = 1; n <= kToolbarPictureCount; ++n) {
        const QImage img = toolbarPicture(n);
        ASSERT_EQ(img.size(), QSize(16, 16)) << n;
        EXPECT_GT(opaquePixels(img), 12) << n;
    }
    EXPECT_TRUE(toolbarPicture(0).isNull());
    EXPECT_TRUE(toolbarPicture(124).isNull());
    EXPECT_TRUE(toolbarPictureName(124).isEmpty());
    EXPECT_TRUE(navPicture(12).isNull());
    EXPECT_EQ(bytes(navPicture(1)), bytes(toolbarPicture(43)));

    const char *sheet = getenv("ICON_SHEET");
    if (sheet)
        toolbarPictureSheet(16, 4).save(QString::fromLocal8Bit(sheet));
}

TEST(ToolbarPictures, PicturesThatStandForDifferentThingsDiffer)
{
    // The state pictures of the main toolbar and the options toolbar must tell their choices apart.
    for (const std::vector<int> &group :
         {std::vector<int>{43, 44, 45, 46, 47, 48, 49, 50, 51}, std::vector<int>{31, 32, 33},
          std::vector<int>{97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108},
          std::vector<int>{24, 25, 26, 27}, std::vector<int>{15, 42, 16, 95, 109, 110},
          std::vector<int>{28, 29, 30, 33, 34, 35, 39, 41, 36}, std::vector<int>{10, 21, 22, 23, 7, 5, 52, 53, 123},
          std::vector<int>{3, 2, 4, 1, 5, 7, 86, 108, 49}, std::vector<int>{17, 18, 19, 20, 37, 38}}) {
        QSet<QByteArray> seen;
        for (int n : group) {
            const QByteArray b = bytes(toolbarPicture(n));
            EXPECT_FALSE(seen.contains(b)) << "picture " << n << " repeats one of its group";
            seen.insert(b);
        }
    }
}

// tests/data/icons/toolbar-pictures.png holds each number's picture (16 to a row) as it must
// look. Text and arcs may fall on the pixels a little differently; a wrong or changed picture
// (even one digit, a plus for a minus) differs far more. TOOLBAR_PICTURES_REFERENCE=file
// writes the sheet of the present pictures, for a picture changed on purpose.
TEST(ToolbarPictures, EveryNumberLooksAsItsReferenceDoes)
{
    QImage sheet(16 * 16, 16 * ((kToolbarPictureCount + 15) / 16), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    for (int n = 1; n <= kToolbarPictureCount; ++n) {
        QPainter p(&sheet);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage((n - 1) % 16 * 16, (n - 1) / 16 * 16, averaged16(toolbarPicture(n, 64)));
    }
    if (const char *out = getenv("TOOLBAR_PICTURES_REFERENCE"))
        sheet.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(out));

    const QImage reference(QStringLiteral(TEST_DATA_DIR "/icons/toolbar-pictures.png"));
    ASSERT_EQ(reference.size(), sheet.size());
    for (int n = 1; n <= kToolbarPictureCount; ++n) {
        const QRect cell((n - 1) % 16 * 16, (n - 1) / 16 * 16, 16, 16);
        EXPECT_LE(largestDifference(sheet.copy(cell), reference.copy(cell)), 48)
            << "picture " << n << " (" << toolbarPictureName(n).toStdString() << ".svg)";
    }
}

// A theme's picture under the freedesktop name of the same action comes first; our own
// picture stands in where the theme has none, and for actions the names do not cover.
TEST(ToolbarPictures, TheIconThemeComesFirstWhereItHasTheAction)
{
    // The theme of the process is put back however the test ends.
    struct KeepTheme {
        QStringList paths = QIcon::themeSearchPaths();
        QString name = QIcon::themeName();
        ~KeepTheme()
        {
            QIcon::setThemeName(name);
            QIcon::setThemeSearchPaths(paths);
        }
    } keep;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir theme(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(QDir().mkpath(theme.filePath(QStringLiteral("16x16/actions"))));
    QFile index(theme.filePath(QStringLiteral("index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=plain\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(theme.filePath(QStringLiteral("16x16/actions/document-save.png"))));
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(QStringLiteral("plain"));

    const auto shown = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    EXPECT_EQ(bytes(shown(toolbarIcon(4))), bytes(red));                    // Save Project
    EXPECT_EQ(bytes(shown(toolbarIcon(2))), bytes(toolbarPicture(2)));      // Open: not in this theme
    EXPECT_EQ(bytes(shown(toolbarIcon(52))), bytes(toolbarPicture(52)));    // Fan Out: no such name
    EXPECT_EQ(bytes(shown(navIcon(5))), bytes(toolbarPicture(47)));         // Zoom In: not in this theme
    EXPECT_TRUE(toolbarIcon(0).isNull());
}
