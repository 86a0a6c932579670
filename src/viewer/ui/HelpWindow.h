#pragma once

#include <QDialog>

class QTextBrowser;
class QLabel;

namespace vantrel {

// Shows one help document; the text follows the window's size.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *owner);
    void load(const QString &caption, const QString &path);
    QString text() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTextBrowser *txt_;
};

// The viewer's version.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *owner);
};

} // namespace vantrel
