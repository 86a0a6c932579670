/*
 * Declares a dialog that displays the texts a SplashController supplies, hands the user's keys and
 * clicks back to it, and closes when the controller asks.
 */
#pragma once

#include <QDialog>

class QFrame;
class QLabel;

namespace tess {

class SplashController;

// The splash window shown modally while the program starts (exec() returns when it closes).
class SplashWindow : public QDialog {
    Q_OBJECT
public:
    // The controller must outlive the window. twipsPerPixel scales the layout; 15 stands for 96
    // pixels to the inch.
    explicit SplashWindow(SplashController &controller, QWidget *parent = nullptr, int twipsPerPixel = 15);

    QFrame *frame() const { return frame_; }
    QLabel *productLabel() const { return product_; }
    QLabel *versionLabel() const { return version_; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setBusy(bool busy);

    SplashController &controller_;
    QFrame *frame_ = nullptr;
    QLabel *product_ = nullptr;
    QLabel *version_ = nullptr;
    bool shown_ = false;
};

} // namespace tess
