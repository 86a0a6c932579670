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
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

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
        if (qint64(w) * h * 4 > 64 * 1024 * 1024)
            return {};
        QImage img(w, h, f);
        if (!img.isNull()) {
            if (f == QImage::Format_Mono || f == QImage::Format_Indexed8)
                img.setColorCount(2);
            img.fill(0);
        }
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
