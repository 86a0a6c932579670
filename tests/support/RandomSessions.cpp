/*
 * Builds random command sessions for the replay check and runs one per seed. A single stream of
 * choices, from a seeded generator or from given bytes, decides how long a session is, which codes
 * come up by weight, which argument form each takes and how the line is spelt. The design supplies
 * the names, files and coordinate ranges, so its lists are filled before a line is drawn. Part of
 * the draws are malformed or out of range, so that refused input is replayed along with accepted
 * input. For a failing run, commands on blocked files are inserted from a second stream, then the
 * lines go to the replay check and the outcome is summed up per code.
 */
#include "support/RandomSessions.h"

#include "commands/CommandTable.h"
#include "core/LineReader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace tess::test {

// The stream has one of two sources, fixed here for its whole life: a generator started from the
// seed, or the bytes of the other constructor. Everything drawn later depends on the draws before
// it, so an added, dropped or moved draw changes the rest of the session for a given seed.
Choices::Choices(quint64 seed) : fromBytes_(false), rng_(seed) {}

// Bytes let the caller steer a session choice by choice. They need not be long enough: once they
// run out, below() goes on with zero bytes, so each later choice falls on its first option.
Choices::Choices(const QByteArray &bytes) : fromBytes_(true), bytes_(bytes) {}

// Gives a number from 0 to bound - 1. With the generator the numbers are evenly spread; with bytes
// the remainder favours the low ones a little. For a bound of 100, one byte gives 0 to 55 from
// three values each and 56 to 99 from two, so a 50 percent chance comes true for 150 of 256 bytes.
quint32 Choices::below(quint32 bound)
{
    // With one option or none there is nothing to choose, and the stream is not moved on. This
    // also keeps bound - 1 from wrapping round at 0 and the remainder from dividing by 0.
    if (bound <= 1)
        return 0;
    if (!fromBytes_)
        return quint32(std::uniform_int_distribution<quint32>(0, bound - 1)(rng_));
    // As many bytes as the bound needs, so that a byte chooses among at most 256 and a
    // change of one byte changes one choice.
    quint32 value = 0;
    // range counts how many values the bytes read so far can tell apart. A bound of 256 takes one
    // byte, 257 takes two, and 10001, which number() uses, takes two.
    for (quint32 range = 1; range < bound && range != 0; range <<= 8) {
        // Past the end a zero stands in, while the position still moves on. A session drawn from
        // too few bytes, or from none, therefore still comes to its end.
        const quint8 b = at_ < bytes_.size() ? quint8(bytes_[at_]) : 0;
        ++at_;
        value = (value << 8) | b;
        // Leaves after the fourth byte. At that point range is 0x1000000, and another shift by 8
        // would push its only bit out of the 32.
        if (range > (0xFFFFFFFFu >> 8))
            break;
    }
    return value % bound;
}

namespace {

// What a line of a session is made of: its code and its argument text; no text: no "=".
using Args = std::optional<QString>;

// Turns choices into the pieces of a command line: numbers, tiers, names, points and file names.
// It keeps references to the stream and the design, so both must outlive it. It holds no other
// state: what a method returns depends only on the design and on where the stream stands.
class Drawer {
public:
    Drawer(Choices &choices, const SessionDesign &design) : c_(choices), d_(design) {}

    quint32 below(quint32 n) { return c_.below(n); }
    // True for that many of the 100 possible draws: never for 0, and for every draw from 100 up.
    // An exhausted byte stream draws 0, which makes any percentage above 0 come true.
    bool chance(int percent) { return int(below(100)) < percent; }
    // The vector must not be empty: below(0) gives 0, and element 0 is then read. The string list
    // version below returns an empty string for that case, since a design may lack names of a
    // kind.
    template <typename T> const T &pick(const std::vector<T> &v) { return v[below(quint32(v.size()))]; }
    QString pick(const QStringList &v) { return v.isEmpty() ? QString() : v[below(quint32(v.size()))]; }
    QString pick(std::initializer_list<const char *> v)
    {
        return QString::fromLatin1(*(v.begin() + below(quint32(v.size()))));
    }

    // A number in [lo, hi], often with more decimals than the precision keeps, now and then
    // outside the range, with a decimal comma or no number at all.
    QString number(double lo, double hi)
    {
        // One draw sorts the number into its kind: of 100, 4 are no number, 3 empty, 7 from the
        // out-of-range branch, 16 in range with extra decimals, 4 with a comma, 2 with a plus sign
        // and 64 plain. The kinds exclude one another, except that the out-of-range branch gets
        // the extra decimals too.
        const int kind = int(below(100));
        if (kind < 4)
            return pick({"abc", "1e3", "1..2", "12a", "-", "x1", "0x10", "1 2"});
        if (kind < 7)
            return QString();
        // Ten thousand equal steps with both ends included. For -300 to 300 a draw of 0 gives
        // -300, 2500 gives -150 and 10000 gives 300.
        double v = lo + (hi - lo) * double(below(10001)) / 10000.0;
        // Only the word "low" is compared, so a quarter of these go below lo. The rest are split
        // by the two chances: half of them above hi, a quarter 0 and a quarter from ten million
        // up. The 0 lies inside the range for shifts and for a centred die, and outside it for
        // sizes, which begin at 1.
        if (kind < 14) // outside the range
            v = pick({"low", "high", "zero", "huge"}) == QLatin1String("low") ? lo - 1 - double(below(1000))
                : chance(50) ? hi + 1 + double(below(1000))
                : chance(50) ? 0.0
                             : 1e7 + double(below(1000));
        int decimals = int(below(4));
        if (kind < 30)
            decimals = 4 + int(below(4)); // finer than any precision
        QString text = QString::number(v, 'f', decimals);
        // The comma shows only where the number has decimals. With none drawn there is no point to
        // replace, and the text stays a plain whole number.
        if (kind >= 30 && kind < 34)
            text.replace(QLatin1Char('.'), QLatin1Char(','));
        // The sign goes in front of whatever is there, so a negative number comes out with two
        // signs, such as "+-150".
        if (kind >= 34 && kind < 36)
            text.prepend(QLatin1Char('+'));
        return text;
    }
    // A whole number from lo to hi, both included: for 1 and 4, below(4) gives 0 to 3 and the
    // result is 1 to 4. hi must not be less than lo, because the span is converted to an unsigned
    // number. In 8 of 100 draws an odd text is returned in its place, whatever the range.
    QString whole(int lo, int hi)
    {
        // Large counts stay within what a session can run through (a step and repeat makes
        // that many pads).
        if (chance(8))
            return pick({"2.5", "-1", "x", "", "250", "1,0", "07"});
        return QString::number(lo + int(below(quint32(hi - lo + 1))));
    }

    QString x() { return number(xLo(), xHi()); }
    QString y() { return number(yLo(), yHi()); }
    QString offset() { return number(-300, 300); }
    QString size() { return number(1, 200); }
    // Joins two texts as "(a:b)" without looking at them. An empty or malformed coordinate passes
    // through, so a point such as "(:12a)" can come out.
    QString point(const QString &a, const QString &b) { return QLatin1Char('(') + a + QLatin1Char(':') + b + QLatin1Char(')'); }
    QString place() { return point(x(), y()); }
    QString shift() { return point(offset(), offset()); }
    // The die outline in picture units (twips of the die picture).
    QString picturePoint() { return point(number(0, 14000), number(0, 14000)); }

    // A tier from 1 to 4. In 8 of 100 draws it is a text outside that range or in another
    // spelling, among them "0", "5" and "2.0".
    QString tier()
    {
        if (chance(8))
            return pick({"0", "5", "2.0", "x", "-1", "1,0", "12"});
        return QString::number(1 + below(4));
    }
    QString yesNo() { return pick({"Yes", "No", "Y", "N", "yes", "no", "nope", "yep", "maybe", "X", "1"}); }

    // A design name as a person writes it: one holding small letters now in double quotes (the
    // very name, as the run log writes it), now without (read in capitals, as older logs name it).
    QString named(const QString &name)
    {
        // A name without small letters, digits alone included, is returned as it is and takes no
        // draw. For the others one draw decides between bare and quoted, so the case of a design's
        // names also influences the choices that follow.
        if (name.toUpper() == name || chance(50))
            return name;
        // Quotes inside the name are doubled before the outer pair is added, so that they can be
        // told from the closing one: A"b becomes "A""b".
        return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }

