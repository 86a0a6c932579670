#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tess {

// The window platform a program of the suite starts on, settled before its application object
// is made. Qt ends a program with an abort (and a core dump) whose platform cannot start, from
// inside the application object's constructor: no display, a display that is not there, an EGL
// platform without a graphics device, a platform without a screen. The program finds that out
// first and ends with a message of its own instead; a run that shows nothing to anyone
// (--run-script, --grab) runs offscreen where no platform was chosen and no display can be
// reached.
//
// An X or a Wayland display is tried by connecting to it, as Qt would. A platform that may end
// the program from inside itself is tried in a probe: the program started again on it, which
// only makes its application object and says whether it came up with a screen.
class WindowPlatform {
public:
    enum class Run {
        Window, // the window the person works in
        Hidden, // windows no one sees: a script's run, a picture drawn into a file
    };

    // Hidden where the program's first argument (after Qt's own options) is `hiddenRunOption`.
    static Run runOf(int argc, char **argv, const char *hiddenRunOption);

    // Settles the platform for the program's command line. In a probe of a platform (started by
    // this class) it tries the platform and ends the process instead.
    WindowPlatform(int argc, char **argv, Run run);
    ~WindowPlatform();
    WindowPlatform(const WindowPlatform &) = delete;
    WindowPlatform &operator=(const WindowPlatform &) = delete;

    // Whether the application object can be made; else why() says what is missing.
    bool ok() const { return why_.isEmpty(); }
    QString why() const { return why_; }
    // The command line for the application object: the program's, with "-platform offscreen"
    // added where a hidden run found no display. Both live as long as this object.
    int &argc() { return argc_; }
    char **argv() { return argv_.data(); }

    // After the application object was made: what keeps it from showing any window (no screen),
    // or an empty text. Lets go of the display the check held open.
    QString screenMissing();
    // What a hidden run that went offscreen found missing (the display), or an empty text.
    static QString missingDisplay();

    // The platforms Qt would try in turn, and where the choice came from ("QT_QPA_PLATFORM",
    // "-platform", or empty where none was chosen and these are Qt's own).
    struct Choice {
        QStringList entries; // as written, each "name" or "name:arguments"
        QString chosenBy;
    };
    // What each entry comes to.
    enum class Outcome {
        Starts,      // comes up with a screen
        NoScreen,    // comes up, but without a screen or the windows the program makes
        Passes,      // fails, and Qt goes on to the next entry
        EndsProgram, // fails from inside: Qt would abort here
    };
    struct Verdict {
        bool starts = false;
        QString why; // what is missing where it does not start
    };
    // Qt's choice for a command line and an environment (a name's value, empty where unset).
    static Choice choiceOf(const QStringList &arguments, const std::function<QString(const char *)> &env);
    // Walks the entries as Qt does; `outcome` gives each one's, with the reason of a failure.
    static Verdict judge(const Choice &choice, const std::function<Outcome(const QString &entry, QString *reason)> &outcome);

private:
    int argc_ = 0;
    std::vector<char *> argv_;
    QByteArray offscreenWord_, platformWord_;
    QString why_;
    void *heldX_ = nullptr; // the connection to the X display that was tried, until Qt has its own
    void release();
};

} // namespace tess
