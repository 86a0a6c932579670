/*
 * Turns a LoadAnswers value into the words of a loader's line and parses such words back. Writing
 * goes in a fixed order with a blank before each word. Reading takes the words in whatever order
 * they come and passes one WordReader by reference through the value parsers, each of which moves
 * it past what it took. Reading is all or nothing: the first word that does not fit ends it with
 * nullopt. The two directions share their spelling and quoting, so a new answer needs a change in
 * both.
 */
#include "netlist/LoadAnswers.h"

#include "core/CommandLog.h"
#include "core/ProgramFolder.h"
#include "core/TextHelpers.h"

#include <QFileInfo>

namespace tess {

namespace {

QString quoted(const QString &text)
{
    // Quotes inside are doubled before the outer pair is added, or the outer pair would be doubled
    // too: a"b becomes "a""b", which WordReader::quotedText turns back into a"b.
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// A box text of the die size dialog: as it is, or in double quotes where it holds a blank, a
// ":" or a quote (the dialog formats its numbers, so this is for lines typed by hand).
QString sizeText(const QString &text)
{
    // An empty text counts as not plain, because sizeValue refuses an unquoted empty value. The
    // other tests name the characters that would end or confuse an unquoted one.
    const bool plain = !text.isEmpty() && !text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char(':'))
        && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\t'));
    return plain ? text : quoted(text);
}

// Reads the words left to right, each step taking what it understands from `at`.
class WordReader {
public:
    // Only a view of the text is kept, so the text must outlive the reader and the views that
    // name() and plain() return.
    explicit WordReader(QStringView text) : t_(text) {}