    QString pad() { return named(rawPad()); }
    QString rawPad()
    {
        // With pads in the design, 72 of 100 draws name one of them. Without any, those draws fall
        // through to the next case, so the share of numbers and SD names rises from 8 to 80 and no
        // empty list is needed.
        const int kind = int(below(100));
        if (kind < 72 && !d_.pads.isEmpty())
            return pick(d_.pads);
        // The numbers begin right after the design's count: with 40 pads they are 41 to 44. They
        // name a pad only if earlier lines of the session have made one, so the same line may work
        // in one session and be refused in another.
        if (kind < 80) // pads a session may have made: the next numbers, stacked-die pads
            return chance(50) ? QString::number(d_.pads.size() + 1 + int(below(4)))
                              : QStringLiteral("SD") + QString::number(1 + below(12));
        if (kind < 90)
            return pick({"0", "9999", "P1", "X", "-1", "1.5", "A B", "sd1"});
        // A near miss of a real name. One with capital letters is put in small letters; one that
        // has none gets a 0 at its end, so "12" becomes "120". The result can still be a pad of
        // the design, as "1" becomes "10". With no pads the name is empty and the result is "0".
        const QString p = pick(d_.pads);
        return p.toLower() != p ? p.toLower() : p + QStringLiteral("0");
    }
    // One to most names, with the separator drawn once for the whole list, so a list never mixes
    // ":" and blanks between its names. The same pad may occur more than once, as the draws do not
    // depend on each other.
    QString pads(int most)
    {
        QStringList out;
        const int n = 1 + int(below(quint32(most)));
        for (int i = 0; i < n; ++i)
            out << pad();
        return out.join(chance(50) ? QStringLiteral(":") : QStringLiteral(" "));
    }
    // Four of five draws name a net of the design where it has any. The others are split evenly
    // between a fixed list, which includes names with ":" and a blank, and a real net in small
    // letters. named() may then quote the latter, which keeps the small letters, or leave it bare.
    QString net()
    {
        if (chance(80) && !d_.nets.isEmpty())
            return named(pick(d_.nets));
        if (chance(50))
            return named(pick({"NEWNET", "n1", "VDD", "Vss", "A:B", "A B"}));
        return named(pick(d_.nets).toLower());
    }
    QString pkgPin()
    {
        if (chance(80) && !d_.pkgPins.isEmpty())
            return named(pick(d_.pkgPins));
        return named(pick({"PP1", "p 2", "Q:3", "absent"}));
    }
    // Works as net() does, with three of four draws on a component of the design. The remaining
    // ones are a real name in small letters, empty if the design has no component, or one of three
    // fixed names.
    QString component()
    {
        if (chance(75) && !d_.components.isEmpty())
            return named(pick(d_.components));
        return named(chance(50) ? pick(d_.components).toLower() : pick({"U9", "NONE", "u1"}));
    }
    // A name the tier lists show: a pad, a package pin or a net, as the list's option shows it.
    QString listName()
    {
        const int k = int(below(3));
        return k == 0 ? pad() : k == 1 ? pkgPin() : net();
    }
    // Mixes the three kinds of name in one list. A name in capitals goes in bare even if it holds
    // a separator itself, such as "VDD CORE" or "BUS:0" of the generated design, so the list may
    // split in more places than it has names.
    QString listNames(int most)
    {
        QStringList out;
        const int n = 1 + int(below(quint32(most)));
        for (int i = 0; i < n; ++i)
            out << listName();
        return out.join(chance(50) ? QStringLiteral(":") : QStringLiteral(" "));
    }

    // A file of the work folder: one the design has, one the session may have written, one
    // that is not there; named in full, relative to the current folder (its folder named from
    // there, or from "./"), without its folder or without its extension; now and then in
    // double quotes (a quote in it doubled), or an empty name in quotes.
    QString file(const QString &ext, const QStringList &designFiles = {})
    {
        // The written names are few and fixed, so that a later command can come upon a file that
        // an earlier one wrote; "Out1" stands twice to double its share. With no design files to
        // offer, the first 40 of 100 draws go to these names as well, and 15 stay with the absent
        // file.
        QString name;
        const int kind = int(below(100));
        if (kind < 40 && !designFiles.isEmpty())
            name = pick(designFiles);
        else if (kind < 85)
            name = pick({"Out1", "Out1", "Out 2", "Out:3", "Out (4)", "Out \"5\""}) + ext;
        else
            name = QStringLiteral("Absent") + ext;
        // Half of the names stand in the work folder in full, and the rest are spread over the
        // shorter forms. A name without a point cannot lose its extension and goes to the last
        // form. There only the name is put in capitals; the %WORK% placeholder is added afterwards
        // and keeps its spelling.
        QString path;
        const int form = int(below(100));
        if (form < 50)
            path = QStringLiteral("%WORK%/") + name;
        else if (form < 58)
            path = QStringLiteral("%REL%/") + name;
        else if (form < 65)
            path = QStringLiteral("./%REL%/") + name;
        else if (form < 85)
            path = name;
        else if (form < 93 && name.contains(QLatin1Char('.')))
            path = QStringLiteral("%WORK%/") + name.left(name.lastIndexOf(QLatin1Char('.')));
        else
            path = QStringLiteral("%WORK%/") + name.toUpper();
        // Two of 100 give up the path for an empty name in quotes or a lone quote. The next 18
        // quote it, which turns Out "5".kld in the work folder into "%WORK%/Out ""5"".kld".
        const int quoting = int(below(100));
        if (quoting < 2)
            return pick({"\"\"", "\""});
        if (quoting < 20)
            return QLatin1Char('"') + QString(path).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        return path;
    }

    // The same for a command that adds its extension to a name without it; now and then a
    // file under another extension named exactly, as a dialog's choice is logged.
    QString exactFile(const QString &ext, const QStringList &designFiles = {})
    {
        // In 92 of 100 draws this is file() unchanged. The others never use ext: they name a file
        // ending in .v2, or one without an extension, and the word after the closing quote is what
        // marks the name as exact.
        if (!chance(8))
            return file(ext, designFiles);
        const QString name = pick({"Out1.v2", "Out 2.v2", "Out \"5\".v2", "Other"});
        const QString folder = pick({"%WORK%/", "%WORK%/", "%REL%/", "./%REL%/"});
        // The opening quote is added here and the closing one comes with the drawn ending. The
        // third ending differs in case and in the number of blanks, so that the marker is also
        // tried in a spelling typed by hand.
        return QLatin1Char('"') + folder + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
               + pick({"\" Exact", "\" Exact", "\"  exact"});
    }

    const SessionDesign &design() const { return d_; }

private:
    // The ranges reach a little past the die on both sides: 5 percent of its width or height. A
    // centred die 5000 wide gives -2750 to 2750, against edges at -2500 and 2500; one 3000 wide
    // with its origin at the lower left gives -150 to 3150.
    double xLo() const { return d_.center ? -d_.dieWidth * 0.55 : -d_.dieWidth * 0.05; }
    double xHi() const { return d_.center ? d_.dieWidth * 0.55 : d_.dieWidth * 1.05; }
    double yLo() const { return d_.center ? -d_.dieHeight * 0.55 : -d_.dieHeight * 0.05; }
    double yHi() const { return d_.center ? d_.dieHeight * 0.55 : d_.dieHeight * 1.05; }

