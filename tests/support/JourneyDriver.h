#pragma once

// Journeys: the real program, started in-process on a copy of the sample design with its
// window shown, driven only through its widgets, as a person would: menus, buttons, boxes,
// lists, keys, the mouse on the die view, and the dialogs that open on the way.
//
//   TEST_F(Journey, SaveAsKeepsTheDesign)
//   {
//       d.start();                                       // the sample, opened from the command line
//       d.onDialog("the Save As dialog", [&](QWidget *dlg) { d.chooseFile(dlg, d.work("b.prj")); });
//       d.menu({"File", "Save Project As ..."});
//       EXPECT_TRUE(QFile::exists(d.work("b.prj")));
//       d.screenshot(&d.mainWindow(), "saved");
//       d.finishAndReplay();                             // the run log replays to the same project
//   }
//
// A step that cannot find what it looks for fails the test where the journey called it and
// says what was there instead, then stops the journey.
//
// Input comes as the window system delivers it: a click goes to the window under the pointer,
// and makes that window the active one as the display does; a key goes to the window that has
// the keyboard, to its focused control. A step whose click (or press, or drag) is meant for a
// widget that another window of the program covers fails at once, before the cover takes it,
// naming both windows and the pixel; so does a click after which its window did not become the
// active one where a desktop would make it so (not on a pop-up, nor on a window that a modal
// dialog blocks). A step that types into a window it names fails when another window has the
// keyboard, naming that one.
// Steps wait for the state they need (a window active, a dialog ready), never for a time. A
// window that opens over the main window is dragged beside it at the end of the step that
// opened it, as the person would drag it off, and again whenever the program puts it back over
// the main window (a tool window that returns to its remembered place); the keyboard stays
// where it is.

#include "mainwin/ui/TessalineApp.h"

#include <QEvent>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>

class QAbstractItemView;
class QLineEdit;
class QMenu;
class QWindow;

QT_BEGIN_NAMESPACE
// Texts in failure messages as they read.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace tess::test {

class WindowManagerLink;

// Where a step stands in its journey. Clang 14 (the sanitized build) has <source_location>
// without the builtin it needs; there the same two answers come from the older builtins.
#if defined(__cpp_lib_source_location)
using Where = std::source_location;
#else
struct Where {
    static constexpr Where current(const char *file = __builtin_FILE(), unsigned line = __builtin_LINE()) noexcept
    {
        return Where{file, line};
    }
    constexpr const char *file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }
    const char *file_ = "";
    unsigned line_ = 0;
};
#endif

class JourneyDriver {
public:
    JourneyDriver();
    ~JourneyDriver();
    JourneyDriver(const JourneyDriver &) = delete;
    JourneyDriver &operator=(const JourneyDriver &) = delete;

    // ---- Start and the folders ----------------------------------------------------------------
    // Copies the sample design into the work folder and starts the program with `project` on
    // its command line (none: an empty design; a pin list is loaded as the start loads one), a
    // fresh program folder (no settings, no run logs, but those of addHomeFile; TESSALINE_HOME
    // names it while the journey runs), Qt's own dialogs and the window shown. The first start's
    // question whether to look for the helper programs is answered No (none is asked when the
    // journey gave the settings), and the splash is closed with a key.
    void start(const QString &project = QStringLiteral("Chip328.prj"), Where at = Where::current());
    // The button start() answers the first start's question with ("No" unless given before it).
    void answerFirstStart(const QString &button) { firstStartAnswer_ = button; }
    TessalineApp &app() { return *app_; }
    ProgramState &state() { return app_->state; }
    MainWindow &mainWindow() { return app_->window; }
    // A path in the work folder (the copy of the sample) and in the program folder.
    QString work(const QString &name = {}) const;
    QString home(const QString &name = {}) const;

