// Printing: the print and printer setup dialogs, or a PDF file in their place.

#include "mainwin/ui/MainWindow.h"

#include "core/LineReader.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QTextDocument>

namespace tess {

bool MainWindow::printDialog()
{
    // A path in printPdf_ replaces the dialog: true comes back at once, and printer_ keeps the PDF
    // format and file name, so the two print methods below, which use the same printer_, write to
    // that file.
    if (!printPdf_.isEmpty()) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(printPdf_);
        return true;
    }
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindow::printerSetupDialog()
{
    // With a PDF file set there is nothing to ask, and true lets the caller go on as after an
    // accepted dialog.
    if (!printPdf_.isEmpty())
        return true;
    QPageSetupDialog dialog(&printer_, this);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindow::printRichTextFile(const QString &path)
{
    QString text;
    if (!tess::ReadTextFile(path, text))
        return false;
    QTextDocument doc;
    // Qt's quick guess, not a parse: text it does not take for markup is printed as it stands.
    if (Qt::mightBeRichText(text))
        doc.setHtml(text);
    else
        doc.setPlainText(text);
    doc.print(&printer_);
    return true;
}

bool MainWindow::printPlainText(const QString &text)
{
    QTextDocument doc;
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(9);
    doc.setDefaultFont(f);
    doc.setPlainText(text);
    doc.print(&printer_);
    return true;
}

} // namespace tess