    Choices &c_;
    const SessionDesign &d_;
};

using Form = std::function<Args(Drawer &)>;

// Returns no value at all, which lineOf() writes without "=". An empty string is a different
// answer: it leaves "CODE=" with nothing after it.
Args none(Drawer &) { return std::nullopt; }
// The form keeps only the pointer and reads the text each time it is drawn. The text must
// therefore last as long as the table, as the string literals passed here do.
Form text(const char *t)
{
    return [t](Drawer &) { return Args(QString::fromLatin1(t)); };
}

// Compares extensions without regard to case and keeps the order of the design's list. An empty
// extension matches every file, which the program path forms further down use to name any file of
// the design as a program.
QStringList designFilesOf(const SessionDesign &d, const QString &ext)
{
    QStringList out;
    for (const QString &f : d.files)
        if (f.endsWith(ext, Qt::CaseInsensitive))
            out << f;
    return out;
}

// The argument forms of every code, as users and logs write them, with the odd ones a user
// may type. A code without an entry takes no argument.
const QHash<QString, std::vector<Form>> &forms()
{
    // Built on the first call and then shared by all sessions of the process. This works because
    // the forms keep nothing from one draw to the next: the stream and the design reach them
    // through the Drawer they are given. lineOf() picks evenly among a code's forms, so a form
    // listed twice has twice the share. Of the three for RA, two take no argument.
    static const QHash<QString, std::vector<Form>> table = [] {
        QHash<QString, std::vector<Form>> t;
        auto yn = [](Drawer &g) { return Args(g.yesNo()); };
        auto ynOrNone = std::vector<Form>{none, yn, yn};

        // Commands of the interpreter.
        t["RA"] = {none, none, text("x")};
        t["WAIT"] = {text("0.001"), text("0,002"), text("0"), text("-1"), text("x"), text("0.001 1"), none};
        t["PREVIEW"] = {[](Drawer &g) { return Args(g.file(QStringLiteral(".doc"))); }};
        t["PRINT"] = t["PREVIEW"];
        t["PRINTL"] = t["PREVIEW"];

        // Function keys, scripts.
        t["RUN"] = {[](Drawer &g) { return Args(g.file(QStringLiteral(".vud"), designFilesOf(g.design(), QStringLiteral(".vud")))); },
                    none};

        // View.
        t["PAN"] = {[](Drawer &g) { return Args(g.shift()); }, [](Drawer &g) { return Args(g.offset()); }};
        // The two shapes are crossed on purpose of coverage: PAN also gets a single offset, and
        // PANX also gets a point, so that each command meets the argument of the other.
        t["PANX"] = {[](Drawer &g) { return Args(g.offset()); }, [](Drawer &g) { return Args(g.shift()); }};
        t["PANY"] = t["PANX"];
        t["ZW"] = {[](Drawer &g) { return Args(g.place() + QLatin1Char(' ') + g.place()); },
                   [](Drawer &g) { return Args(g.place()); }};
        for (const char *c : {"VDAP", "VPN", "VSN", "VPNP"})
            t[c] = ynOrNone;
        for (const char *c : {"ZA", "ZI", "ZO", "PL", "PR", "PU", "PD"})
            t[c] = {none, none, none, text("x")};

        // Bond pad moves.
        t["WBPM"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.place()); }};
        t["WBPMXY"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.shift()); }};
        t["WBPMX"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.offset()); }};
        t["WBPMY"] = t["WBPMX"];
        t["WBPSA"] = {none, none, none, text("1")};
        t["WBPSS"] = {none, [](Drawer &g) { return Args(g.pads(4)); }, [](Drawer &g) { return Args(g.pads(4)); }};
        t["WBPMT"] = {[](Drawer &g) { return Args(g.tier()); },
                      [](Drawer &g) { return Args(g.tier() + QLatin1Char(' ') + g.pads(5)); },
                      [](Drawer &g) { return Args(g.tier() + QLatin1Char(' ') + g.pads(5)); }};

        // Step and repeat, split and join.
        t["SR"] = {none,
                   [](Drawer &g) { return Args(g.pad()); },
                   [](Drawer &g) {
                       return Args(g.pad() + QLatin1Char(' ') + g.whole(1, 4) + QLatin1Char(' ') + g.shift());
                   },
                   [](Drawer &g) {
                       return Args(g.pad() + QLatin1Char(' ') + g.whole(1, 4) + QLatin1Char(' ') + g.shift());
                   }};
        t["SRXY"] = {[](Drawer &g) { return Args(g.shift()); }};
        t["SRX"] = {[](Drawer &g) { return Args(g.offset()); }};
        t["SRY"] = t["SRX"];
        t["SRS"] = {[](Drawer &g) { return Args(g.whole(0, 5)); }};
        t["SJS"] = {none,
                    [](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.whole(1, 4)); },
                    [](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.whole(1, 4) + QStringLiteral(" M")); }};
        t["SJJ"] = {none, [](Drawer &g) { return Args(g.pad()); }};
        t["SJCBP"] = {[](Drawer &g) { return Args(g.pad()); }};
        t["SJSC"] = {[](Drawer &g) { return Args(g.whole(0, 5)); }};
        t["SJM"] = {yn};

        // Renumbering.
        t["RAPP"] = ynOrNone;
        t["RASP1"] = {[](Drawer &g) { return Args(g.pad()); }, [](Drawer &g) { return Args(g.pad()); }, none};
        // The first number runs from 0 to the design's pad count, so it follows the size of the
        // design: 0 to 40 for the generated one. The second stays between 1 and 9, apart from the
        // odd texts whole() mixes into both.
        t["RENUMBERMANUALPIN"] = {[](Drawer &g) {
            return Args(g.whole(0, int(g.design().pads.size())) + QLatin1Char(':') + g.whole(1, 9));
        }};

        // Net list and document links.
        t["FCNP"] = {[](Drawer &g) { return Args(g.file(QStringLiteral(".wrl"), designFilesOf(g.design(), QStringLiteral(".wrl")))); }};
        t["NLX"] = {none, [](Drawer &g) { return Args(g.exactFile(QStringLiteral(".xwrl"))); },
                    [](Drawer &g) { return Args(g.exactFile(QStringLiteral(".xwrl"))); }};
        t["NLXU"] = t["NLX"];
        t["URL"] = {none, text("x")};

        // Bond site editor.
        t["BSECS"] = {none,
                      [](Drawer &g) {
                          return Args(g.pick({"SU", "CU", "ST", "SAPPLY", "SRESET", "CAPPLY", "CRESET", "APPLY",
                                              "RESET", "CLEAR", "LA", "SLA", "CLA", "SL", "SLT", "L", "CL", "XX"}));
                      },
                      [](Drawer &g) {
                          return Args(g.pick({"SX", "SY", "CX", "CY"}) + QLatin1Char(' ') + g.offset());
                      },
                      [](Drawer &g) { return Args(g.pick({"SU", "CU"}) + QLatin1Char(' ') + g.yesNo()); },
                      [](Drawer &g) { return Args(g.pick({"ST", "SLT"}) + QLatin1Char(' ') + g.tier() + QLatin1Char(' ') + g.tier()); },
                      [](Drawer &g) { return Args(g.pick({"SL", "L", "CL"}) + QLatin1Char(' ') + g.pads(4)); }};
        t["BSEBS"] = {none,
                      [](Drawer &g) {
                          return Args(g.pick({"SU", "BU", "SAPPLY", "SRESET", "BAPPLY", "BRESET", "APPLY", "RESET",
                                              "CLEAR", "SLA", "BLA", "SL", "L", "BL", "BX", "XX"}));
                      },
                      [](Drawer &g) {
                          return Args(g.pick({"BX", "BY", "SX", "SY"}) + QLatin1Char(' ') + g.offset());
                      },
                      [](Drawer &g) { return Args(g.pick({"SU", "BU"}) + QLatin1Char(' ') + g.yesNo()); },
                      [](Drawer &g) { return Args(g.pick({"SL", "L", "BL"}) + QLatin1Char(' ') + g.pads(4)); }};
        t["BSE"] = {none, none, text("x")};
        t["BSECANCEL"] = {none};

        // Split ring editor.
        t["SRET"] = {[](Drawer &g) { return Args(g.tier()); }};
        t["SRES"] = {[](Drawer &g) { return Args(g.size()); }};
        t["SREG"] = {[](Drawer &g) { return Args(g.size()); }};
        t["SREE"] = {[](Drawer &g) { return Args(g.pick({"T", "L", "B", "R", "Top", "left", "X"})); }};
        for (const char *c : {"SREML", "SREMR", "SREMU", "SREMD"})
            t[c] = {none, [](Drawer &g) { return Args(g.size()); }};
        t["SREMC"] = {none};
        t["SREA"] = {none,
                     [](Drawer &g) {
                         return Args(g.tier() + QLatin1Char(' ') + g.pick({"T", "L", "B", "R", "X"}) + QLatin1Char(' ')
                                     + g.size());
                     },
                     [](Drawer &g) { return Args(g.tier() + QLatin1Char(' ') + g.size()); }};
        t["SRER"] = {none, text("A"), [](Drawer &g) { return Args(g.whole(1, 4) + QLatin1Char(' ') + g.whole(1, 4)); }};
        t["SRELS"] = {[](Drawer &g) { return Args(g.pick({"A", "N", "L", "All", "None", "Last", "Q"})); },
                      [](Drawer &g) {
                          return Args(g.pick({"Y", "N"}) + QLatin1Char(' ') + g.whole(1, 4) + QLatin1Char(':')
                                      + g.whole(1, 4));
                      },
                      text("Y")};

        // Stacked device editor.
        auto sdFile = [](Drawer &g) { return Args(g.exactFile(QStringLiteral(".kld"))); };
        t["SDL"] = {sdFile, sdFile, none};
        t["SDS"] = {[](Drawer &g) { return Args(g.size()); }};
        for (const char *c : {"SDCW", "SDCCW"})
            t[c] = {none, [](Drawer &g) { return Args(g.number(-90, 90)); }};
        for (const char *c : {"SDML", "SDMR", "SDMU", "SDMD", "SDMUL", "SDMUR", "SDMDL", "SDMDR"})
            t[c] = {none, [](Drawer &g) { return Args(g.size()); }};
        t["SDPNP"] = ynOrNone;
        t["SDP2P"] = ynOrNone;
        t["SDSSF"] = {none, [](Drawer &g) { return Args(g.exactFile(QStringLiteral(".stch"))); }};
        t["SDLSF"] = t["SDSSF"];
        // Prefers the names SD1 to SD12 in 60 of 100 draws and otherwise takes any pad. These
        // names exist only once a stacked die has been loaded, so many of the lines name nothing
        // when they are drawn outside the stacked die recipe.
        auto sdPad = [](Drawer &g) {
            return g.chance(60) ? QStringLiteral("SD") + QString::number(1 + g.below(12)) : g.pad();
        };
        // The helper is captured by value here and in the forms below. It is a local of the
        // function that fills the table, and the forms are still called long after that function
        // has returned.
        t["SDSL1"] = {[sdPad](Drawer &g) { return Args(sdPad(g)); }};
        t["SDSL2"] = {[](Drawer &g) { return Args(g.pad()); }};
        t["SDDS"] = {[sdPad](Drawer &g) { return Args(sdPad(g)); }};
        t["SDMS"] = {[sdPad](Drawer &g) { return Args(sdPad(g) + QLatin1Char(':') + g.pad()); },
                     [sdPad](Drawer &g) { return Args(g.pad() + QLatin1Char(':') + sdPad(g)); }};
        t["SDSTCH"] = {[sdPad](Drawer &g) { return Args(sdPad(g) + QLatin1Char(':') + g.pad()); },
                       [sdPad](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + sdPad(g)); }};

        // Quick edit.
        t["QE"] = {none, [](Drawer &g) { return Args(g.pads(5)); }, [](Drawer &g) { return Args(g.pads(5)); }};
        t["QES"] = {[](Drawer &g) { return Args(g.pad()); }};
        t["QEE"] = {[](Drawer &g) { return Args(g.pick({"T", "L", "B", "R", "Top", "X"})); },
                    [](Drawer &g) { return Args(g.pick({"T", "L", "B", "R"}) + QLatin1Char(' ') + g.pads(4)); }};
        t["QET"] = {[](Drawer &g) { return Args(g.tier()); },
                    [](Drawer &g) { return Args(g.tier() + QLatin1Char(' ') + g.pads(4)); }};
        t["QEV"] = {[](Drawer &g) { return Args(g.pick({"P", "G", "S", "N", "Power", "X"})); },
                    [](Drawer &g) { return Args(g.pick({"P", "G", "S", "N"}) + QLatin1Char(' ') + g.pads(4)); }};
        t["QESP"] = {none, [](Drawer &g) { return Args(g.pad() + QLatin1Char(':') + g.pad()); }};

        // Properties.
        auto programFile = [](Drawer &g) {
            return Args(g.chance(70) ? QStringLiteral("%WORK%/") + g.pick(designFilesOf(g.design(), QString()))
                                     : QStringLiteral("%WORK%/Absent.exe"));
        };
        for (const char *c : {"PROPADOBE", "PROPXP", "PROPWP"})
            t[c] = {none, programFile};
        for (const char *c : {"PROPBROWSER", "PROPPICTURE", "PROPPOWERPOINT", "PROPDXF"})
            t[c] = {programFile};
        t["PROPCOMP"] = {[](Drawer &g) { return Args(g.component()); }};
        t["PROPFS"] = {[](Drawer &g) { return Args(g.number(1, 20)); }};
        t["WBPX"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(':') + g.x()); }};
        t["WBPY"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(':') + g.y()); }};
        t["FOTN"] = {[](Drawer &g) { return Args(g.tier() + QLatin1Char(' ') + g.net()); }};

        // Block select, move, delete.
        t["BS"] = {[](Drawer &g) { return Args(g.place() + QLatin1Char(' ') + g.place()); },
                   [](Drawer &g) { return Args(g.pick({"S", "C", "+", "-"}) + QLatin1Char(' ') + g.place() + QLatin1Char(' ') + g.place()); },
                   [](Drawer &g) { return Args(g.pads(5)); },
                   [](Drawer &g) { return Args(g.pick({"S", "C", "+", "-"}) + QLatin1Char(' ') + g.pads(4)); },
                   // Empty names in quotes, and the lone quote a person may type.
                   [](Drawer &g) {
                       return Args(g.pick({"S", "C", "+", "-", "1"}) + QLatin1Char(' ') + g.pick({"\"\"", "\""}));
                   },
                   [](Drawer &g) { return Args(g.pick({"S", "+", "-"}) + QLatin1Char(' ') + g.pads(2) + QStringLiteral(" \"\" ") + g.pad()); }};
        for (const char *c : {"BDPM", "BWBPM"})
            t[c] = {[](Drawer &g) { return Args(g.shift()); },
                    [](Drawer &g) { return Args(g.shift() + QLatin1Char(' ') + g.pads(4)); }};
        for (const char *c : {"BDPMX", "BDPMY", "BWBPMX", "BWBPMY"})
            t[c] = {[](Drawer &g) { return Args(g.offset()); },
                    [](Drawer &g) { return Args(g.offset() + QLatin1Char(' ') + g.pads(4)); }};
        t["BDPD"] = {none, [](Drawer &g) { return Args(g.pads(3)); }};

        // Tier assignment.
        for (const char *c : {"ASS1", "ASS2", "ASS3", "ASS4", "AS1", "AS2", "AS3", "AS4", "ASA"})
            t[c] = ynOrNone;
        t["ASPN"] = {[](Drawer &g) { return Args(g.component()); }};
        t["ASM"] = {[](Drawer &g) {
                        return Args(g.point(g.whole(0, 4), g.whole(0, 4)) + QLatin1Char(' ') + g.listNames(6));
                    },
                    [](Drawer &g) { return Args(g.point(QStringLiteral("0"), g.tier()) + QLatin1Char(' ') + g.listNames(8)); }};

        // Options.
        for (const char *c : {"OCND", "ODS", "OLL", "OTT", "OPCC"})
            t[c] = ynOrNone;
        t["OP"] = {[](Drawer &g) {
            return Args(g.pick({"0.0", "0,0", "0", "1", "0.00", "0,00", "00", "2", "0.000", "0,000", "000", "3", "4", "0.0000"}));
        }};
        t["OO"] = {[](Drawer &g) { return Args(g.pick({"C", "L", "Center", "LLC", "corner", "X"})); }, none};
        t["IDO"] = t["OO"];

        // Files.
        t["FLP"] = {[](Drawer &g) {
                        return Args(g.exactFile(QStringLiteral(".prj"), designFilesOf(g.design(), QStringLiteral(".prj"))));
                    },
                    [](Drawer &g) { return Args(g.pick({"1", "2", "3", "4", "2.5", "0"})); },
                    none};
        t["FLNL"] = {[](Drawer &g) { return Args(g.exactFile(QStringLiteral(".wrl"), designFilesOf(g.design(), QStringLiteral(".wrl")))); }};
        t["FLPL"] = {[](Drawer &g) {
            return Args(g.exactFile(QStringLiteral(".pinlist"), designFilesOf(g.design(), QStringLiteral(".pinlist"))));
        }};
        t["FLPLA"] = t["FLPL"];
        t["FLDP"] = {[](Drawer &g) { return Args(g.file(QStringLiteral(".bmp"), designFilesOf(g.design(), QStringLiteral(".bmp")))); }};
        t["FICSV"] = {[](Drawer &g) { return Args(g.file(g.chance(50) ? QStringLiteral(".csv") : QStringLiteral(".tsv"))); }};
        t["FIKLD"] = {[](Drawer &g) { return Args(g.file(QStringLiteral(".kld"))); }};
        for (const char *c : {"FIKLDAPL", "FIKLDAPLA"})
            t[c] = {[](Drawer &g) { return Args(g.exactFile(QStringLiteral(".kld"))); }};
        t["FSPA"] = {[](Drawer &g) { return Args(g.exactFile(QStringLiteral(".prj"))); }};
        t["FSPLA"] = {[](Drawer &g) { return Args(g.exactFile(QStringLiteral(".pinlist"))); }, none};
        t["FECSVA"] = {[](Drawer &g) { return Args(g.exactFile(g.chance(50) ? QStringLiteral(".csv") : QStringLiteral(".tsv"))); }, none};
        t["FEKLDA"] = {[](Drawer &g) { return Args(g.exactFile(QStringLiteral(".kld"))); }, none};
        t["FEDXFA"] = {[](Drawer &g) { return Args(g.exactFile(QStringLiteral(".dxf"))); }, none};
        t["FEDSA"] = {[](Drawer &g) { return Args(g.exactFile(QStringLiteral(".doc"))); }, none};

        // Fan-out values and options.
        for (const char *c : {"FOCB", "FOCG", "FOCA", "FOL", "FOB", "FOR", "FOT", "FOAC", "FOKP", "FOKE"})
            t[c] = ynOrNone;
        t["FOE"] = {[](Drawer &g) { return Args(g.whole(0, 10)); }, none};
        t["FOTO"] = {[](Drawer &g) { return Args(g.number(0, 50)); }, none};
        t["FOTA"] = {[](Drawer &g) { return Args(g.tier()); }, [](Drawer &g) { return Args(g.tier() + QLatin1Char(' ') + g.yesNo()); }};
        // Makes a form that writes a tier and then one of the given words. The words are copied
        // into a vector because the array behind an initializer list is gone after the call, while
        // the form lives on in the table. The copies are pointers, so the words must be literals.
        auto tierOption = [](std::initializer_list<const char *> words) {
            std::vector<const char *> w(words);
            return std::vector<Form>{[w](Drawer &g) {
                return Args(g.tier() + QLatin1Char(' ') + QString::fromLatin1(g.pick(w)));
            }};
        };
        t["FOTST"] = tierOption({"Ring", "Guide", "R", "g", "X"});
        t["FOTT"] = tierOption({"Power", "Ground", "Signal", "p", "X"});
        t["FOTSH"] = tierOption({"Flat", "Arc", "f", "Curve"});
        t["FOPO"] = tierOption({"Ortho", "Angle", "a", "X"});
        t["FOPE"] = tierOption({"Flat", "Round", "r", "X"});
        t["FOTD"] = {[](Drawer &g) { return Args(g.tier() + QLatin1Char(' ') + g.number(0, 800)); }};
        t["FOTB"] = {[](Drawer &g) { return Args(g.tier() + QLatin1Char(' ') + g.number(0, 200)); }};
        for (const char *c : {"FOPW", "FOPH", "FOWW", "FOW2W", "FOW2P", "FOP2P"})
            t[c] = {[](Drawer &g) { return Args(g.tier() + QLatin1Char(' ') + g.number(0, 150)); }};
        t["FOMWL"] = {[](Drawer &g) { return Args(g.tier() + QLatin1Char(' ') + g.number(0, 4000)); }};
        t["FOMWA"] = {[](Drawer &g) { return Args(g.tier() + QLatin1Char(' ') + g.number(0, 90)); }};

        // Die pads.
        t["DPE"] = {[](Drawer &g) {
            return Args(g.pad() + QLatin1Char(' ') + g.place() + QLatin1Char(' ') + g.point(g.size(), g.size()));
        }};
        t["DPMR"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.shift()); }};
        for (const char *c : {"DPMRX", "DPMRY", "DPCORX", "DPCORY"})
            t[c] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.offset()); }};
        t["DPCR"] = {[](Drawer &g) { return Args(g.place() + QLatin1Char(' ') + g.point(g.size(), g.size())); }};
        t["DPCO"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.place()); }};
        t["DPD"] = {[](Drawer &g) { return Args(g.pad()); }};
        t["DPPP"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.pkgPin()); }};
        t["DPN"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.net()); }};
        for (const char *c : {"DPH", "DPW"})
            t[c] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.size()); }};
        t["DPX"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.x()); }};
        t["DPY"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.y()); }};
        t["DPT"] = {[](Drawer &g) { return Args(g.pad() + QLatin1Char(' ') + g.pick({"P", "G", "S", "Power", "x"})); }};
        t["FLIP"] = {[](Drawer &g) { return Args(g.pick({"Yes", "No"})); }, yn, none};

        // Die outline.
        t["DOC"] = {[](Drawer &g) { return Args(g.picturePoint() + QLatin1Char(' ') + g.picturePoint()); }, none};
        t["DOE"] = {none, [](Drawer &g) { return Args(g.picturePoint() + QLatin1Char(' ') + g.picturePoint()); }};
        t["DOD"] = {none};

        // Die size, die info, die attach.
        for (const char *c : {"DASR", "DASC", "DARCNT"})
            t[c] = {[](Drawer &g) { return Args(g.whole(0, 6)); }};
        for (const char *c : {"DASW", "DARW"})
            t[c] = {[](Drawer &g) { return Args(g.number(0, 100)); }};
        t["DAM"] = {[](Drawer &g) { return Args(g.number(-50, 50)); }};
        t["DAO"] = {yn};
        for (const char *c : {"DIW", "DIH"})
            t[c] = {[](Drawer &g) { return Args(g.number(0, 8000)); }};
        t["DIT"] = {[](Drawer &g) { return Args(g.number(0, 500)); }};
        t["DIBB"] = {[](Drawer &g) { return Args(g.net()); }};
        for (const char *c : {"IDW", "IDH"})
            t[c] = {[](Drawer &g) { return Args(g.number(0, 8000)); }};

        // DXF options.
        for (const char *c : {"DXFDO", "DXFAP", "DXFDP", "DXFWBP", "DXFW", "DXFR", "DXFG", "DXFT"})
            t[c] = {yn};
        for (const char *c : {"DXFBDLH", "DXFBDE", "DXFSDLH", "DXFSDE", "DXFSE", "DXFTH"})
            t[c] = {[](Drawer &g) { return Args(g.number(0, 500)); }};
        // Two kinds of file are tried: in 40 of 100 draws one with the extension .zeph, from the
        // design if it has any, and otherwise one with the extension that DXFSSF also writes in
        // its argument.
        t["DXFBSF"] = {[](Drawer &g) {
            return Args(g.chance(40) ? g.file(QStringLiteral(".zeph"), designFilesOf(g.design(), QStringLiteral(".zeph")))
                                     : g.exactFile(QStringLiteral(".DXFsu")));
        }};
        t["DXFSSF"] = {[](Drawer &g) { return Args(g.exactFile(QStringLiteral(".DXFsu"))); }};
        return t;
    }();
    return table;
}

