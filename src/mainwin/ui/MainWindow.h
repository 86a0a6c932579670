#pragma once

#include "core/ui/LongLists.h"
#include "mainwin/MainController.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QPrinter>
#include <QSet>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QScrollBar;
class QStackedLayout;
class QTabWidget;
class QToolBar;
class QToolButton;
class QComboBox;
class QSlider;
class QPushButton;
class QDialog;

namespace tess {

// The main window: shows the controller's menus, toolbars, tabs and boxes and passes every
// click and key to it. It holds no logic of its own.
class MainWindow : public QMainWindow, public MainView {
    Q_OBJECT
public:
    explicit MainWindow(MainController &controller, QWidget *parent = nullptr);
    ~MainWindow() override;

    MainController &controller() { return controller_; }

    // Pictures by number: the toolbar image list (1..123) and the navigation list (1..11).
    void setIconProvider(std::function<QIcon(int)> provider);
    void setNavIconProvider(std::function<QIcon(int)> provider);
    // Puts the command language's own command box in place of the plain one.
    void setCommandBox(QLineEdit *box);
    // Hides or shows the die view, the tool tab strip and the toolbars while a project opens.
    void setDieViewAndToolbarsVisible(bool visible);
    QIcon picture(int n) const;

    // Widgets by the names the design gives them.
    QAction *menuAction(const QString &name) const { return actions_.value(name); }
    QMenu *menu(const QString &name) const { return menus_.value(name); }
    QToolButton *toolButton(const QString &toolbar, int button) const;
    QWidget *toolbarWidget(const QString &toolbar) const { return toolbarWidgets_.value(toolbar); }
    QLineEdit *commandBox() const { return tcmd_; }
    QLineEdit *historyBox() const { return tlog_; }
    LongTextView *netListBox() const { return nl_; }
    QTabWidget *outerTabs() const { return sst1_; }
    QTabWidget *toolTabs() const { return sst0_; }
    QLabel *quickPickLabel(int i) const { return quickPick_[size_t(i)]; }
    // Hosts the die view widget in place of the plain placeholder.
    void setDieView(QWidget *view);
    // The overview picture under the navigation pad, in place of the plain box.
    void setOverview(QWidget *overview);
    // The status bar's two panels.
    void setStatus(const QString &x, const QString &y);
    QWidget *dieView() const { return dieView_; }
    // Pops up one of the hidden menus (DoDieMenu, DoWBMenu, DoStch) at a screen position.
    void popupMenu(const QString &name, const QPoint &globalPos);

    // Printing: with a PDF file set, the print dialogs are skipped and output goes there.
    void setPrintToPdf(const QString &path) { printPdf_ = path; }
    QPrinter &printer() { return printer_; }

    // What only the program can show (splash, About box).
    std::function<void()> splashHook;
    std::function<void()> aboutHook;

    // A tool window's widget, made when its controller first shows it. A form without one
    // shows nothing (its controller still keeps its place and runs its close steps).
    using ToolWindowFactory = std::function<QDialog *(ToolWindowController &, QWidget *parent)>;
    void registerToolWindow(const QString &form, ToolWindowFactory factory);
    // Destroys the tool windows made so far, at the program's end: before the controllers
    // they show go.
    void deleteToolWindows();

    // Brings every widget into line with the controller.
    void sync();

