#pragma once

// A private X display for a test that starts a built program on one: Xvfb picks a free display
// number itself and says which (-displayfd), so two tests side by side never share one. The
// program's exit code is its own. When the server is there but does not come up, error() says
// what failed, with the server's own words.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

namespace tess::test {

class XvfbServer {
public:
    // Starts the server; running() tells whether it came up, error() why not.
    XvfbServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            error_ = QStringLiteral("Xvfb is not installed (tools/deps.sh installs it)");
            return;
        }
        installed_ = true;
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        if (!server_.waitForStarted(10000)) {
            error_ = QStringLiteral("Xvfb did not start: %1").arg(server_.errorString());
            return;
        }
        // The number arrives on a line of its own once the server accepts connections; a server
        // that cannot start ends instead (only a fault reaches the bound).
        QByteArray out;
        while (!out.contains('\n') && server_.state() == QProcess::Running && server_.waitForReadyRead(60000))
            out += server_.readAllStandardOutput();
        out += server_.readAllStandardOutput();
        bool ok = false;
        const int n = out.trimmed().toInt(&ok);
        if (ok) {
            display_ = QStringLiteral(":%1").arg(n);
            return;
        }
        if (server_.state() == QProcess::Running) {
            server_.terminate();
            server_.waitForFinished(5000);
        }
        error_ = QStringLiteral("Xvfb gave no display (%1); it said: %2")
                     .arg(server_.state() == QProcess::NotRunning
                              ? QStringLiteral("exit status %1").arg(server_.exitCode())
                              : QStringLiteral("still running"),
                          QString::fromLocal8Bit(server_.readAllStandardError()).trimmed());
    }
    ~XvfbServer()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000))
                server_.kill();
            server_.waitForFinished(5000);
        }
    }
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    bool running() const { return !display_.isEmpty(); }
    // Whether Xvfb is installed here (a test may do without a display where it is not).
    bool installed() const { return installed_; }
    QString error() const { return error_; }
    // The environment of a program shown on this display through Qt's X platform.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

private:
    QProcess server_;
    QString display_;
    QString error_;
    bool installed_ = false;
};

} // namespace tess::test
