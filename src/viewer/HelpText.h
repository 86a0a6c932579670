#pragma once

#include <QByteArray>
#include <QString>

namespace vantrel {

// The plain text of a rich-text document: paragraphs and tabs kept, formatting and the
// font, colour and style tables dropped, "\'hh" characters read as Latin-1.
QString RtfToText(const QByteArray &rtf);

} // namespace vantrel
