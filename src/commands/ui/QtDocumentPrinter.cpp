#include "commands/ui/QtDocumentPrinter.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTextDocument>

namespace tess {

void QtDocumentPrinter::printDocument(const QString &path, bool landscape)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromLatin1(f.readAll());
    QTextDocument doc;
    if (Qt::mightBeRichText(text))
        doc.setHtml(text);
    else
        doc.setPlainText(text);
    QPrinter printer;
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    doc.print(&printer);
}

} // namespace tess