    // MainView
    void modelChanged() override;
    void focusCommandBox() override;
    void clearCommandBox() override;
    void focusDieView() override;
    void giveDieViewTheKeys() override;
    void toolWindowChanged(ToolWindowController &tool) override;
    void toolWindowFollowed(ToolWindowController &tool) override;
    // Asks for the open tool windows to follow the design once the step under way has ended:
    // after every click, key, logged line and redraw, whoever made it. Many asks before it runs
    // are one; it waits while a dialog is up or the program lets events through in a command.
    void requestFollow();
    bool hasToolWindow(const QString &form) const override;
    void showSplash() override;
    void showAbout() override;
    QRect mainGeometryTwips() const override;
    void setMainGeometryTwips(int left, int top, int width, int height) override;
    void quit() override;
    bool printDialog() override;
    bool printerSetupDialog() override;
    bool printRichTextFile(const QString &path) override;
    bool printPlainText(const QString &text) override;
    bool startProgram(const QString &program, const QStringList &args, QString *why) override;
    void drawDieData() override;
    void drawBackgroundLayer() override;
    void historyAdded(int number, const QString &line) override;
    void processEvents() override;
    void beep() override;
    // How often the program beeped (what a person hears of a refused command).
    int beeps() const { return beeps_; }

    // Twips <-> pixels at the screen's resolution.
    int twipsPerPixel() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildMenu(QMenu *menu, const QString &parent);
    QToolBar *buildToolbar(const QString &name, Qt::Orientation orientation);
    QWidget *buildNavPad();
    void fitDiePage();
    QWidget *buildNetListPage();
    QWidget *buildDiePage();
    void syncMenus();
    void syncToolbars();
    // Sets a box's text, except in the box the user is typing in.
    void showText(QLineEdit *box, const QString &text);
    bool handleKey(QKeyEvent *event, bool press);

    MainController &controller_;
    std::function<QIcon(int)> iconProvider_;
    std::function<QIcon(int)> navIconProvider_;
    QHash<QString, QAction *> actions_;
    QHash<QString, QMenu *> menus_;
    QHash<QString, QToolBar *> toolbars_;
    QHash<QString, QWidget *> toolbarWidgets_;
    QHash<QString, QVector<QToolButton *>> buttons_;
    QHash<QString, QVector<QAction *>> buttonActions_;
    QHash<QString, QDialog *> toolWindows_;
    QSet<QString> closedToolWindows_; // made and hidden since their controllers unloaded
    QHash<QString, ToolWindowFactory> toolFactories_;
    QHash<int, QIcon> iconCache_;

    QTabWidget *sst1_ = nullptr;
    QTabWidget *sst0_ = nullptr;
    LongTextView *nl_ = nullptr;
    QLineEdit *tlog_ = nullptr;
    QScrollBar *vsb_ = nullptr;
    QLineEdit *tcmd_ = nullptr;
    QWidget *dieHost_ = nullptr;
    QStackedLayout *dieStack_ = nullptr;
    QPointer<QWidget> dieView_;
    // The program gave the die view the keys and asked for the main window's activation: the
    // activation step that follows puts the focus back into the die view, not the command box.
    bool keysToDieView_ = false;
    void requestDieViewKeys();
    QWidget *world_ = nullptr;
    QWidget *diePage_ = nullptr;
    QWidget *quickPanel_ = nullptr;
    std::array<QLabel *, 4> quickPick_{};
    std::array<QRadioButton *, 5> nlOpt_{};
    std::array<QWidget *, 2> frames_{};
    QComboBox *parts_ = nullptr;
    QSlider *rot_ = nullptr;
    std::array<QPushButton *, 2> rotBton_{};
    QLineEdit *rotVal_ = nullptr;
    void placeRotationControls();
    QLabel *statusX_ = nullptr;
    QLabel *statusY_ = nullptr;
    QPrinter printer_;
    QString printPdf_;
    bool syncing_ = false;
    QList<QMetaObject::Connection> catchUps_; // boxes that catch up once typing in them ends
    bool syncQueued_ = false;
    QObject *follower_ = nullptr; // takes the posted asks to follow
    bool followPosted_ = false;
    bool followWaiting_ = false;  // asked while it could not run
    int commandEvents_ = 0;       // depth of processEvents called by a running command
    QSet<QString> followedForms_; // windows to show their values again once a script lets events through
    void runFollow();
    friend class FollowPoster;
    int beeps_ = 0;
};

} // namespace tess