    // ---- Menus and windows --------------------------------------------------------------------
    // Opens the menu bar's menus along the path with the mouse and clicks the last item, e.g.
    // {"Tools", "Fan Out"}. Captions match without their '&' and a trailing "...".
    void menu(const QStringList &path, Where at = Where::current());
    // The captions of a menu's items as the menu shows them when it opens (enabled or not).
    QStringList menuItems(const QStringList &path, Where at = Where::current());
    // The same on the menu bar of another window (a tool window with menus of its own).
    void menu(QWidget *window, const QStringList &path, Where at = Where::current());
    QStringList menuItems(QWidget *window, const QStringList &path, Where at = Where::current());
    bool menuItemEnabled(const QStringList &path, Where at = Where::current());
    // Whether the item shows its check mark when its menu opens.
    bool menuItemChecked(const QStringList &path, Where at = Where::current());
    // A shown window by its form name (object name) or caption.
    QWidget *window(const QString &nameOrCaption, Where at = Where::current());
    bool isShown(const QString &nameOrCaption) const;

    // ---- Widgets of a window (the main window when `in` is null) --------------------------------
    // A shown widget by its caption (a button's text, or the label beside a box), object name
    // or, for a tool button, tool tip.
    QWidget *find(QWidget *in, const QString &captionOrName, Where at = Where::current());
    // Clicks into the box, selects what is there, types `text` and ends with `end` (Return,
    // Tab, or Qt::Key_unknown for none).
    void type(QWidget *in, const QString &caption, const QString &text, Qt::Key end = Qt::Key_Return,
              Where at = Where::current());
    // Clicks a button, check box or option button (it must be enabled).
    void click(QWidget *in, const QString &caption, Where at = Where::current());
    // Clicks the tab showing `caption` (its text, or its tool tip when it shows a picture).
    void clickTab(QWidget *in, const QString &caption, Where at = Where::current());
    // Closes a window by its title bar's close box.
    void closeWindow(QWidget *window, Where at = Where::current());
    // Picks `item` in a combo box by its popup list.
    void choose(QWidget *in, const QString &caption, const QString &item, Where at = Where::current());
    // Clicks (or double-clicks) the tree node, list line or table cell showing `text`; `view`
    // names the list when the window has several that show it.
    void clickItem(QWidget *in, const QString &text, const QString &view = {}, Where at = Where::current());
    void doubleClickItem(QWidget *in, const QString &text, const QString &view = {}, Where at = Where::current());
    // Clicks the check box of the list line showing `text`; its mark must change.
    void checkItem(QWidget *in, const QString &text, const QString &view = {}, Where at = Where::current());
    // The lines of a list whose check boxes are marked.
    QStringList checkedItems(QWidget *in, const QString &view = {}, Where at = Where::current());
    // Clicks into a text box (by name) on the first place where it shows `text`.
    void clickText(QWidget *in, const QString &box, const QString &text, Where at = Where::current());
    // Moves a window as the person drags it by its title bar: beside the main window when no
    // place is given, so that it leaves the die view free for the mouse.
    void moveWindow(QWidget *window, QPoint topLeft = {-1, -1}, Where at = Where::current());
    // Maximises a window as the person does with its title bar's button: it fills the screen.
    void maximiseWindow(QWidget *window, Where at = Where::current());
    // What covers the window where the person looks for it (a window of the program over its
    // middle or a corner of its inside, as the display stacks them): empty when nothing does.
    static QString coveredBy(QWidget *window);
    // A key (with modifiers) on the keyboard: it goes to the focused control of the window that
    // has the keyboard. `target` names where the person types: its window must be the active
    // one (the step waits for it a while, then fails naming the active window); null types
    // wherever the keyboard is.
    void key(QWidget *target, int key, Qt::KeyboardModifiers modifiers = {}, Where at = Where::current());
    void keys(QWidget *target, const QString &text, Where at = Where::current());
    // Clicks the widget (at its middle, or at `pixel` of its own) with the pointer: the window
    // under the pointer takes the click.
    void clickWidget(QWidget *target, QPoint pixel = {-1, -1}, Qt::MouseButton button = Qt::LeftButton,
                     Where at = Where::current());
    // The window that has the keyboard, as failure messages name it.
    static QString activeWindowName();
    // Waits for `state` and tells whether it came: only a fault keeps it from coming, so the
    // bound is the journeys' long one, which a busy machine never reaches (a step checks what
    // came after it, as it would at once).
    static bool eventually(const std::function<bool()> &state);
    // Whether the window is shown and up on the display.
    static bool exposed(QWidget *window);
    // Waits for `state` (a fault's bound at most); fails saying what was awaited and what `saw`
    // says was there instead.
    void waitFor(const QString &what, const std::function<bool()> &state, const std::function<QString()> &saw = {},
                 Where at = Where::current());