// Codes a session never draws: they end the run, so nothing after them is run or saved.
bool drawable(const QString &code)
{
    return code != QLatin1String("EXIT") && code != QLatin1String("STOP");
}

// How often a code is drawn, against 10 for most: the ones that throw the design away or
// start it again come seldom, so that a session builds something first, and so does the flip,
// which turns every pad over.
int weightOf(const QString &code)
{
    // A code that is not listed weighs 10, so a command added to the command table is drawn at the
    // usual rate without an entry here. A weight of 2 makes a code come up a fifth as often as
    // most. A weight of 0 would keep it from being drawn as a single line.
    static const QHash<QString, int> w = {
        {"FN", 1},    {"FLP", 2},  {"FLPLA", 1}, {"FIKLDAPLA", 1}, {"FLNL", 2},      {"OCHNR", 1}, {"DOD", 1},
        {"DOC", 2},   {"FCNP", 2}, {"RUN", 2},   {"FLPL", 2},      {"FIKLDAPL", 2},  {"FKEY2", 2}, {"FKEY3", 2},
        {"FKEY4", 2}, {"FKEY5", 2}, {"FKEY6", 2}, {"FKEY7", 2},    {"FKEY8", 2},     {"FKEY9", 2}, {"FKEY10", 2},
        {"FKEY11", 2}, {"FKEY12", 2}, {"BDPD", 4}, {"DPD", 4},     {"FLDP", 3},  {"FLIP", 4},
    };
    return w.value(code, 10);
}

