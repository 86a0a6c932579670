#pragma once

#include <QString>

namespace vantrel {

// The program's version as major "." minor "." revision, plain decimal numbers.
QString viewerVersion();
// "Vantrel - <version> - <file name>"
QString viewerCaption(const QString &kldPath);
// "Vantrel Version <version>"
QString aboutText();

} // namespace vantrel
