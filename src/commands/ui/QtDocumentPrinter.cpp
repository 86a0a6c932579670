#include "commands/ui/QtDocumentPrinter.h"

#include "core/LineReader.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace tess {

bool QtDocumentPrinter::available() const
{
    // Without a printer Qt would "print" into a PDF file nobody named: nothing would come out.
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void QtDocumentPrinter::printDocument(const QString &path, bool landscape)
{
    QString text;
    if (!tess::ReadTextFile(path, text))
        return;
    QTextDocument doc;
    if (Qt::mightBeRichText(text))
        doc.setHtml(text);
    else
        doc.setPlainText(text);
    QPrinter printer;
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        // No default printer chosen: the first one there is.
        const QStringList names = QPrinterInfo::availablePrinterNames();
        if (names.isEmpty())
            return;
        printer.setPrinterName(names.first());
    }
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    doc.print(&printer);
}

} // namespace tess