    // Moves past leading blanks as well as testing, so the reader stands on the first character of
    // a word when name() is called next.
    bool atEnd()
    {
        skipBlanks();
        return i_ >= t_.size();
    }
    // The word's name, up to "=" or a blank.
    QStringView name()
    {
        const qsizetype b = i_;
        while (i_ < t_.size() && t_[i_] != u'=' && !blank(t_[i_]))
            ++i_;
        // The name is empty when the word starts with "=". ReadLoadAnswerWords then finds no match
        // for it and gives nullopt.
        return t_.mid(b, i_ - b);
    }
    bool takeEquals()
    {
        if (i_ < t_.size() && t_[i_] == u'=') {
            ++i_;
            return true;
        }
        return false;
    }
    bool atQuote() const { return i_ < t_.size() && t_[i_] == u'"'; }
    // A text in double quotes (a doubled quote is one); nullopt when it is never closed.
    std::optional<QString> quotedText()
    {
        QString out;
        // The caller must have checked atQuote(), as the first step skips the opening quote
        // unseen. For "a""b" the loop gives a"b and leaves the reader just behind the closing
        // quote.
        for (++i_; i_ < t_.size(); ++i_) {
            if (t_[i_] != u'"') {
                out.append(t_[i_]);
            } else if (i_ + 1 < t_.size() && t_[i_ + 1] == u'"') {
                out.append(u'"');
                ++i_;
            } else {
                ++i_;
                return out;
            }
        }
        return std::nullopt;
    }
    // A plain text up to `stop` or a blank.
    QStringView plain(char16_t stop = 0)
    {
        const qsizetype b = i_;
        // The stop character is left unread for the caller to take: with ":" as stop,
        // 4800.000:5200.000 gives 4800.000 and the reader stands on the ":".
        while (i_ < t_.size() && !blank(t_[i_]) && (stop == 0 || t_[i_] != stop))
            ++i_;
        return t_.mid(b, i_ - b);
    }
    bool take(char16_t c)
    {
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // The word ends here: at a blank or the end of the text.
    bool wordEnds() const { return i_ >= t_.size() || blank(t_[i_]); }

private:
    static bool blank(QChar c) { return c == u' ' || c == u'\t'; }
    void skipBlanks()
    {
        while (i_ < t_.size() && blank(t_[i_]))
            ++i_;
    }
    QStringView t_;
    qsizetype i_ = 0;
};

bool is(QStringView word, QLatin1StringView name)
{
    // Case does not count, so a line typed by hand as netlist=keep reads like NetList=Keep.
    return word.compare(name, Qt::CaseInsensitive) == 0;
}

// A file value: a name in double quotes, not empty.
std::optional<QString> fileValue(WordReader &r)
{
    if (!r.atQuote())
        return std::nullopt;
    std::optional<QString> name = r.quotedText();
    // Text directly behind the closing quote, as in "a.bmp"x, makes the whole value unreadable
    // instead of starting a new word.
    if (!name || name->isEmpty() || !r.wordEnds())
        return std::nullopt;
    return name;
}

// A box text of DieSize: plain up to ":" or quoted.
std::optional<QString> sizeValue(WordReader &r)
{
    // A quoted text may be empty here, unlike in fileValue, and the word's end is not tested,
    // since a ":" has to follow.
    if (r.atQuote())
        return r.quotedText();
    const QStringView v = r.plain(u':');
    if (v.isEmpty())
        return std::nullopt;
    return v.toString();
}

std::optional<DieSizeAnswer> dieSizeValue(WordReader &r)
{
    if (!r.atQuote()) {
        // The look ahead runs on a copy, so that when the word is not Cancel the real reader still
        // stands at the start of the height.
        WordReader probe = r;
        if (is(probe.plain(), QLatin1StringView("Cancel"))) {
            r = probe;
            return DieSizeAnswer{};
        }
    }
    DieSizeAnswer a;
    a.ok = true;
    // Height comes first, then width, then origin: 4800.000:5200.000:LLC gives height 4800.000,
    // width 5200.000 and center false.
    const std::optional<QString> h = sizeValue(r);
    if (!h || !r.take(u':'))
        return std::nullopt;
    const std::optional<QString> w = sizeValue(r);
    if (!w || !r.take(u':'))
        return std::nullopt;
    const QStringView origin = r.plain();
    if (is(origin, QLatin1StringView("Center")))
        a.center = true;
    else if (!is(origin, QLatin1StringView("LLC")))
        return std::nullopt;
    // OK stores nothing while a box reads as 0: such an answer was never given.
    if (TextToNumber(*h) == 0 || TextToNumber(*w) == 0)
        return std::nullopt;
    // The boxes are kept as the texts that were read, not as numbers, so writing the answer again
    // gives the same digits.
    a.height = *h;
    a.width = *w;
    return a;
}

} // namespace

bool LoadAnswers::any() const
{
    // Compares with a default value through the defaulted operator==, so a field added to
    // LoadAnswers counts here without a change.
    return *this != LoadAnswers{};
}

QString LoadAnswerWords(const LoadAnswers &a)
{
    QString out;
    if (a.toProgramFolder)
        out += QStringLiteral(" ToProgramFolder");
    if (a.programFolder)
        out += QStringLiteral(" ProgramFolder");
    switch (a.netList) {
    case LoadAnswers::NetList::Unasked:
        break;
    case LoadAnswers::NetList::Make:
        out += QStringLiteral(" NetList=Make");
        break;
    case LoadAnswers::NetList::Keep:
        out += QStringLiteral(" NetList=Keep");
        break;
    case LoadAnswers::NetList::None:
        out += QStringLiteral(" NetList=None");
        break;
    // The file name is written in this case alone; a netListFile set beside another choice is not
    // carried by the words.
    case LoadAnswers::NetList::File:
        out += QStringLiteral(" NetList=") + quoted(a.netListFile);
        break;
    }
    switch (a.die) {
    case LoadAnswers::Die::Unasked:
        break;
    case LoadAnswers::Die::Picture:
        out += QStringLiteral(" Die=") + quoted(a.dieFile);
        break;
    case LoadAnswers::Die::Blank:
        out += QStringLiteral(" Die=Blank");
        break;
    case LoadAnswers::Die::None:
        out += QStringLiteral(" Die=None");
        break;
    }
    // Two levels: no dieSize means the dialog gave no answer and writes nothing, while a dieSize
    // with ok false is a Cancel and is written as one.
    if (a.dieSize) {
        if (!a.dieSize->ok)
            out += QStringLiteral(" DieSize=Cancel");
        else
            out += QStringLiteral(" DieSize=") + sizeText(a.dieSize->height) + QLatin1Char(':')
                + sizeText(a.dieSize->width) + (a.dieSize->center ? QStringLiteral(":Center") : QStringLiteral(":LLC"));
    }
    if (a.noSave)
        out += QStringLiteral(" Save=No");
    return out;
}

std::optional<LoadAnswers> ReadLoadAnswerWords(QStringView words)
{
    LoadAnswers a;
    // Each flag marks a word already seen. A second NetList then matches no branch and ends in the
    // last else, so NetList=Keep NetList=Make gives nullopt.
    bool netList = false, die = false, dieSize = false, save = false;
    WordReader r(words);
    while (!r.atEnd()) {
        const QStringView name = r.name();
        if (is(name, QLatin1StringView("ToProgramFolder")) || is(name, QLatin1StringView("ProgramFolder"))) {
            // The two words without a value use their own field as the mark for a repeat. The
            // wordEnds test also refuses a form such as ProgramFolder=1.
            bool &flag = is(name, QLatin1StringView("ProgramFolder")) ? a.programFolder : a.toProgramFolder;
            if (flag || !r.wordEnds())
                return std::nullopt;
            flag = true;
            continue;
        }
        if (!r.takeEquals())
            return std::nullopt;
        if (is(name, QLatin1StringView("NetList")) && !netList) {
            netList = true;
            // The quote decides the meaning: NetList="Keep" names a file called Keep, while
            // NetList=Keep is the answer Keep.
            if (r.atQuote()) {
                const std::optional<QString> file = fileValue(r);
                if (!file)
                    return std::nullopt;
                a.netList = LoadAnswers::NetList::File;
                a.netListFile = *file;
                continue;
            }
            const QStringView v = r.plain();
            if (is(v, QLatin1StringView("Make")))
                a.netList = LoadAnswers::NetList::Make;
            else if (is(v, QLatin1StringView("Keep")))
                a.netList = LoadAnswers::NetList::Keep;
            else if (is(v, QLatin1StringView("None")))
                a.netList = LoadAnswers::NetList::None;
            else
                return std::nullopt;
        } else if (is(name, QLatin1StringView("Die")) && !die) {
            die = true;
            if (r.atQuote()) {
                const std::optional<QString> file = fileValue(r);
                if (!file)
                    return std::nullopt;
                a.die = LoadAnswers::Die::Picture;
                a.dieFile = *file;
                continue;
            }
            const QStringView v = r.plain();
            if (is(v, QLatin1StringView("Blank")))
                a.die = LoadAnswers::Die::Blank;
            else if (is(v, QLatin1StringView("None")))
                a.die = LoadAnswers::Die::None;
            else
                return std::nullopt;
        } else if (is(name, QLatin1StringView("DieSize")) && !dieSize) {
            dieSize = true;
            a.dieSize = dieSizeValue(r);
            if (!a.dieSize || !r.wordEnds())
                return std::nullopt;
        } else if (is(name, QLatin1StringView("Save")) && !save) {
            save = true;
            // No is the one value taken; Save=Yes makes the line unreadable instead of being
            // passed over.
            if (!is(r.plain(), QLatin1StringView("No")))
                return std::nullopt;
            a.noSave = true;
        } else {
            return std::nullopt;
        }
    }
    // Empty or blank text arrives here with the defaults: that is a valid reading with no answers,
    // not nullopt.
    return a;
}

QString LoadLineArg(const QString &path, const QString &extension, const LoadAnswers &answers)
{
    if (!answers.any())
        return extension.isEmpty() ? CommandFileArg(path) : CommandFileArg(path, extension);
    // The name is quoted even when it holds no blank, so that its end is clear before the words
    // that follow.
    QString arg = quoted(path);
    // Exact belongs to the file name and is not an answer word: ReadLoadAnswerWords gives nullopt
    // for it, so it has to be taken off before the rest is read.
    if (!extension.isEmpty() && !EndsWithExtension(path, extension))
        arg += QStringLiteral(" Exact");
    return arg + LoadAnswerWords(answers);
}

bool GivenDieNotLoaded(const LoadAnswers &given, const LoadAnswers &taken)
{
    using Die = LoadAnswers::Die;
    // Only a taken None counts as failed. A picture given and a blank die taken, or a question
    // left Unasked, gives false.
    return (given.die == Die::Picture || given.die == Die::Blank) && taken.die == Die::None;
}

bool IsProgramBlankDie(const QString &path)
{
    static const QString kBlank = QStringLiteral("BlankDie.bmp");
    // Comparing the bare name first, with case, settles other pictures without asking the file
    // system about them.
    if (path.isEmpty() || FileNameOnly(path) != kBlank)
        return false;
    const QFileInfo chosen(path), blank(programFile(kBlank));
    if (chosen.absoluteFilePath() == blank.absoluteFilePath())
        return true;
    // Canonical paths see through symbolic links. A file that does not exist has an empty one,
    // hence the test: two missing files must not pass as the same.
    const QString canonical = chosen.canonicalFilePath();
    return !canonical.isEmpty() && canonical == blank.canonicalFilePath();
}

} // namespace tess