    // What the person sees.
    QString text(QWidget *in, const QString &caption, Where at = Where::current());
    bool checked(QWidget *in, const QString &caption, Where at = Where::current());
    bool enabled(QWidget *in, const QString &caption, Where at = Where::current());
    QStringList items(QWidget *in, const QString &view = {}, Where at = Where::current());
    QStringList selectedItems(QWidget *in, const QString &view = {}, Where at = Where::current());
    // The items (tree nodes, list lines, table cells and the boxes in them) that the lists,
    // trees and grids of a window show cut short for want of width, each named with its view,
    // text and widths: empty when every item is shown whole, or its column scrolls to show it
    // whole.
    QStringList cutItems(QWidget *in);

    // ---- The die view -------------------------------------------------------------------------
    enum class PadEnd { Die, Bond };
    // The pixel of the die view at the centre of the named pad (its die pad, or the substrate
    // bond pad its wire goes to), or at a point of the user's coordinates (microns).
    QPoint padPixel(const QString &pad, PadEnd end = PadEnd::Die, Where at = Where::current());
    QPoint userPixel(double x, double y);
    // The pixel of the die view at a point of the die picture (picture units).
    QPoint picturePixel(float x, float y);
    // A press moves the pointer to the place first, as a hand on the mouse does.
    void mousePress(QPoint pixel, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
                    Where at = Where::current());
    // A move with keys held (Shift for a band) goes to the die view as the window would send it.
    void mouseMove(QPoint pixel, Qt::KeyboardModifiers modifiers = {}, Where at = Where::current());
    void mouseRelease(QPoint pixel, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
                      Where at = Where::current());
    void mouseClick(QPoint pixel, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
                    Where at = Where::current());
    // Press at `from`, move in steps to `to`, release there.
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
              Where at = Where::current());

    // ---- Another program, and the mouse on any widget -----------------------------------------------
    // A program other than Tessaline that the journey started itself (the viewer, the estimator):
    // its window is the one where a step that names none works.
    void attach(QWidget *programWindow);
    // Pixels are the target widget's own. A move carries the buttons held and the modifiers, as
    // a drag with Ctrl or Alt does; a drag goes from press to release in `steps` moves.
    void mousePress(QWidget *target, QPoint pixel, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = {}, Where at = Where::current());
    void mouseMove(QWidget *target, QPoint pixel, Qt::MouseButtons held = {}, Qt::KeyboardModifiers modifiers = {},
                   Where at = Where::current());
    void mouseRelease(QWidget *target, QPoint pixel, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {}, Where at = Where::current());
    void drag(QWidget *target, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = {}, int steps = 5, Where at = Where::current());
    // The wheel turned by `delta` eighths of a degree (120 a notch; away from the person > 0).
    void wheel(QWidget *target, QPoint pixel, int delta, Qt::KeyboardModifiers modifiers = {},
               Where at = Where::current());
    // Right-clicks the widget at the pixel and clicks along the pop-up menu that opens, e.g.
    // {"Background", "White"}; popupItems gives the captions of that menu or of a sub-menu on it.
    void popupMenu(QWidget *target, QPoint pixel, const QStringList &path, Where at = Where::current());
    QStringList popupItems(QWidget *target, QPoint pixel, const QStringList &path = {}, Where at = Where::current());

    // ---- The command box ----------------------------------------------------------------------
    QLineEdit *commandBox();
    // Clicks into the command box, types the line over what is there, presses Enter.
    void command(const QString &line, Where at = Where::current());
    // The history box's text.
    QString historyText();

    // ---- Dialogs ------------------------------------------------------------------------------
    // The next modal dialog that opens is answered by `steps`, called with it while it is up.
    // Answers are used in the order given. A step of the journey fails when an answer it was
    // given beforehand was not used by its end; a dialog nobody answers fails the journey and
    // is closed.
    void onDialog(const QString &what, std::function<void(QWidget *dialog)> steps, Where at = Where::current());
    // Answers a message box: its text must contain `containing`; clicks `button`.
    void answerMessage(const QString &containing, const QString &button = QStringLiteral("OK"),
                       Where at = Where::current());
    // In a file dialog: types the name and clicks Open or Save; cancelling clicks Cancel.
    void chooseFile(QWidget *dialog, const QString &path, Where at = Where::current());
    void answerFile(const QString &path, Where at = Where::current());
    void cancelFileDialog(Where at = Where::current());
    // Waits, a while at most, for a file dialog to have read its folder (its list shows the
    // folder's files) and put the focus into its name box.
    void waitForFileDialog(QWidget *dialog, Where at = Where::current());
    // Waits a while for the answers given to be used; fails on those left.
    void expectDialogsAnswered(Where at = Where::current());
    // The texts of a message box (title, then text).
    static QString dialogText(QWidget *dialog);

    // ---- Evidence and the end -----------------------------------------------------------------
    // The picture of a window, saved as PNG in $JOURNEY_SCREENSHOTS (when set) under the
    // test's name and `name`. Without a window, the whole screen as the display shows it (the
    // windows stacked as the window manager keeps them).
    QImage screenshot(QWidget *window, const QString &name);
    // The same of a window as the screen shows it: with the frame and the title bar (its
    // caption) that a window manager draws around it; without one, as screenshot() takes it.
    QImage screenshotOnScreen(QWidget *window, const QString &name);
    // The run log's command lines so far (after its date line).
    QStringList runLog() const;
    // Ends the journey: saves the design as "journey-end.prj" (when a design is open), closes
    // the program, puts the work folder back as the sample had it, replays the run log on a
    // fresh start of the built program in another program folder, and compares every project
    // the journey saved with the one the replay saved, byte for byte but for the dates. Every
    // file of the work folder and every file the journey left in its program folder (but its
    // run log and settings) must then be there alike: the same names and bytes, but for dates,
    // a blank die's time in its name and the program folder's path, and no other file.
    void finishAndReplay(Where at = Where::current());
    // Files of the work folder besides the projects (exports, stitch files) that the replay must
    // write alike, byte for byte but for their dates: finishAndReplay compares them too.
    void compareAfterReplay(const QStringList &workFiles);
    // A file the journey puts into the work folder (beside the sample's, after the start, in a
    // folder of its own too): the replay starts with it too, as the person's folder held it.
    void addWorkFile(const QString &name, const QByteArray &bytes, Where at = Where::current());
    // A file the person's program folder holds before the program starts (its settings, say,
    // naming the helper programs, so that the start asks nothing about them): the replay's
    // program folder holds it too. Given before start().
    void addHomeFile(const QString &name, const QByteArray &bytes);
    // A program of the suite that the program starts (a stand-in viewer, say), lying in the
    // program folder, where the journey's program finds it. The replay runs a link of the built
    // program in a folder of its own with this program beside it, where it finds it first (the
    // replay's program folder holds the same file). Given before start().
    void addSuiteProgram(const QString &name, const QByteArray &bytes);
    // The replay fails as the journey's session did (a started program that ended at once fails
    // a script): it ends with status 1, and its standard error holds `said`.
    void expectReplayToFail(const QString &said) { replayFailure_ = said; }
    // A file of the work folder that a step of the journey changes without a line in the run log
    // (a fault of its own, named where the journey says so): left out of the comparison of the
    // whole folder.
    void notReplayed(const QString &name);

    // Lets pending events run (a few milliseconds at least).
    static void settle(int ms = 0);
    [[noreturn]] static void fail(const QString &message, Where at);

