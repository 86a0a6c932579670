#pragma once

#include <QString>

namespace tess {

// How a program of the suite tells the program that started it whether its start went well,
// so that one which ends at once is said so by its starter, as any start that failed. The
// starter hands it the writing end of a pipe, whose number the environment variable below
// holds; the started program writes one report and closes it: "shown" once its window is up, or
// "ended STATUS" and the message it ended with on the lines after. A program that ends without
// a report (it crashed) leaves the pipe empty.
inline constexpr const char *kStartReportVariable = "TESSALINE_START_REPORT";

// The started program's side.
class StartReport {
public:
    // Takes the pipe the environment names, if any, and takes the name out of the environment:
    // the programs this one starts get neither.
    static StartReport take();

    StartReport() = default;
    StartReport(StartReport &&other) noexcept;
    StartReport &operator=(StartReport &&other) noexcept;
    StartReport(const StartReport &) = delete;
    StartReport &operator=(const StartReport &) = delete;
    ~StartReport();

    // True while a starter waits for the report.
    bool wanted() const { return fd_ >= 0; }
    void shown();
    void ended(int status, const QString &message);

private:
    explicit StartReport(int fd) : fd_(fd) {}
    void send(const QByteArray &text);

    int fd_ = -1;
};

// The starter's side: what the started program reported.
struct StartOutcome {
    enum Kind { Shown, Ended, Silent, NoWord } kind = NoWord;
    int status = 0;  // Ended: the status it ended with
    QString message; // Ended: what it said
    // Why a start that ended is no start, for the person ("It ended at once with status 1." and
    // its message); empty for Shown and NoWord.
    QString why() const;
};

// Reads the report from the reading end of the pipe until it is whole, the pipe is closed
// (Silent: ended without a word), or `waitMs` have passed (NoWord: it runs, and has not said).
StartOutcome ReadStartReport(int fd, int waitMs);
// What a whole report says; anything but the two reports counts as none (Silent).
StartOutcome ParseStartReport(const QByteArray &text);

} // namespace tess
