// Targets of the design's files: the project file, the pin list, the net list and the die
// picture.
#include "FuzzTargets.h"
#include "FuzzSession.h"

#include "core/LineReader.h"
#include "core/ProgramState.h"
#include "core/ProjectFile.h"
#include "core/ProjectLoad.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "dieview/DieViewRenderer.h"
#include "dieview/Navigation.h"
#include "netlist/DiePicture.h"
#include "netlist/NetListTables.h"
#include "netlist/PinListFile.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <sys/mman.h>

namespace tess::fuzz {

void runProject(const QByteArray &data)
{
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    Services sv{s, prompter, view};
    InstallDiePictureHook(s);
    s.FilnFileName = FuzzFolder() + QStringLiteral("fuzz.prj");
    DoDoOpenText(sv, data);
    // What was read is saved again as it stands.
    ProjectFileBytes(s);
    // Opened from a file, with the files it names opened as one set with it: only a project
    // naming files in the fuzzing folder.
    if (NamesOtherPlaces(data))
        return;
    const QString file = FuzzFolder() + QStringLiteral("fuzz-open.prj");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
        return;
    out.close();
    ProgramState opened;
    Services osv{opened, prompter, view};
    InstallDiePictureHook(opened);
    opened.FilnFileName = file;
    DoDoOpen(osv);
}

void runPinList(const QByteArray &data)
{
    ProgramState s;
    const PinListReadResult r = LoadPinList(s, splitLinesAnyEol(data));
    if (!r.ok)
        return;
    NetListFromPins(s);
    // The rows placed on a die of the pin list's size, as a load of a blank die does.
    s.DieWidth = s.PinListDieWidth;
    s.DieHeight = s.PinListDieHeight;
    s.Center = s.PinListOrigin.compare(QLatin1String("CENTER"), Qt::CaseInsensitive) == 0;
    s.DieOutlineEX = 30000;
    s.DieOutlineEY = 22500;
    if (ComputeDieScale(s)) {
        for (const PinListPin &row : s.PinListPins)
            s.Pads.push_back(PadFromPinRow(s, row));
    }
    QStringList body;
    PinListBody(s, body);
}

void runNetList(const QByteArray &data)
{
    ProgramState s;
    const NetListReadResult r = ReadEdWinXP(s, splitLinesAnyEol(data));
    if (!r.ok)
        return;
    BuildSortData(s);
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    SortByNetReport(s, now);
    SortByRefReport(s, now);
    NetListStatsReport(s, now);
    QStringList parts;
    for (const NamePair &c : s.Components)
        parts << c.Name1;
    SortComponentList(parts);
}

namespace {
constexpr qint64 BlankBytes = 64 * 1024 * 1024;

// The bytes of a blank picture as QImage::fill(0) leaves them, kept from one input to the
// next: filling up to 64 MB for every input cost far more than the load and the drawing that
// follow. The pictures made on them are only read (a change would copy them first). Mapped
// outside the heap, they are not searched by every leak check.
const uchar *blankBytes(QImage::Format f, qsizetype size)
{
    auto map = [] {
        void *p = mmap(nullptr, BlankBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : static_cast<quint32 *>(p);
    };
    if (f != QImage::Format_RGB32) {
        static const quint32 *const zeros = map(); // zero in every other format
        return reinterpret_cast<const uchar *>(zeros);
    }
    static quint32 *const opaque = map();
    static const quint32 pixel = [] {
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(0);
        return *reinterpret_cast<const quint32 *>(one.constBits());
    }();
    static qsizetype filled = 0; // in pixels
    if (opaque && size / 4 > filled) {
        std::fill(opaque + filled, opaque + size / 4, pixel);
        filled = size / 4;
    }
    return reinterpret_cast<const uchar *>(opaque);
}

// "SIZE" followed by width and height (16 bits each, big endian) and a format number makes a
// blank picture of that size: the sizes a picture file can hold without the file's bytes.
QImage pictureOf(const QByteArray &data)
{
    if (data.startsWith("SIZE") && data.size() >= 9) {
        const auto *b = reinterpret_cast<const uchar *>(data.constData() + 4);
        const int w = qFromBigEndian<quint16>(b);
        const int h = qFromBigEndian<quint16>(b + 2);
        static const QImage::Format formats[] = {QImage::Format_Mono, QImage::Format_Indexed8,
                                                 QImage::Format_RGB32, QImage::Format_ARGB32};
        const QImage::Format f = formats[b[4] % 4];
        // Beyond 64 MB a picture is refused by the reader anyway.
        if (qint64(w) * h * 4 > BlankBytes)
            return {};
        const int depth = QImage::toPixelFormat(f).bitsPerPixel();
        const qsizetype bytesPerLine = (qsizetype(w) * depth + 31) / 32 * 4; // as QImage lays it out
        QImage img(blankBytes(f, bytesPerLine * h), w, h, bytesPerLine, f);
        if (!img.isNull() && (f == QImage::Format_Mono || f == QImage::Format_Indexed8))
            img.setColorCount(2);
        return img;
    }
    QImageReader::setAllocationLimit(64);
    return QImage::fromData(data);
}
} // namespace

void runDiePicture(const QByteArray &data)
{
    const QImage img = pictureOf(data);
    if (img.isNull())
        return; // the load reports an unreadable picture before it uses it
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    Services sv{s, prompter, view};
    SetDieViewSize(s, 9000, 6750);
    SetOverviewWidth(s, 2400);
    s.DieWidth = QStringLiteral("2000");
    s.DieHeight = QStringLiteral("1500");
    TakeDiePicture(s, img, FuzzFolder() + QStringLiteral("die.bmp"), true);
    {
        ScopedValue<bool> quiet(s.CalledByCode, true);
        NavTBclk(sv, QStringLiteral("ZoomAll"));
    }
    DieViewRenderer renderer(s);
    QImage canvas(160, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    renderer.paint(painter, canvas.size());
}

} // namespace tess::fuzz
