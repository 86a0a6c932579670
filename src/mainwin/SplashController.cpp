/*
 * Holds the behaviour of the splash window and the About box without the windows themselves, and
 * draws the splash picture. The splash runs one way, from waiting through activated to closed:
 * activated starts two timers, and a click, a character key or the close timer all end in
 * requestClose, which emits closeRequested a single time. The About part supplies texts and keeps
 * the box's place in the shared Settings.
 */
#include "mainwin/SplashController.h"

#include "mainwin/ProgramVersion.h"
#include "mainwin/SettingsFile.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tess {

SplashController::SplashController(int closeAfterMs, int blinkMs, QObject *parent) : QObject(parent)
{
    // The close timer fires once, while the blink timer repeats until requestClose stops it.
    // Neither runs before activated.
    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(closeAfterMs);
    blinkTimer_.setInterval(blinkMs);
    connect(&closeTimer_, &QTimer::timeout, this, &SplashController::closeTimerFired);
    connect(&blinkTimer_, &QTimer::timeout, this, &SplashController::blinkTimerFired);
}

QString SplashController::versionText() const
{
    return programVersionText();
}

QString SplashController::makerTitle() const
{
    return QStringLiteral("Package Design");
}

QString SplashController::makerLine1() const
{
    return QStringLiteral("Die to substrate wire bonding");
}

QString SplashController::makerLine2() const
{
    return QStringLiteral("with the Vantrel viewer and the Zeph estimator");
}

void SplashController::activated()
{
    // A window can be activated repeatedly; without this test each time would start the two
    // seconds afresh. A splash that was closed before it came up stays closed.
    if (activated_ || closed_)
        return;
    activated_ = true;
    busy_ = true;
    emit pointerChanged(busy_);
    closeTimer_.start();
    blinkTimer_.start();
}

void SplashController::clicked()
{
    requestClose();
}

void SplashController::keyPressed(const QString &text)
{
    // Keys such as Shift give an empty text and leave the window open.
    if (!text.isEmpty())
        requestClose();
}

void SplashController::closeTimerFired()
{
    requestClose();
}

void SplashController::blinkTimerFired()
{
    // Needed because this can also be called directly, after the timer has been stopped.
    if (closed_)
        return;
    busy_ = !busy_;
    emit pointerChanged(busy_);
}

void SplashController::requestClose()
{
    if (closed_)
        return; // closing already: nothing more to do
    // Set before the signal goes out, so a receiver that calls back into this object finds it
    // closed and no second request follows.
    closed_ = true;
    closeTimer_.stop();
    blinkTimer_.stop();
    emit closeRequested();
}

QString AboutController::productLine() const
{
    return QStringLiteral("Tessaline\nVersion %1").arg(programVersionText());
}

QString AboutController::line1() const
{
    return QStringLiteral("Wire-bond design of one die on its package substrate.");
}

QString AboutController::line2() const
{
    return QStringLiteral("Die pads, tiers, fan-out and bond wires; the Vantrel viewer shows the "
                          "result in 3D and the Zeph estimator computes its wires.");
}

int AboutController::leftTwips() const
{
    return settings_.aboutLeft;
}

int AboutController::topTwips() const
{
    return settings_.aboutTop;
}

// Rounds to the nearest whole twip, halves away from zero: 1234.5 becomes 1235. Only the struct
// changes here; the place lasts beyond this run once the settings are written.
void AboutController::unloaded(double leftTwips, double topTwips)
{
    settings_.aboutLeft = qint32(std::lround(leftTwips));
    settings_.aboutTop = qint32(std::lround(topTwips));
}

// All measures follow from the shorter side, so the drawing stays centred and keeps its
// proportions. For 200 by 200 the die is 68 wide and the rings lie 60 and 86 from the centre.
QImage splashLogo(int width, int height)
{
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is filled before anything is painted.
    img.fill(QColor(240, 244, 250));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width, h = height;
    const QPointF c(w / 2, h / 2);
    const qreal side = std::min(w, h) * 0.34;

    // Tier rings.
    for (int i = 0; i < 2; ++i) {
        const qreal m = side / 2 + (i + 1) * std::min(w, h) * 0.13;
        p.setPen(QPen(QColor(112, 72, 176), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(c.x() - m, c.y() - m, 2 * m, 2 * m), 8, 8);
    }
    // Wires and bond pads on all four sides.
    const QRectF die(c.x() - side / 2, c.y() - side / 2, side, side);
    const int perSide = 5;
    for (int s = 0; s < 4; ++s) {
        for (int i = 0; i < perSide; ++i) {
            // Spreads five wires evenly along a side: t runs -0.4, -0.2, 0, 0.2, 0.4.
            const qreal t = (i + 0.5) / perSide - 0.5;
            // Neighbouring wires alternate between the two rings. At 200 by 200 they end 60 or 84
            // from the centre, on the inner ring or just inside the outer one.
            const qreal reach = std::min(w, h) * (i % 2 ? 0.42 : 0.30);
            QPointF from, to;
            switch (s) {
            case 0: from = {c.x() + t * side, die.top()}; to = {c.x() + t * side * 2.2, c.y() - reach}; break;
            case 1: from = {die.right(), c.y() + t * side}; to = {c.x() + reach, c.y() + t * side * 2.2}; break;
            case 2: from = {c.x() + t * side, die.bottom()}; to = {c.x() + t * side * 2.2, c.y() + reach}; break;
            default: from = {die.left(), c.y() + t * side}; to = {c.x() - reach, c.y() + t * side * 2.2}; break;
            }
            p.setPen(QPen(QColor(186, 120, 40), 1.5));
            p.drawLine(from, to);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(214, 164, 24));
            p.drawRect(QRectF(to.x() - 3, to.y() - 3, 6, 6));
        }
    }
    // The die is painted last so that its border covers the starts of the wires.
    p.setPen(QPen(QColor(96, 106, 120), 2));
    p.setBrush(QColor(150, 160, 172));
    p.drawRect(die);
    return img;
}

} // namespace tess
