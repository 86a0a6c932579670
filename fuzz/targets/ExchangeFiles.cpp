// Targets of the files the designer exchanges with others: the KLD import, the KLD read as a
// pin list, the die data table, and the net list target report the tier assignment reads.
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
#include "exchange/KldReader.h"
#include "tiers/AssignListing.h"
#include "tiers/Snap.h"

#include <QFile>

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

void runTargetReport(const QByteArray &data)
{
    const QStringList listing = ListingLines(data);
    ListingKeys(listing, false);
    ListingKeys(listing, true);
}

} // namespace tess::fuzz
