#pragma once

#include "viewer/ViewerController.h"
#include "viewer/ui/ViewerWindow.h"

#include <QStringList>

#include <functional>

#include <memory>
#include <vector>

namespace tess {
class Prompter;
class StartReport;
}

namespace vantrel {

// The viewer program as main runs it: the controller on the command line's KLD file, the
// estimator started with an argument list, the window shown. Messages go through the prompter.
class VantrelApp {
public:
    explicit VantrelApp(tess::Prompter &prompter);
    ~VantrelApp();
    VantrelApp(const VantrelApp &) = delete;
    VantrelApp &operator=(const VantrelApp &) = delete;

    // Reads the file the arguments name and shows the window: -1 while the program runs, else
    // its exit status (the file cannot be shown, or the view cannot draw; the person was told).
    // With a report that a starter waits for, it says how the start went: what the start would
    // say in boxes goes into the report where the start fails (the starter says it), and is said
    // once the window is up where it does not.
    int start(const QStringList &arguments, tess::StartReport *report = nullptr);
    // --grab PNG KLD: the same on the file, drawn once and its picture saved; the exit status.
    int grab(const QString &png, const QString &kld);

private:
    // The prompter the viewer talks through (made before the controller): the program's, or
    // while a start is reported, a keeper of its messages.
    class StartPrompter : public tess::Prompter {
    public:
        explicit StartPrompter(tess::Prompter &to) : to_(to) {}
        void message(const QString &text, const QString &title, tess::MsgIcon icon) override;
        tess::Answer question(const QString &text, const QString &title, tess::Buttons buttons,
                              tess::MsgIcon icon) override;
        QString openFile(const QString &title, const QString &startPath, const QString &filter) override;
        QString saveFile(const QString &title, const QString &startPath, const QString &filter) override;
        QString openProgram(const QString &title, const QString &present) override;
        std::optional<QString> inputText(const QString &prompt, const QString &title,
                                         const QString &defaultText) override;

        bool keeping = false;
        // The texts kept, one a line.
        QString keptText() const;
        // Says what was kept, and keeps no more.
        void sayKept();

    private:
        struct Said {
            QString text, title;
            tess::MsgIcon icon;
        };
        tess::Prompter &to_;
        std::vector<Said> kept_;
    };
    StartPrompter startPrompter_;

public:
    ViewerController viewer;
    std::unique_ptr<ViewerWindow> window;
    // Called with the window once it is shown, before any box of the start: the prompter's
    // boxes open over it from then on.
    std::function<void(QWidget *window)> windowShown;

private:
    int startWindow(const QStringList &arguments);
    bool windowThatDrawsOrFatal(bool box);

    tess::Prompter &prompter_;
};

// A line on standard error, as the viewer says what ends it.
void printError(const QString &text);

} // namespace vantrel
