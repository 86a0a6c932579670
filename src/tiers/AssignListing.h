#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace tess {

// The keys of the listing lines of a net list target report (the lines after its head): each
// line is a pin, a comma and a net, with blanks around them allowed. The pin column, or with
// netColumn the net column, trimmed of blanks. A line without a comma is passed over.
QSet<QString> ListingKeys(const QStringList &listing, bool netColumn);

// The listing lines of a target report's text: every line after the first that begins
// with "(" (the head ends there). Empty when there is no such line.
QStringList ListingLines(const QByteArray &reportText);

} // namespace tess
