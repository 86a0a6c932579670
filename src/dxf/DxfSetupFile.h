#pragma once

// The DXF setup file (".DXFsu"): the five wire loop values of the 3D bond wire setup as
// Key=Value lines. The estimator's setup file holds the same keys among its own and reads
// by the same rules.

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace tess {

// The keys, in the order of the wire setup boxes.
extern const std::array<const char *, 5> kDxfSetupKeys;

struct DxfSetupValues {
    // The value each key gave (the last one when a key comes again); empty for a key the
    // file lacks.
    std::array<std::optional<float>, 5> values;
    // False when a key line held no "=" (reading ended there, the values before it stand), or
    // when no line held a key.
    bool complete = true;
    int badLine = 0; // the line without "=", counted from 1; 0 when no line held a key
    QString badText;
};

// Why a setup file that was not complete was not read, naming its line.
QString DxfSetupUnreadMessage(const DxfSetupValues &values, const QString &path);

// Reads setup text: keys in any case with blanks around them, a comma as decimal point, a
// value that is no number as 0; other lines are passed over.
DxfSetupValues ReadDxfSetupText(const QString &text);
// The same from a file's bytes (any line ends).
DxfSetupValues ReadDxfSetup(const QByteArray &bytes);

// The five lines of a setup file from the boxes' texts, unchanged, CR-LF ended.
QByteArray DxfSetupBytes(const std::array<QString, 5> &boxes);

} // namespace tess
