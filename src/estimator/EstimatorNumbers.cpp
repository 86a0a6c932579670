#include "estimator/EstimatorNumbers.h"

#include "core/WholeNumber.h"
#include "viewer/ViewerText.h"

#include <QStringList>

namespace zeph {

QString format000(double value)
{
    QString s = QString::number(value, 'f', 3);
    if (s == QLatin1String("-0.000"))
        s = QStringLiteral("0.000");
    return s;
}

QString captionVersion()
{
    const QStringList parts = QStringLiteral(TESSALINE_VERSION).split(QLatin1Char('.'));
    const QString major = parts.value(0, QStringLiteral("0"));
    const QString minor = parts.value(1, QStringLiteral("0"));
    const QString revision = parts.value(2, QStringLiteral("0"));
    return major + QLatin1Char('.') + minor + minor + QLatin1Char('.') + revision;
}

QString captionFor(const QString &setupPath)
{
    return QStringLiteral("Zeph Estimator - ") + captionVersion() + QStringLiteral(" - ") +
           vantrel::FileNameOnly(setupPath);
}

namespace {

NumberText kindOf(const vantrel::NumberScan &scan)
{
    switch (scan.kind) {
    case vantrel::NumberScan::Number:
        return NumberText::Number;
    case vantrel::NumberScan::TooLarge:
        return NumberText::TooLarge;
    case vantrel::NumberScan::NotANumber:
        break;
    }
    return NumberText::NotANumber;
}

// A whole number text that reads 0 is a zero unless a digit of its mantissa is not: then it
// was past the range of a double or a single.
template <typename Ch>
bool zeroMantissa(const Ch *t, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = tess::TextUnit(t[i]);
        if (c == u'e' || c == u'E' || c == u'd' || c == u'D')
            break;
        if (c >= u'1' && c <= u'9')
            return false;
    }
    return true;
}

// Files write their numbers whole: those are taken without the general scan.
template <typename Ch>
std::optional<float> wholeNumberOf(const Ch *t, qsizetype n)
{
    float value = 0.0f;
    if (tess::ReadWholeNumber(t, n, value) && (value != 0.0f || zeroMantissa(t, n)))
        return value;
    return std::nullopt;
}

} // namespace

NumberText numberTextOf(QStringView text)
{
    if (wholeNumberOf(text.utf16(), text.size()))
        return NumberText::Number;
    return kindOf(vantrel::ScanNumber(text.toString()));
}

namespace {

std::optional<float> valueOf(const vantrel::NumberScan &scan)
{
    if (scan.kind != vantrel::NumberScan::Number)
        return std::nullopt;
    return scan.value;
}

} // namespace

std::optional<float> numberOf(QStringView text)
{
    if (const auto whole = wholeNumberOf(text.utf16(), text.size()))
        return whole;
    return valueOf(vantrel::ScanNumber(text.toString()));
}

std::optional<float> numberOf(QLatin1StringView text)
{
    if (const auto whole = wholeNumberOf(text.latin1(), text.size()))
        return whole;
    return valueOf(vantrel::ScanNumber(text.toString()));
}

QString notANumber(const QString &text, NumberText kind)
{
    const QString quoted = QLatin1Char('"') + text + QLatin1Char('"');
    return kind == NumberText::TooLarge ? quoted + QStringLiteral(", a number too large")
                                        : quoted + QStringLiteral(", which is not a number");
}

} // namespace zeph
