// Targets of the files the designer exchanges with others: the KLD import, the KLD read as a
// pin list, the die data table, the net list target report the tier assignment reads, and the
// spreadsheet hand-off files with their records that a program folder holds.
#include "FuzzTargets.h"
#include "FuzzSession.h"

#include "core/LineReader.h"
#include "core/ProgramState.h"
#include "core/ProjectLoad.h"
#include "core/Prompter.h"
#include "core/ScopedValue.h"
#include "core/Services.h"
#include "core/ViewHooks.h"
#include "exchange/DieDataTable.h"
#include "exchange/HandOff.h"
#include "exchange/KldReader.h"
#include "exchange/ReadBack.h"
#include "tiers/AssignListing.h"
#include "tiers/Snap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace tess::fuzz {


void runKldImport(const QByteArray &data)
{
    ProgramState s = SmallDesign();
    float sx = 0, sy = 0;
    if (!KldImportScales(s, sx, sy))
        return;
    ImportKldLines(s, splitLinesAnyEol(data), [&s](int pad) { SnapToTier(s, pad); });
}

void runKldPinList(const QByteArray &data)
{
    KldToPinListLines(splitLinesAnyEol(data), FuzzFolder() + QStringLiteral("fuzz.PinList"),
                      QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
}

void runDieData(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    // The first byte chooses the tab, the comma or the tab separator and the origin mode.
    ProgramState s = SmallDesign();
    const char mode = data.front();
    s.CommaSeparated = mode & 1;
    s.Center = mode & 2;
    if (!DieDataProblem(s).isEmpty())
        return;
    ImportDieDataLines(s, splitLinesAnyEol(data.mid(1)), mode & 4, [&s](int pad) { SnapToTier(s, pad); });
    DieDataLines(s, mode & 4);
}

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

[[noreturn]] void broken(const char *what, const QString &file)
{
    std::fprintf(stderr, "hand-off: %s: %s\n", what, qPrintable(file));
    std::abort();
}

} // namespace

void runHandOff(const QByteArray &data)
{
    // The bytes give, name by name (DieData, DieData_2, ...), the file of the name with its
    // bytes or none, and the record beside it: none, "writing", the file's own size and time, or
    // a text of the input. No record may hold a stamp the file does not have and still see the
    // file removed, and a file that no record calls unchanged is never touched.
    const QString folder = FuzzFolder() + QStringLiteral("handoff");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    qsizetype at = 0;
    auto next = [&] { return at < data.size() ? quint8(data[at++]) : quint8(0); };
    auto take = [&](int most) {
        const QByteArray out = data.mid(at, next() % most);
        at += out.size();
        return out;
    };
    struct Left {
        QString file;
        QByteArray bytes;
        bool there = false;
        bool unchanged = false; // its record says so: it must go, or be the one taken
        bool mayGo = false;     // unchanged, or empty: nothing of the person's
    };
    std::vector<Left> left;
    for (int number = 1; number <= 6 && at < data.size(); ++number) {
        const quint8 kind = next();
        Left l;
        l.file = folder + QStringLiteral("/DieData") + (number > 1 ? QStringLiteral("_%1").arg(number) : QString())
            + (kind & 1 ? QStringLiteral(".tsv") : QStringLiteral(".csv"));
        l.there = kind & 2;
        l.bytes = take(24);
        if (l.there && !write(l.file, l.bytes))
            return;
        const QFileInfo info(l.file);
        const QByteArray stamp = l.there ? QByteArray::number(info.size()) + ' '
                                               + QByteArray::number(info.lastModified().toMSecsSinceEpoch())
                                         : QByteArray();
        QByteArray record;
        switch ((kind >> 2) & 3) {
        case 0: break;
        case 1: record = "writing\n"; break;
        case 2: record = stamp + '\n'; break;
        case 3: record = take(24); break;
        }
        if ((kind >> 2) & 3) {
            if (!write(HandOffLockPath(l.file), record))
                return;
            const QByteArray said = record.left(64).trimmed();
            l.unchanged = l.there && (said.isEmpty() ? l.bytes.isEmpty() : said == "writing" || said == stamp);
        }
        l.mayGo = l.unchanged || (l.there && l.bytes.isEmpty());
        left.push_back(l);
    }

    HandOffFile handOff;
    HandOffFile::Leftovers found;
    if (!handOff.take(folder + QStringLiteral("/DieData"), QStringLiteral(".csv"), 8, &found, nullptr))
        broken("no name taken", folder);
    for (const Left &l : left) {
        if (l.file == handOff.path()) {
            if (l.there && !l.mayGo)
                broken("a file not left unchanged was taken over", l.file);
            continue;
        }
        if (l.there && !l.mayGo && bytesOf(l.file) != l.bytes)
            broken("a file not left unchanged was touched", l.file);
        if (l.unchanged && QFileInfo::exists(l.file))
            broken("an unchanged file of a killed run was left", l.file);
        if (QFileInfo::exists(HandOffLockPath(l.file)))
            broken("a record was left", l.file);
    }
    handOff.record();
    handOff.release(true);
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.endsWith(QLatin1String(".lock")))
            broken("a record was left after the hand-off ended", name);
}

void runReadBack(const QByteArray &data)
{
    // The table handed off, its lines up to the first NUL; then the words of a logged line that
    // say what came back. Rows that read are logged again to the same rows.
    const qsizetype nul = data.indexOf('\0');
    const QStringList handedOff = nul < 0 ? QStringList() : splitLinesAnyEol(data.left(nul));
    const QString words = QString::fromUtf8(nul < 0 ? data : data.mid(nul + 1));
    std::optional<QString> items;
    if (!ReadReadBackWords(words, &items) || !items)
        return;
    const std::optional<QStringList> lines = ReadBackLines(*items, handedOff);
    if (!lines)
        return;
    const QString again = ReadBackWord(handedOff, *lines);
    std::optional<QString> againItems;
    if (again.isEmpty() ? *lines != handedOff
                        : !ReadReadBackWords(again, &againItems) || !againItems
                              || ReadBackLines(*againItems, handedOff) != lines) {
        std::fprintf(stderr, "read-back: the rows do not read back as logged: %s\n", qPrintable(again.left(200)));
        std::abort();
    }
}

void runTargetReport(const QByteArray &data)
{
    const QStringList listing = ListingLines(data);
    ListingKeys(listing, false);
    ListingKeys(listing, true);
}

} // namespace tess::fuzz
