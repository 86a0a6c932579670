#pragma once

#include <QDialog>

class QLabel;

namespace tess {

class AboutController;

// The About box (modal). It opens at the place it was last closed and stores that place
// when it closes.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(AboutController &controller, QWidget *parent = nullptr, int twipsPerPixel = 15);

    QLabel *label(int index) const { return labels_[index]; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void storePlace();

    AboutController &controller_;
    QLabel *labels_[3] = {};
    int twipsPerPixel_;
    bool stored_ = false;
};

} // namespace tess
