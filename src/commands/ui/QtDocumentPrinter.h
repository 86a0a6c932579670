#pragma once

#include "commands/DocumentOutput.h"

namespace tess {

// PRINT and PRINTL on the default printer: the document whole, in portrait or landscape;
// the printer's own orientation is kept for the next job.
class QtDocumentPrinter : public DocumentPrinter {
public:
    bool available() const override;
    void printDocument(const QString &path, bool landscape) override;
};

} // namespace tess
