#pragma once

#include <QString>

namespace tess {

// Prints a document file whole, in portrait or landscape, keeping the printer's own
// orientation afterwards. The windows provide it (printing needs the window layer).
class DocumentPrinter {
public:
    virtual ~DocumentPrinter() = default;
    // False when there is no printer to print on: PRINT and PRINTL then fail before logging.
    virtual bool available() const = 0;
    virtual void printDocument(const QString &path, bool landscape) = 0;
};

} // namespace tess