// The two vectors run in step: the code at an index belongs to the sum at the same index. The
// pointers lead into the command table, which must stay in place as long as the catalogue does.
struct Catalogue {
    std::vector<const CommandInfo *> codes;
    std::vector<int> cumulative; // running sum of the weights
};

const Catalogue &catalogue()
{
    // Built once from the whole command table. Weights of 10, 2 and 10 give the sums 10, 12 and
    // 22, so each code owns a stretch of numbers as long as its weight.
    static const Catalogue c = [] {
        Catalogue out;
        int sum = 0;
        for (const CommandInfo &info : CommandTable::all()) {
            const QString code = QString::fromLatin1(info.code);
            if (!drawable(code))
                continue;
            out.codes.push_back(&info);
            sum += weightOf(code);
            out.cumulative.push_back(sum);
        }
        return out;
    }();
    return c;
}

// One line of a code, written as a user types it or as a log holds it.
QString lineOf(Drawer &g, const CommandInfo &info, int depth);

QString drawLine(Drawer &g, int depth)
{
    const Catalogue &cat = catalogue();
    // The number lies between 0 and the total less 1, so there is always a sum above it. With the
    // sums 10, 12 and 22, 0 to 9 choose the first code, 10 and 11 the second and 12 to 21 the
    // third. It has to be the first sum greater than the number: one that may also be equal would
    // give 10 to the first code.
    const int at = int(g.below(quint32(cat.cumulative.back())));
    const auto it = std::upper_bound(cat.cumulative.begin(), cat.cumulative.end(), at);
    return lineOf(g, *cat.codes[size_t(it - cat.cumulative.begin())], depth);
}

// Writes one line for the given code: first the argument, then the spelling of the code, then the
// two joined. depth is 0 for a line of its own and 1 for a line bound to a function key, and it
// stops keys from nesting without end.
QString lineOf(Drawer &g, const CommandInfo &info, int depth)
{
    QString code = QString::fromLatin1(info.code);
    Args args;
    // At depth 0 a key is bound to nothing in 10 of 100 draws and to a freshly drawn line in the
    // rest. At depth 1 it is bound to nothing at once, so the longest chain is one key inside
    // another, such as "FKEY2=FKEY5=". The empty text still counts as an argument and keeps the
    // "=".
    if (code.startsWith(QLatin1String("FKEY"))) {
        // A key bound to another line, which runs at once; or a key bound to nothing.
        args = depth > 0 || g.chance(10) ? QString() : drawLine(g, depth + 1);
    } else {
        // Picks a form first and then lets it draw its own values. For a code without forms the
        // argument stays unset, and no draw is spent on it.
        const auto &table = forms();
        const auto it = table.find(code);
        if (it != table.end() && !it->empty())
            args = g.pick(*it)(g);
    }
    QString head = code;
    // Of 100 draws, 35 add the long name and 5 put the code in small letters. A code without a
    // long name falls through to the second case for all 40. The argument is not touched by
    // either.
    const int style = int(g.below(100));
    if (style < 35 && info.longNames[0] != '\0')
        head += QLatin1Char('>') + info.longName(); // as the run log writes it
    else if (style < 40)
        head = head.toLower();
    // Five of 100 lines without an argument still get the "=", which makes the command see an
    // empty argument instead of none.
    if (!args)
        return g.chance(5) ? head + QLatin1Char('=') : head;
    return head + QLatin1Char('=') + *args;
}

