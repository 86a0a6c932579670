#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;
class QMenu;
class QPrinter;
class QScrollBar;
class QToolButton;
class QAction;

namespace tess {
class Prompter;
}

namespace vantrel {

class HelpWindow;
class SceneView;
class SetupWindow;
class ViewerController;
class WireListWindow;
struct NavEffect;

// The viewer's main window: the OpenGL view with the scene's two scroll bars, the four shift
// buttons, the focus box in the corner, and the pop-up menu.
class ViewerWindow : public QWidget {
    Q_OBJECT
public:
    ViewerWindow(ViewerController &viewer, tess::Prompter &prompter, QWidget *parent = nullptr);
    ~ViewerWindow() override;

    SceneView *sceneView() const { return view_; }
    QMenu *popupMenu() const { return menu_; }
    SetupWindow *setupWindow() const;
    WireListWindow *wireListWindow() const;

    // The window as the screen shows it, opaque.
    QImage capture();
    // Runs the window's initialisation again (resize, Home, the corner box).
    void reinitialise();

    // The pop-up menu's handlers.
    void DoLoadKLD();
    void DoSavePic();
    void savePictureToFile(const QString &path);
    void DoPrinterSetup();
    void PrintPicture(bool fit);
    void DoBondWireSetup();
    void DoWireList();
    void DoHelp(bool navigation);
    void DoAbout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenu();
    void layoutControls();
    void apply(const NavEffect &e);
    void syncBars();
    void refresh();

    ViewerController &viewer_;
    tess::Prompter &prompter_;
    SceneView *view_ = nullptr;
    QScrollBar *pitch_ = nullptr;
    QScrollBar *yaw_ = nullptr;
    std::array<QToolButton *, 4> trans_{};
    QLineEdit *dummy_ = nullptr;
    QMenu *menu_ = nullptr;
    QAction *navHelp_ = nullptr;
    QAction *viewHelp_ = nullptr;
    QPointer<SetupWindow> setup_;
    QPointer<WireListWindow> wireList_;
    QPointer<HelpWindow> help_;
    QPointer<QWidget> about_;
    std::unique_ptr<QPrinter> printer_;
    bool syncing_ = false;
};

} // namespace vantrel
