// The generator of random sessions: what it draws, from seeds and from bytes, and the design it
// writes.

#include "support/RandomSessions.h"

#include "commands/CommandTable.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;
using namespace tess::test;

namespace {

const SessionDesign &sample()
{
    static const SessionDesign d = sampleSessionDesign();
    return d;
}

const SessionDesign &generated()
{
    static QTemporaryDir folder;
    static const SessionDesign d = writeGeneratedDesign(folder.path());
    return d;
}

// The generator itself: the same seed or bytes give the same session; every session is of 20 to
// 200 lines and names files in the work folder (whole or relative to the current folder) or
// without a folder only.
TEST(SessionGenerator, DrawsTheSameSessionFromTheSameChoices)
{
    Choices a(7), b(7), c(8);
    const QStringList first = drawSession(a, generated());
    EXPECT_EQ(first, drawSession(b, generated()));
    EXPECT_NE(first, drawSession(c, generated()));

    const QByteArray bytes("\x03\x91\x10\xfe\x00\x44replay", 12);
    Choices x(bytes), y(bytes);
    EXPECT_EQ(drawSession(x, sample()), drawSession(y, sample()));
    EXPECT_TRUE(x.exhausted());
    Choices none{QByteArray()};
    EXPECT_EQ(drawSession(none, sample()).size(), 20) << "past their end every choice is the first";
}

TEST(SessionGenerator, SessionsStayInTheWorkFolder)
{
    for (quint64 seed = 0; seed < 60; ++seed) {
        const SessionDesign &d = seed % 2 ? generated() : sample();
        Choices choices(seed);
        const QStringList lines = drawSession(choices, d);
        ASSERT_GE(lines.size(), 20) << seed;
        EXPECT_LE(lines.size(), 200) << seed;
        for (const QString &l : lines) {
            EXPECT_FALSE(l.contains(QLatin1String("/")) && !l.contains(QLatin1String("%WORK%/"))
                         && !l.contains(QLatin1String("%REL%/")))
                << seed << ": " << l.toStdString();
            EXPECT_NE(codeOfLine(l), QStringLiteral("EXIT")) << seed;
            EXPECT_NE(codeOfLine(l), QStringLiteral("STOP")) << seed;
        }
    }
}

// Over a few hundred sessions every code of the table is drawn but the two that end a run.
TEST(SessionGenerator, ReachesEveryCodeOfTheTable)
{
    QSet<QString> drawn;
    for (quint64 seed = 0; seed < 300; ++seed) {
        Choices choices(seed);
        for (const QString &l : drawSession(choices, seed % 2 ? generated() : sample()))
            drawn.insert(codeOfLine(l));
    }
    for (const CommandInfo &c : CommandTable::all()) {
        const QString code = QString::fromLatin1(c.code);
        if (code != QLatin1String("EXIT") && code != QLatin1String("STOP"))
            EXPECT_TRUE(drawn.contains(code)) << code.toStdString();
    }
}

// The lines read by the rules most recently added are drawn: Flip Die to either state, file
// names in double quotes (with a quote doubled inside), empty names in quotes, as a file's
// name and among a list's names, and file names relative to the current folder.
TEST(SessionGenerator, DrawsFlipsQuotedFileNamesAndEmptyQuotedNames)
{
    // The file lines whose command adds an extension, and so takes a name followed by Exact.
    const QSet<QString> takeExact{"FLP",  "FSPA",  "FLNL",     "FLPL",      "FLPLA", "FSPLA", "FEKLDA",
                                  "FECSVA", "FEDSA", "FEDXFA", "FIKLDAPL", "FIKLDAPLA", "SDL", "SDSSF",
                                  "SDLSF", "NLX",   "NLXU",     "DXFBSF",    "DXFSSF"};
    QSet<QString> seen;
    for (quint64 seed = 0; seed < 300; ++seed) {
        Choices choices(seed);
        for (const QString &l : drawSession(choices, seed % 2 ? generated() : sample())) {
            const QString args = l.section(QLatin1Char('='), 1);
            if (codeOfLine(l) == QLatin1String("FLIP"))
                seen.insert(QStringLiteral("FLIP=") + args);
            if (args.startsWith(QLatin1String("\"%WORK%/")) && args.endsWith(QLatin1Char('"')))
                seen.insert(QStringLiteral("a quoted path"));
            if (args.startsWith(QLatin1String("\"%WORK%/")) && args.mid(1, args.size() - 2).contains(QLatin1String("\"\"")))
                seen.insert(QStringLiteral("a doubled quote in a quoted path"));
            if (args == QLatin1String("\"\""))
                seen.insert(QStringLiteral("an empty quoted name"));
            if (args.startsWith(QLatin1String("\"%WORK%/")) && args.endsWith(QLatin1String(" Exact"), Qt::CaseInsensitive)) {
                EXPECT_TRUE(takeExact.contains(codeOfLine(l))) << l.toStdString();
                seen.insert(QStringLiteral("a file named exactly"));
                seen.insert(QStringLiteral("Exact on ") + codeOfLine(l));
            }
            if (args.contains(QLatin1String(" \"\"")))
                seen.insert(QStringLiteral("an empty quoted name in a list"));
            if (args.startsWith(QLatin1String("%REL%/")) || args.startsWith(QLatin1String("\"%REL%/")))
                seen.insert(QStringLiteral("a name relative to the current folder"));
            if (args.startsWith(QLatin1String("./%REL%/")) || args.startsWith(QLatin1String("\"./%REL%/")))
                seen.insert(QStringLiteral("a name relative to ./"));
            if (args.contains(QLatin1String("%REL%/")) && args.endsWith(QLatin1String(" Exact"), Qt::CaseInsensitive))
                seen.insert(QStringLiteral("a relative name named exactly"));
        }
    }
    for (const char *kind : {"FLIP=Yes", "FLIP=No", "a quoted path", "a doubled quote in a quoted path",
                             "an empty quoted name", "an empty quoted name in a list", "a file named exactly",
                             "a name relative to the current folder", "a name relative to ./",
                             "a relative name named exactly"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(kind))) << kind;
    // Not one command's line only: the form reaches several of them.
    int exactCodes = 0;
    for (const QString &k : seen)
        exactCodes += k.startsWith(QLatin1String("Exact on ")) ? 1 : 0;
    EXPECT_GE(exactCodes, 4);
}

// The generated design: its pin list loads, with the names that hold blanks and ":" as rows.
TEST(SessionGenerator, GeneratedDesignHoldsNamesWithBlanksAndColons)
{
    const SessionDesign &d = generated();
    EXPECT_GE(d.pads.size(), 30);
    EXPECT_TRUE(d.nets.contains(QStringLiteral("VDD CORE")));
    EXPECT_TRUE(d.nets.contains(QStringLiteral("BUS:0")));
    EXPECT_TRUE(d.pkgPins.contains(QStringLiteral("B:3")));
    EXPECT_TRUE(d.pkgPins.contains(QStringLiteral("P 1")));
    const ReplayResult r = checkReplay({}, d.design);
    EXPECT_TRUE(r.passed) << r.report().toStdString();
    EXPECT_TRUE(r.sessionFailures.isEmpty()) << r.report().toStdString();
    EXPECT_TRUE(r.project.contains("Pad=BUS:0,")) << r.report().toStdString();
    EXPECT_TRUE(r.project.contains(",P 1,")) << r.report().toStdString();
}

// The generated design holds nets and package pins with small letters beside their twins in
// capitals, and the sessions name them both in double quotes (the very name) and without (read
// in capitals).
TEST(SessionGenerator, DrawsSmallLetterNamesAndTheirTwins)
{
    const SessionDesign &d = generated();
    for (const char *name : {"vdd_a", "VDD_A"})
        EXPECT_TRUE(d.nets.contains(QLatin1String(name))) << name;
    for (const char *name : {"q1", "Q1"})
        EXPECT_TRUE(d.pkgPins.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(d.components.contains(QStringLiteral("u 7:A")));
    int quoted = 0, plain = 0;
    for (quint64 seed = 1; seed < 400; seed += 2) {
        Choices choices(seed);
        for (const QString &l : drawSession(choices, d)) {
            quoted += l.contains(QLatin1String("\"vdd_a\"")) || l.contains(QLatin1String("\"q1\"")) ? 1 : 0;
            plain += l.contains(QRegularExpression(QStringLiteral("[ =:](vdd_a|q1)( |:|$)"))) ? 1 : 0;
        }
    }
    EXPECT_GE(quoted, 10);
    EXPECT_GE(plain, 10);
    const ReplayResult r = checkReplay({}, d.design);
    EXPECT_TRUE(r.project.contains("Pad=vdd_a,37,q1,")) << r.report().toStdString();
    EXPECT_TRUE(r.project.contains("Pad=VDD_A,38,Q1,")) << r.report().toStdString();
}

} // namespace