// Short runs of lines that belong together, as a person works through a window: they reach
// what single lines drawn one by one seldom reach (a stacked die with stitches, a fan-out on
// set tiers, a split ring on a ring tier).
QStringList drawRecipe(Drawer &g)
{
    QStringList out;
    // Adds lines drawn in the ordinary way for one code, with random and possibly odd arguments. A
    // code the command table does not know adds nothing, and so does a count of 0. The arguments
    // do not follow the recipe: an FOWW line added to a tier's setup may name another tier.
    auto some = [&](const QString &code, int times) {
        const CommandInfo *info = CommandTable::find(code);
        for (int i = 0; i < times && info; ++i)
            out << lineOf(g, *info, 0);
    };
    // The tier is drawn before the recipe is chosen, and so also for recipes that do not use it.
    // Lines that spell it out all name the same tier, which is what lets them build on each other.
    const QString t = QString::number(1 + g.below(4));
    // Twelve recipes with equal shares, the default being the twelfth. In each one the order of
    // the lines matters, as the later ones work on what the earlier ones opened or set.
    switch (g.below(12)) {
    case 0: // a tier set up on the Properties window's fan-out page
        out << QStringLiteral("FOTA=") + t + QStringLiteral(" Yes")
            << QStringLiteral("FOTT=") + t + QLatin1Char(' ') + g.pick({"Power", "Ground", "Signal"})
            << QStringLiteral("FOTST=") + t + QLatin1Char(' ') + g.pick({"Ring", "Guide"})
            << QStringLiteral("FOTSH=") + t + QLatin1Char(' ') + g.pick({"Flat", "Arc"})
            << QStringLiteral("FOTD=") + t + QLatin1Char(' ') + g.number(150, 700)
            << QStringLiteral("FOPW=") + t + QLatin1Char(' ') + g.number(20, 80)
            << QStringLiteral("FOPH=") + t + QLatin1Char(' ') + g.number(40, 150);
        some(QStringLiteral("FOWW"), 1);
        some(QStringLiteral("FOP2P"), 1);
        break;
    case 1: // pads assigned to tiers
        out << QStringLiteral("AS") << g.pick({"ASN", "ASP", "ASPP"});
        some(QStringLiteral("ASM"), 1 + int(g.below(3)));
        some(QStringLiteral("ASA"), int(g.below(2)));
        out << QStringLiteral("ASAPPLY");
        // Half of the time the closing line is left out, here and in several recipes below. The
        // lines drawn next then meet the state that this recipe left behind.
        if (g.chance(50))
            out << QStringLiteral("ASCANCEL");
        break;
    case 2: // a fan-out
        out << QStringLiteral("FO") << g.pick({"FOA", "FOS"});
        some(QStringLiteral("FOE"), int(g.below(2)));
        some(QStringLiteral("FOCG"), int(g.below(2)));
        some(QStringLiteral("FOAC"), int(g.below(2)));
        out << QStringLiteral("FOEXE");
        if (g.chance(30))
            out << QStringLiteral("FOCLEAR");
        out << QStringLiteral("FOCANCEL");
        break;
    case 3: { // a stacked die from the design's own KLD file, moved, turned and stitched
        // Only two names are used, so a second run of this recipe in the same session may write
        // over the first file or name the same one again.
        const QString kld = QStringLiteral("%WORK%/Stack") + QString::number(g.below(2)) + QStringLiteral(".kld");
        // The export comes first because the design brings no such file of its own; the load in
        // the third line reads what the first one wrote.
        out << QStringLiteral("FEKLDA=") + kld << QStringLiteral("SDE") << QStringLiteral("SDL=") + kld;
        some(QStringLiteral("SDS"), 1);
        // Up to three moves, written as bare codes without a distance or an angle. Those with one
        // come from the single lines, where the forms add an argument.
        for (int i = 0, n = int(g.below(4)); i < n; ++i)
            out << g.pick({"SDMR", "SDMU", "SDML", "SDMD", "SDCW", "SDCCW", "SDMC"});
        some(QStringLiteral("SDSTCH"), 1 + int(g.below(3)));
        if (g.chance(50)) {
            out << g.pick({"SDPNP", "SDP2P"});
            some(QStringLiteral("SDSL1"), 1);
            some(QStringLiteral("SDSL2"), 1);
            out << QStringLiteral("SDX");
        }
        if (g.chance(50))
            out << QStringLiteral("SDCANCEL");
        break;
    }
    case 4: // a split ring on a ring tier
        // The tier is switched on and made a ring before the editor is opened and given that same
        // tier. Any other order would leave the following lines to work on a tier that may not be
        // a ring.
        out << QStringLiteral("FOTA=") + t + QStringLiteral(" Yes") << QStringLiteral("FOTST=") + t + QStringLiteral(" Ring")
            << QStringLiteral("SRE") << QStringLiteral("SRET=") + t;
        some(QStringLiteral("SREE"), 1);
        some(QStringLiteral("SREG"), 1);
        out << QStringLiteral("SREA");
        some(QStringLiteral("SRELS"), 1);
        some(g.pick({"SREML", "SREMR", "SREMU", "SREMD", "SRER"}), 1);
        if (g.chance(50))
            out << QStringLiteral("SRECANCEL");
        break;
    case 5: // bond site offsets
        out << QStringLiteral("BSE");
        // Two to four drawn lines come before the one that applies them. Their arguments may be
        // odd, so there may be nothing to apply.
        some(QStringLiteral("BSECS"), 2 + int(g.below(3)));
        out << QStringLiteral("BSECS=") + g.pick({"SAPPLY", "CAPPLY", "APPLY"});
        if (g.chance(50))
            out << QStringLiteral("BSECANCEL");
        break;
    case 6: // quick edit of some pads
        out << QStringLiteral("QE=") + g.pads(4);
        some(g.pick({"QEE", "QET", "QEV", "QESP"}), 1 + int(g.below(2)));
        if (g.chance(50))
            out << QStringLiteral("QECANCEL");
        break;
    case 7: // step and repeat, split and join
        if (g.chance(50)) {
            out << QStringLiteral("SR=") + g.pad();
            some(QStringLiteral("SRX"), 1);
            some(QStringLiteral("SRS"), 1);
            out << g.pick({"SRAPPLY", "SROK"});
        } else {
            out << QStringLiteral("SJ");
            some(QStringLiteral("SJS"), 1);
            some(QStringLiteral("SJJ"), int(g.below(2)));
        }
        break;
    case 8: // the die attach pad
        out << QStringLiteral("DA") << g.pick({"DASS", "DASH", "DASN"}) << g.pick({"DARC", "DARS", "DARB", "DARN"});
        some(QStringLiteral("DASR"), 1);
        some(QStringLiteral("DASC"), 1);
        some(QStringLiteral("DARW"), 1);
        some(QStringLiteral("DARCNT"), 1);
        out << g.pick({"DAAPPLY", "DAOK", "DACANCEL"});
        break;
    case 9: // DXF options and an export
        out << QStringLiteral("DXFSU");
        some(g.pick({"DXFDO", "DXFW", "DXFR", "DXFT"}), 1);
        some(QStringLiteral("DXFTH"), 1);
        out << g.pick({"DXF2D", "DXF3D"}) << g.pick({"DXFOK", "DXFCANCEL"});
        some(QStringLiteral("FEDXFA"), 1);
        break;
    case 10: // a file written and read back
        // Each pair uses one fixed name for writing and reading. file() and exactFile() never make
        // up a name beginning with "Round", so an unrelated export cannot slip another file
        // between the two.
        switch (g.below(5)) {
        case 0: out << QStringLiteral("FEKLDA=%WORK%/Round.kld") << g.pick({"FIKLD", "FIKLDAPL"}) + QStringLiteral("=%WORK%/Round.kld"); break;
        case 1: out << QStringLiteral("FECSVA=%WORK%/Round.csv") << QStringLiteral("FICSV=%WORK%/Round.csv"); break;
        case 2: out << QStringLiteral("FSPLA=%WORK%/Round.pinlist") << QStringLiteral("FLPL=%WORK%/Round.pinlist"); break;
        case 3: out << QStringLiteral("FSPA=%WORK%/Round.prj") << QStringLiteral("FLP=%WORK%/Round.prj"); break;
        default: out << QStringLiteral("NLX=%WORK%/Round.xwrl") << QStringLiteral("FLNL=%WORK%/Round.xwrl"); break;
        }
        break;
    default: // automatic renumbering
        out << QStringLiteral("RA") << g.pick({"RACW", "RACCW"});
        some(QStringLiteral("RAPP"), int(g.below(2)));
        some(QStringLiteral("RASP1"), 1);
        if (g.chance(50))
            out << QStringLiteral("RACANCEL");
        break;
    }
    return out;
}

