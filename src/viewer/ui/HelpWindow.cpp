/*
 * Two modeless dialogs, both destroyed with their owner. The help dialog turns a file into plain
 * text when loaded and fits the text box to itself at each resize, while the about box is filled
 * once by its constructor.
 */
#include "viewer/ui/HelpWindow.h"

#include "viewer/HelpText.h"
#include "viewer/ViewerVersion.h"

#include <QFile>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vantrel {

HelpWindow::HelpWindow(QWidget *owner) : QDialog(owner), txt_(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("3D Navigation"));
    setModal(false);
    // No layout manages the text box: this fixes its corner and resizeEvent() its size, so a
    // window of 480 by 400 pixels gives it 467 by 370.
    txt_->move(4, 4);
    resize(480, 400);
}

void HelpWindow::load(const QString &caption, const QString &path)
{
    setWindowTitle(caption);
    QFile f(path);
    // A file that cannot be opened leaves its message where the help would be, replacing any
    // earlier text.
    txt_->setPlainText(f.open(QIODevice::ReadOnly) ? RtfToText(f.readAll())
                                                    : QStringLiteral("The help file cannot be read: ") + path);
}

QString HelpWindow::text() const { return txt_->toPlainText(); }

void HelpWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // 200 and 450 twips less than the window; never a negative size, as a minimised window would ask for.
    txt_->resize(qMax(0, width() - 200 / 15), qMax(0, height() - 450 / 15));
}

AboutWindow::AboutWindow(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("About"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    auto *l0 = new QLabel(aboutText(), this);
    l0->setObjectName(QStringLiteral("L0"));
    layout->addWidget(l0);
    layout->addWidget(new QLabel(QStringLiteral("The 3D viewer of a package library file,\n"
                                                "with the bond-wire setup for the estimator."),
                                 this));
    resize(320, 120);
}

} // namespace vantrel
