#pragma once

#include <QMainWindow>

namespace zeph {

class ZephWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ZephWindow(QWidget *parent = nullptr);
};

} // namespace zeph
