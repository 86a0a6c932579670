/*
 * Prepares a work folder for the tests in three steps: it copies the sample in, reads the net
 * names out of the copied project, and writes and runs one script that builds on them. The calling
 * test supplies both folders, and home must already be set up for a script run. The ASSERT checks
 * need a void function, and a failed one leaves only that function.
 */
#pragma once

// The sample design tiered by script, with Keep Edges on, and then two pads made with Create
// Pad: 329 left without a tier, 330 moved onto tier 4. Kept edges give neither a side. The
// design is saved as Sided.prj and exported as Sided.kld, beside a copy of the sample.
#include "e2e/ScriptRun.h"

#include <QSet>

namespace tess::e2e {

inline void copySampleInto(const QString &folder)
{
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    // Plain files only, and QFile::copy does not replace a file that is already there.
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), folder + QLatin1Char('/') + f.fileName());
}

inline void exportSampleWithSideLessPads(const QString &home, const QString &work)
{
    copySampleInto(work);
    const QString project = work + QStringLiteral("/Chip328.prj");
    QStringList signalNets;
    // Seeded with the nets that tiers 1 to 3 take by name below, so that only the others reach
    // tier 4.
    QSet<QString> seen{QStringLiteral("VSS"), QStringLiteral("VDD"), QStringLiteral("V33")};
    for (const QString &l : tess::splitLinesAnyEol(readBytes(project))) {
        // The net is the first field after "Pad=": a row "Pad=NET5,5,..." gives NET5.
        const QString net = l.mid(4).section(QLatin1Char(','), 0, 0);
        if (l.startsWith(QLatin1String("Pad=")) && !seen.contains(net)) {
            seen.insert(net);
            signalNets << net;
        }
    }
    ASSERT_GT(signalNets.size(), 100);
    QStringList script = {QStringLiteral("FLP=") + project};
    const char *types[] = {"Ground", "Power", "Power", "Signal"};
    // The FOTD values come out as 100, 250, 400 and 550.
    for (int t = 1; t <= 4; ++t)
        script << QStringLiteral("FOTA=%1").arg(t) << QStringLiteral("FOTT=%1 %2").arg(t).arg(QLatin1String(types[t - 1]))
               << QStringLiteral("FOTD=%1 %2").arg(t).arg(100 + 150 * (t - 1)) << QStringLiteral("FOPW=%1 40").arg(t)
               << QStringLiteral("FOPH=%1 120").arg(t) << QStringLiteral("FOW2P=%1 10").arg(t)
               << QStringLiteral("FOP2P=%1 10").arg(t);
    // The order matters: FOKE=Yes stands before both DPCR lines, WBPMT needs the second pad to
    // exist, and the export and save come last so that they hold both pads.
    script << QStringLiteral("AS") << QStringLiteral("ASN") << QStringLiteral("ASA=No")
           << QStringLiteral("ASM=(0:1) VSS") << QStringLiteral("ASM=(0:2) VDD") << QStringLiteral("ASM=(0:3) V33")
           << QStringLiteral("ASM=(0:4) ") + signalNets.join(QLatin1Char(' ')) << QStringLiteral("ASAPPLY")
           << QStringLiteral("WBPSA") << QStringLiteral("FO") << QStringLiteral("FOKE=Yes")
           << QStringLiteral("FOCANCEL") << QStringLiteral("DPCR=(100.000:200.000) (60.000:80.000)")
           << QStringLiteral("DPCR=(-300.000:-400.000) (50.000:30.000)") << QStringLiteral("WBPMT=4 330")
           << QStringLiteral("FEKLDA=") + work + QStringLiteral("/Sided.kld")
           << QStringLiteral("FSPA=") + work + QStringLiteral("/Sided.prj");
    const QString file = work + QStringLiteral("/sided.vud");
    writeText(file, (script.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    const ScriptRun r = runScript(home, file, work);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(work + QStringLiteral("/Sided.kld")));
}

} // namespace tess::e2e