QStringList splitFields(const QString &line)
{
    // A line with a tab is split at tabs only, which keeps a name like "VDD CORE" whole; one
    // without is split at runs of blanks. Empty fields are dropped and the later ones move up, so
    // a row with an empty column would be read one column off.
    return line.split(line.contains(QLatin1Char('\t')) ? QRegularExpression(QStringLiteral("\t"))
                                                       : QRegularExpression(QStringLiteral(" +")),
                      Qt::SkipEmptyParts);
}

// The names of a pin list's rows, in order: pads, package pins, nets; and its component.
void readPinListNames(const QByteArray &text, SessionDesign &d)
{
    // False until the line whose first field is "Pin"; that heading is itself skipped, and every
    // line after it is taken as a row. Component names are read only before it, so one that stood
    // below the rows would be missed.
    bool rows = false;
    for (const QString &line : splitLinesAnyEol(text)) {
        const QStringList f = splitFields(line.trimmed());
        if (f.isEmpty())
            continue;
        if (!rows) {
            if (f[0].compare(QLatin1String("Component"), Qt::CaseInsensitive) == 0 && f.size() > 1)
                d.components << f[1];
            rows = f[0].compare(QLatin1String("Pin"), Qt::CaseInsensitive) == 0;
            continue;
        }
        // The net is the eighth field, so a shorter row cannot be read and is left out as a whole.
        // Its pad is then missing from the names as well.
        if (f.size() < 8)
            continue;
        // Pads are added as they come, one for each row, so their number is the number of rows
        // read. Package pins and nets are added once each, since pads may share them and a
        // repeated name would be drawn more often.
        d.pads << f[0];
        if (!d.pkgPins.contains(f[5]))
            d.pkgPins << f[5];
        if (!d.nets.contains(f[7]))
            d.nets << f[7];
    }
}

QByteArray readAllOf(const QString &path)
{
    // A file that cannot be opened reads as empty, without a word. The pin list then gives no
    // names, and the Drawer falls back on its made-up ones.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

SessionDesign sampleSessionDesign()
{
    // The names come from the pin list itself, but the die size and the origin are set here by
    // hand. They must agree with that file, because x() and y() take their ranges from them: -2750
    // to 2750 in both directions.
    SessionDesign d;
    d.name = QStringLiteral("sample");
    d.design = ReplayDesign::sample();
    readPinListNames(readAllOf(d.design.folder + QStringLiteral("/Chip328.PinList")), d);
    d.files = QDir(d.design.folder).entryList(QDir::Files);
    d.dieWidth = 5000;
    d.dieHeight = 5000;
    d.center = true;
    return d;
}

SessionDesign writeGeneratedDesign(const QString &folder)
{
    // Pads around a 3000 by 2000 die, lower-left origin; the names hold blanks and ":" where
    // a pin list may have them (package pins, nets, component, part).
    const QStringList nets = {QStringLiteral("VDD CORE"), QStringLiteral("VSS"), QStringLiteral("BUS:0"),
                              QStringLiteral("BUS:1"),    QStringLiteral("clk in"), QStringLiteral("Data 7:0"),
                              QStringLiteral("VDDIO"),    QStringLiteral("rst_n")};
    // The width, height and origin written here are repeated in the returned design, which steers
    // the coordinates of a session. A change to one of them has to be made in both places.
    QStringList lines = {QStringLiteral("Component\tu 7:A"), QStringLiteral("Part\tGEN PART:1"), QString(),
                         QStringLiteral("Die\tWidth\t3000"),  QStringLiteral("Die\tHeight\t2000"),
                         QStringLiteral("Die\tThickness\t250"), QString(), QStringLiteral("Origin\tLLC"), QString(),
                         QStringLiteral("Technology\tWire_Bond"), QString(),
                         QStringLiteral("Pin\tHeight\tWidth\tX\tY\tPkgPin\tType\tNet\tShape")};
    // Nets and package pins with small letters, each beside its twin spelt in capitals: a name
    // logged so that its replay reads the twin would change other pads. (A pin list numbers its
    // pads; pads with small letters come from splits and the stacked die.)
    const QHash<int, QStringList> twins = {
        {37, {QStringLiteral("vdd_a"), QStringLiteral("q1")}},
        {38, {QStringLiteral("VDD_A"), QStringLiteral("Q1")}},
        {39, {QStringLiteral("VDD_A"), QStringLiteral("q1")}},
        {40, {QStringLiteral("vdd_a"), QStringLiteral("Q1")}},
    };
    int pin = 0;
    // Adds one pad with its centre, width and height. The pads are numbered in the order of the
    // calls, and net, type and package pin follow from that number alone, so the file comes out
    // the same each time.
    auto row = [&](double x, double y, double w, double h) {
        ++pin;
        // Steps of 5 through 8 nets reach every net within eight pads, as the two numbers share no
        // factor: pad 1 gets index 5, pad 2 index 2, pad 8 index 0. With a list of 10 nets the
        // same step would reach only two of them.
        QString net = nets[(pin * 5) % nets.size()];
        const QString type = net.startsWith(QLatin1String("VDD")) ? QStringLiteral("POWER")
                             : net == QLatin1String("VSS")       ? QStringLiteral("GROUND")
                                                                 : QStringLiteral("SIGNAL");
        // Three spellings take turns: "P 1", "p2", "B:3", "P 4". The pad number in them keeps the
        // package pins distinct.
        QString pkg = pin % 3 == 0 ? QStringLiteral("B:") + QString::number(pin)
                      : pin % 3 == 1 ? QStringLiteral("P ") + QString::number(pin)
                                     : QStringLiteral("p") + QString::number(pin);
        // Replaces the net and the package pin but not the type, which was settled from the first
        // net. Pad 37 began with VSS, so it stays GROUND while its net becomes vdd_a.
        if (const auto twin = twins.constFind(pin); twin != twins.cend()) {
            net = (*twin)[0];
            pkg = (*twin)[1];
        }
        // The file has the height before the width, while the calls give the width first; the swap
        // takes place here. The order must match the heading row, and readPinListNames() relies on
        // it for the package pin and the net.
        lines << QStringList{QString::number(pin), QString::number(h), QString::number(w), QString::number(x),
                             QString::number(y), pkg, type, net, QStringLiteral("Rectangle")}
                     .join(QLatin1Char('\t'));
    };
    // The four sides make 9 + 12 + 9 + 10 = 40 pads. The entries of twins go by number and fall on
    // the last four of the top side, so a change to any count moves them to other pads or leaves
    // them unused.
    for (int i = 0; i < 9; ++i) // left, top to bottom
        row(60, 1800 - i * 190, 70, 45);
    for (int i = 0; i < 12; ++i) // bottom
        row(300 + i * 220, 60, 45, 70);
    for (int i = 0; i < 9; ++i) // right
        row(2940, 200 + i * 190, 70, 45);
    for (int i = 0; i < 10; ++i) // top
        row(2700 - i * 250, 1940, 45, 70);
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(QStringLiteral("Gen.PinList")));
    if (f.open(QIODevice::WriteOnly))
        f.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    // Closed before the names are read back, as that opens the file a second time and would
    // otherwise miss what is still in the buffer.
    f.close();

    SessionDesign d;
    d.name = QStringLiteral("generated");
    d.design.folder = folder;
    d.design.opening = {QStringLiteral("FLPLA=%WORK%/Gen.PinList")};
    d.files = {QStringLiteral("Gen.PinList"), QStringLiteral("Gen.wrl"), QStringLiteral("Gen.prj")}; // the load writes the last two
    // Reading the written file back, and not the lists above, gives exactly the names a load can
    // find, with the twins in their place.
    readPinListNames(readAllOf(f.fileName()), d);
    // The part name is added by hand, because the reader takes only the "Component" line.
    // Component arguments can then name either.
    d.components << QStringLiteral("GEN PART:1");
    d.dieWidth = 3000;
    d.dieHeight = 2000;
    d.center = false;
    return d;
}

QStringList drawSession(Choices &choices, const SessionDesign &design)
{
    Drawer g(choices, design);
    // From 20 to 200 lines, as below(181) gives 0 to 180. This is the first draw of a session, so
    // with bytes the first byte settles the length.
    const int length = 20 + int(g.below(181));
    QStringList session;
    int drawn = 0;
    while (drawn < length) {
        QStringList lines;
        // A recipe in 12 of 100 turns, a single line in the others. Either adds at least one line,
        // so the loop ends even on a byte stream that has run out. There each turn is a recipe,
        // and the first one, since all its draws are 0.
        if (g.chance(12))
            lines = drawRecipe(g);
        else
            lines << drawLine(g, 0);
        for (const QString &l : std::as_const(lines)) {
            // A recipe that is too long is cut off at the drawn length, so the last one may lack
            // its closing lines.
            if (drawn >= length)
                break;
            session << l;
            ++drawn;
        }
    }
    return session;
}

