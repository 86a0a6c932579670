#include "dxf/DxfSetupFile.h"

#include "core/LineReader.h"
#include "core/TextHelpers.h"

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
    for (const QString &line : lines) {
        const QStringList parts = SplitLine(line, QLatin1Char('='));
        const QString key = parts.first().toUpper();
        for (int k = 0; k < 5; ++k) {
            if (key != QString::fromLatin1(kDxfSetupKeys[size_t(k)]).toUpper())
                continue;
            if (parts.size() < 2) {
                r.complete = false;
                return r;
            }
            r.values[size_t(k)] = TextToNumber(parts[1]);
        }
    }
    return r;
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
