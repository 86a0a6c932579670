#pragma once

#include "core/ui/ToolWindowFrame.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace tess {

class BondSiteController;
class BondSiteStrip;

// The Bond Site Editor: the pad list, the picture strip and the two tabs with their value
// boxes, Use Offset and tier boxes and buttons. A press on an Apply button checks its Use Offset
// boxes, the click runs the button, the release redraws and logs; a value box logs on leaving it
// with a changed text.
class BondSiteWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    BondSiteWindow(BondSiteController &controller, QWidget *parent, int twipsPerPixel);
    ~BondSiteWindow() override;

    void refresh() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void toolActivated() override;

private:
    BondSiteController &c_;
    QListWidget *list_ = nullptr;
    BondSiteStrip *strip_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    std::array<QLineEdit *, 8> dat_{};
    std::array<QCheckBox *, 8> chk_{};
    std::array<QPushButton *, 19> cmd_{};
    std::array<QLabel *, 10> labels_{};
    std::array<QGroupBox *, 6> frames_{};
    bool refreshing_ = false;
};

} // namespace tess
