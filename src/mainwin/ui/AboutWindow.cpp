/*
 * Shows three texts from the controller in a fixed-size dialog and gives the dialog's place back
 * to it in twips. The constructor turns twips into pixels and storePlace turns pixels into twips,
 * both with the same factor.
 */
#include "mainwin/ui/AboutWindow.h"

#include "mainwin/SplashController.h"

#include <QCloseEvent>
#include <QLabel>

#include <cmath>

namespace tess {

AboutWindow::AboutWindow(AboutController &controller, QWidget *parent, int twipsPerPixel)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      controller_(controller), twipsPerPixel_(twipsPerPixel)
{
    // Rounds to the nearest pixel: at 15 twips per pixel, 4560 by 3060 twips become 304 by 204
    // pixels. The factor must not be zero.
    const auto px = [twipsPerPixel](int twips) { return int(std::lround(double(twips) / twipsPerPixel)); };
    setModal(true);
    setWindowTitle(controller.caption());
    setFixedSize(px(4560), px(3060));

    const QRect places[3] = {QRect(px(180), px(180), px(4155), px(1035)),
                             QRect(px(180), px(1320), px(4215), px(435)),
                             QRect(px(180), px(1860), px(4215), px(1035))};
    const QString texts[3] = {controller.productLine(), controller.line1(), controller.line2()};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(texts[i], this);
        labels_[i]->setGeometry(places[i]);
        labels_[i]->setWordWrap(true);
    }
    QFont big = labels_[0]->font();
    big.setPointSize(12);
    big.setBold(true);
    labels_[0]->setFont(big);
    labels_[0]->setAlignment(Qt::AlignCenter);

    move(px(controller.leftTwips()), px(controller.topTwips()));
}

void AboutWindow::storePlace()
{
    // One close can pass through both closeEvent and done, because QDialog's closeEvent rejects a
    // visible dialog. The flag lets only the first of them report the place.
    if (stored_)
        return;
    stored_ = true;
    const QPoint at = pos();
    controller_.unloaded(double(at.x()) * twipsPerPixel_, double(at.y()) * twipsPerPixel_);
}

void AboutWindow::done(int result)
{
    storePlace();
    QDialog::done(result);
}

void AboutWindow::closeEvent(QCloseEvent *event)
{
    storePlace();
    QDialog::closeEvent(event);
}

} // namespace tess
