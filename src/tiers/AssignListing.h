#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tess {

// A listing line of a net list target report (the lines after its head): a pin, a comma and a
// net, with blanks around them allowed. A pin that holds a comma, and a pin or net with blanks
// at its ends or a leading double quote, is written in double quotes (QuotedText.h).
QString ListingLine(const QString &pin, const QString &net);
// The pin and the net of a listing line, trimmed of blanks, a quoted one read out of its
// quotes; empty for a line without a comma.
std::optional<std::pair<QString, QString>> ListingPinAndNet(const QString &line);
// The keys of the listing lines: the pin column, or with netColumn the net column. A line
// without a comma is passed over.
QSet<QString> ListingKeys(const QStringList &listing, bool netColumn);

// The listing lines of a target report's text: every line after the first that begins
// with "(" (the head ends there). Empty when there is no such line. `firstLine` gets the
// number of the first listing line in the file, counted from 1.
QStringList ListingLines(const QByteArray &reportText, qsizetype *firstLine = nullptr);

} // namespace tess
