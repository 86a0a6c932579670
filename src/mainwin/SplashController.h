#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tess {

struct Settings;

// The splash window while the program starts: it closes itself a while after it came up
// (2 seconds), or at once on a click or a key that produces a character; meanwhile the
// pointer over it alternates between busy and arrow.
class SplashController : public QObject {
    Q_OBJECT
public:
    explicit SplashController(int closeAfterMs = 2000, int blinkMs = 250, QObject *parent = nullptr);

    QString productName() const { return QStringLiteral("Tessaline"); }
    QString versionText() const;
    // The maker's lines: the large one and the two small ones.
    QString makerTitle() const;
    QString makerLine1() const;
    QString makerLine2() const;

    bool busyPointer() const { return busy_; }
    bool isClosed() const { return closed_; }
    bool timersRunning() const { return closeTimer_.isActive(); }

    // The window came up: busy pointer, both timers start (once).
    void activated();
    // A click on the frame, the logo or a label.
    void clicked();
    // A key press; only one that produces a character closes the window.
    void keyPressed(const QString &text);
    // The timers' work, callable directly.
    void closeTimerFired();
    void blinkTimerFired();

signals:
    void pointerChanged(bool busy);
    // Asked once; the window closes on it.
    void closeRequested();

private:
    void requestClose();

    QTimer closeTimer_;
    QTimer blinkTimer_;
    bool busy_ = false;
    bool activated_ = false;
    bool closed_ = false;
};

// The About box: the product line with the version and two lines about the program; it
// reopens where it was last closed (twips kept in the settings).
class AboutController {
public:
    explicit AboutController(Settings &settings) : settings_(settings) {}

    QString productLine() const;  // L(0)
    QString line1() const;        // L(1)
    QString line2() const;        // L(2)
    QString caption() const { return QStringLiteral("About"); }

    int leftTwips() const;
    int topTwips() const;
    // The box closes at this place.
    void unloaded(double leftTwips, double topTwips);

private:
    Settings &settings_;
};

// The splash picture, drawn for this program: a die with wires fanning out to its tiers.
QImage splashLogo(int width, int height);

} // namespace tess
