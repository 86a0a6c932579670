/*
 * Turns DXF setup text into five optional wire loop values, and box texts back into such text.
 * Both directions go by the order of kDxfSetupKeys, so index k means the same value in the keys,
 * the values and the boxes. A caller checks complete first; when it is false,
 * DxfSetupUnreadMessage words the reason from badLine and badText.
 */
#include "dxf/DxfSetupFile.h"

#include "core/LineReader.h"
#include "core/TextHelpers.h"

#include <algorithm>

namespace tess {

const std::array<const char *, 5> kDxfSetupKeys = {"BaseLoopHeight", "BaseExtension", "StackLoopHeight",
                                                   "StackExtension", "StichExtension"};

DxfSetupValues ReadDxfSetupText(const QString &text)
{
    DxfSetupValues r;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        const QStringList parts = SplitLine(line, QLatin1Char('='));
        const QString key = parts.first().toUpper();
        for (int k = 0; k < 5; ++k) {
            if (key != QString::fromLatin1(kDxfSetupKeys[size_t(k)]).toUpper())
                continue;
            if (parts.size() < 2) {
                r.complete = false;
                r.badLine = int(n + 1);
                r.badText = line;
                return r;
            }
            r.values[size_t(k)] = TextToNumber(parts[1]);
        }
    }
    // A file without one of the keys is no setup file: nothing of it can be used.
    r.complete = std::any_of(r.values.begin(), r.values.end(), [](const auto &v) { return v.has_value(); });
    return r;
}

QString DxfSetupUnreadMessage(const DxfSetupValues &values, const QString &path)
{
    if (values.badLine == 0)
        return QStringLiteral("The setup file %1 cannot be read: it holds none of the keys BaseLoopHeight, "
                              "BaseExtension, StackLoopHeight, StackExtension and StichExtension.")
            .arg(path);
    // One arg call with all three texts fills them in together, so a "%2" inside the path or the
    // bad line stays as it is.
    return QStringLiteral("The setup file %1 cannot be read: line %2 holds a key without \"=\".\n%3")
        .arg(path, QString::number(values.badLine), values.badText);
}

DxfSetupValues ReadDxfSetup(const QByteArray &bytes) { return ReadDxfSetupText(DecodeText(bytes)); }

QByteArray DxfSetupBytes(const std::array<QString, 5> &boxes)
{
    QByteArray out;
    for (int k = 0; k < 5; ++k) {
        out += QByteArray(kDxfSetupKeys[size_t(k)]) + '=' + boxes[size_t(k)].toLatin1();
        out += "\r\n";
    }
    return out;
}

} // namespace tess
