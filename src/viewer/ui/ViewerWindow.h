#pragma once

#include <QMainWindow>

namespace vantrel {

class ViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ViewerWindow(QWidget *parent = nullptr);
};

} // namespace vantrel