// Gets the bare code back from any spelling that lineOf() writes: "dpx=3 12" and "DPX>name=3 12"
// both give "DPX". A key bound to a line gives the key's code and not that of the line inside.
// Comment lines, which begin with "*", give an empty text.
QString codeOfLine(const QString &line)
{
    if (line.startsWith(QLatin1Char('*')))
        return QString();
    QString code = line.section(QLatin1Char('='), 0, 0);
    code = code.section(QLatin1Char('>'), 0, 0);
    return code.trimmed().toUpper();
}

QString SeededSession::report() const
{
    // The seed and the design's name are what it takes to run the session again, so they stand
    // before the result. Without a design the name is left empty.
    return QStringLiteral("seed %1 on the %2 design: ").arg(seed).arg(design ? design->name : QString())
           + result.report();
}

// Fills a folder with inputs that are sound themselves but whose output is blocked. A folder
// stands under the name of a file that the load has to write, and a folder cannot be opened for
// writing as a file. This works whatever rights the test runs with, unlike a write-protected file.
void writeFailingFiles(const QString &folder)
{
    const QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    const QByteArray pinList = "Component\tU1\r\nPart\tFAIL\r\nDie Width\t2000\r\nDie Height\t1000\r\n"
                               "Origin\tCenter\r\nPin\r\n1\t60\t60\t-900\t0\tF1\tPOWER\tVDD\r\n"
                               "2\t60\t60\t900\t0\tF2\tGROUND\tVSS\r\n3\t60\t60\t0\t400\tF3\tSIGNAL\tA0\r\n";
    auto put = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    };
    // The load of each stops at another of its files.
    put(QStringLiteral("FailNet.PinList"), pinList);
    // Blocks the first file a load writes. The next set has a real file of this kind and blocks
    // the one after it, and the third blocks the project file, so the three stop at different
    // depths.
    dir.mkpath(QStringLiteral("FailNet.wrl"));
    put(QStringLiteral("FailReport.PinList"), pinList);
    // A net list for the same component and part as the pin list, giving pads 1 and 2 the same
    // nets. It is there as a file, so that FailReport can also be loaded as a net list.
    put(QStringLiteral("FailReport.wrl"),
        "(PATH,fail(MAINHIER)\r\n(COMPONENTS\r\nU1,FAIL\r\n)\r\n(NODES\r\n(VDD\r\nU1,1\r\n)\r\n(VSS\r\nU1,2\r\n)\r\n)\r\n");
    dir.mkpath(QStringLiteral("FailReport.wrl_SBR"));
    put(QStringLiteral("FailSave.PinList"), pinList);
    dir.mkpath(QStringLiteral("FailSave.prj"));
    // A copy of a file from the test data under a name whose project file is blocked. If the
    // original cannot be read, an empty file is written in its place.
    put(QStringLiteral("FailKld.kld"), readAllOf(QStringLiteral(TEST_DATA_DIR "/replay/imports/Small.kld")));
    dir.mkpath(QStringLiteral("FailKld.prj"));
    // Helper programs that cannot be started: a file that is no program, a folder.
    put(QStringLiteral("FailHelper.txt"), "no program\r\n");
    dir.mkpath(QStringLiteral("FailHelperFolder"));
}

// Expects the folder that writeFailingFiles() filled, as the settings name files from it. The
// folder is added to those already copied, whereas the settings are replaced as a whole, so any
// that the design had before are lost.
void addFailingFiles(SessionDesign &design, const QString &folder)
{
    design.design.alsoCopied << folder;
    // The helper programs the settings name cannot be started: the spreadsheet is missing, the
    // word processor a folder, the PDF reader no program; no others are searched for.
    design.design.settings = {
        QStringLiteral("ExcelPath=%WORK%/NoSuchSpreadsheet"), QStringLiteral("WordPath=%WORK%/FailHelperFolder"),
        QStringLiteral("AdobePath=%WORK%/FailHelper.txt"),    QStringLiteral("BrowserPath=NONE"),
        QStringLiteral("PicturePath=NONE"),                   QStringLiteral("PowerPointPath=NONE"),
    };
}

QStringList insertFailingCommands(quint64 seed, const QStringList &session)
{
    // A stream of its own, so that the session keeps the lines its seed gives without failures. A
    // failing run can thus be compared with the plain run of the same seed: it has the same lines
    // plus the inserted ones.
    Choices choices(seed ^ 0x9e3779b97f4a7c15ull);
    // An entry may hold several lines, parted by a line break: the first sets a helper program and
    // the next starts it. The file names must match those of writeFailingFiles(), and the names
    // with "Absent" must stay missing there.
    static const char *const failing[] = {
        "FLPLA=%WORK%/FailNet.PinList",   "FLPLA=%WORK%/FailReport.PinList", "FLPLA=%WORK%/FailSave.PinList",
        "FLPLA=%WORK%/FailSave",          "FLPL=%WORK%/FailSave.PinList",    "FLPL=%WORK%/FailReport.PinList",
        "FLPL=%WORK%/FailNet.PinList",    "FIKLDAPL=%WORK%/FailKld.kld",     "FIKLDAPLA=%WORK%/FailKld.kld",
        "FIKLDAPLA=%WORK%/FailKld",       "FLNL=%WORK%/FailReport.wrl",      "FLPLA=%WORK%/Absent.PinList",
        "FIKLDAPLA=%WORK%/Absent.kld",    "FLNL=%WORK%/Absent.wrl",
        // Helpers that cannot be started (see addFailingFiles), and one set by a command to a
        // file that is no program, each with a command that starts it.
        "FE2XL",                          "PREVIEW=%WORK%/FailNet.PinList",  "FEDSA=%WORK%/FailSheet",
        "3D",                             "PROPXP=%WORK%/FailHelper.txt\nFE2XL",
        "PROPWP=%WORK%/FailHelper.txt\nPREVIEW=%WORK%/FailReport.wrl",
        "PROPWP=%WORK%/FailHelper.txt\nFEDSA=%WORK%/FailSheet.doc",
    };
    QStringList out = session;
    // One to three entries, drawn independently, so the same one may go in twice.
    for (int i = 0, n = 1 + int(choices.below(3)); i < n; ++i) {
        const QString drawn = QString::fromLatin1(failing[choices.below(std::size(failing))]);
        const bool asLogged = choices.below(100) < 35; // as the run log writes it
        QStringList lines = drawn.split(QLatin1Char('\n'));
        for (QString &line : lines) {
            // Only the code at the start is replaced, and the argument stays as it is. A code the
            // command table does not know keeps its short form. The choice was made once for the
            // entry, so both lines of a pair are written the same way.
            const QString code = line.section(QLatin1Char('='), 0, 0);
            if (const CommandInfo *info = CommandTable::find(code); info && asLogged)
                line.replace(0, code.size(), code + QLatin1Char('>') + info->longName());
        }
        // Any place from before the first line to after the last. The list has grown by the
        // entries before, so a later one may land between the two lines of an earlier pair.
        const qsizetype at = qsizetype(choices.below(quint32(out.size() + 1)));
        // Counting the position up with each line keeps the lines of an entry in their order.
        for (qsizetype k = 0; k < lines.size(); ++k)
            out.insert(at + k, lines[k]);
    }
    return out;
}

// Draws and replays the session of one seed. The result points to one of the two designs passed in
// and does not copy it, so both must outlive the result and its report. For a failing run they
// should have been through addFailingFiles(), or the inserted lines find none of their files.
SeededSession runSeed(quint64 seed, const SessionDesign &sample, const SessionDesign &generated,
                      const ReplayOptions &options, bool failing)
{
    SeededSession s;
    s.seed = seed;
    // Even seeds run on the sample and odd ones on the generated design, so a range of consecutive
    // seeds covers both equally and a seed alone tells which it was.
    s.design = seed % 2 == 0 ? &sample : &generated;
    Choices choices(seed);
    s.lines = drawSession(choices, *s.design);
    if (failing)
        s.lines = insertFailingCommands(seed, s.lines);
    s.result = checkReplay(s.lines, s.design->design, options);
    return s;
}

// Adds one finished session to the totals. Codes are kept as sets, so it matters only whether a
// code came up at all, and the order in which sessions are added makes no difference.
void SessionFigures::add(const SeededSession &s)
{
    ++sessions;
    lines += s.lines.size();
    if (!s.result.passed)
        ++failedSessions;
    for (const QString &l : s.lines) {
        const QString code = codeOfLine(l);
        if (code.isEmpty() || !CommandTable::find(code))
            continue;
        codesDrawn.insert(code);
        // A code counts as reached once one of its lines is not among the session's failures.
        // Lines are looked up by their text, so if the same line occurs twice and failed once,
        // neither counts here.
        if (!s.result.sessionFailures.contains(l))
            codesReached.insert(code);
    }
}

} // namespace tess::test