private:
    struct Answer {
        QString what;
        std::function<void(QWidget *)> steps;
        Where at;
    };
    void poll();
    void answer(QWidget *dialog);
    void afterStep(Where at);
    // A window that opened over the main window, or that the program put back over it, is
    // dragged beside it, as the person does; leftAt notes where the person left a window.
    void asideFromMain(Where at);
    // Returns once the X server has taken every request of the program so far, the window
    // manager (when there is one) has handled them, and the program has read their answers: the
    // windows are placed and stacked as they stay. Fails when the manager does not answer.
    void windowSystemSettled(Where at);
    // Whether the program's idea of where the window is is the X server's (it has read the
    // answer to its last move).
    static bool atServerPlace(QWidget *window);
    void leftAt(QWidget *window);
    // One pointer event at `pixel` of `target`; with no target (a widget that went away), where
    // the pointer is.
    // `what` names a press for the failure messages ("the click on \"OK\"").
    void pointer(QEvent::Type type, QWidget *target, QPoint pixel, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers, Where at, const QString &what = {}, bool twice = false);
    void clickAt(QWidget *target, QPoint pixel, Qt::MouseButton button, const QString &what, Where at);
    void pressAt(QWidget *target, QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                 const QString &what, Where at);
    QWindow *keyboardWindow(QWidget *target, Where at);
    // Gives back the box clicked: the one the window shows there now, when the click rebuilt it.
    QWidget *clickInto(QWidget *box, const QString &caption, Where at);
    void clickMenuItem(QMenu *menu, QAction *action, Where at);
    void press(QWindow *window, int key, Qt::KeyboardModifiers modifiers, const QString &text = {});
    void typeText(QWindow *window, const QString &text);
    QWidget *scope(QWidget *in);
    QWidget *input(QWidget *in, const QString &caption, Where at);
    QAbstractItemView *view(QWidget *in, const QString &name, Where at);
    void clickItemImpl(QWidget *in, const QString &text, const QString &viewName, bool twice, Where at);
    QMenu *openMenu(QWidget *window, const QStringList &path, int depth, Where at);
    QMenu *openMenuPath(QWidget *window, const QStringList &path, int depth, Where at);
    QMenu *openPopupPath(QWidget *target, QPoint pixel, const QStringList &path, int depth, Where at);
    void closeMenus();
    // The journey's own connection to the display, under a window manager (JOURNEY_WINDOW_MANAGER
    // names it) on Qt's X platform; null elsewhere.
    WindowManagerLink *windowManager();
    void keepPicture(const QImage &picture, const QString &name);

    QTemporaryDir homeDir_, workDir_;
    std::optional<QByteArray> homeWas_; // TESSALINE_HOME before start() named the program folder
    bool homeWasSet_ = false;
    std::unique_ptr<TessalineApp> app_;
    QStringList sampleFiles_;
    QStringList comparedFiles_;
    QMap<QString, QByteArray> addedFiles_;
    QMap<QString, QByteArray> homeFiles_;
    QMap<QString, QByteArray> suitePrograms_;
    std::optional<QString> replayFailure_;
    QString firstStartAnswer_ = QStringLiteral("No");
    QStringList notReplayed_;
    std::deque<Answer> answers_;
    QList<QPointer<QWidget>> seen_;
    struct Placed {
        QPointer<QWidget> window;
        QPoint at;
    };
    QList<Placed> aside_; // the windows moved by the person while shown, and where they were left
    QPointer<QWidget> programWindow_;
    QTimer poller_;
    Qt::MouseButtons held_; // the buttons pressed and not yet released
    QPointer<QWindow> grab_; // the window a held button was pressed in: it has the pointer's moves
    // The widget the held button was pressed on, and where: the press may take it away (a page
    // rebuilt as the focus leaves a box), and the rest of the click goes on at that place.
    QPointer<QWidget> pressed_;
    const QWidget *pressedAddress_ = nullptr;
    QPoint pressedGlobal_, pressedPixel_;
    std::unique_ptr<QObject> dialogWatch_;
    std::unique_ptr<WindowManagerLink> windowManager_; // notes when each file dialog has read its folder
    QPoint pointerAt_;       // where the pointer is, on the screen
    bool lostClick_ = false; // the last press fell outside every window
    int answering_ = 0;   // answers running, one within another
    bool stopped_ = false; // an answer failed: the step that opened its dialog stops
    bool finished_ = false;
};

// The fixture of a journey: `d` drives it.
class Journey : public ::testing::Test {
protected:
    JourneyDriver d;
};

} // namespace tess::test
