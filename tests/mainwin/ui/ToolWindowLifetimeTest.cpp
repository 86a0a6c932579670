#include "mainwin/ui/TessalineApp.h"

#include "e2e/ScriptRun.h"
#include "paddialogs/StepRepController.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// Every tool window: its window's object name, the command that opens it, the one that
// cancels it (the Documentation window has none: its close box closes it). Esc leaves a
// window open, but for manual renumbering, whose window is the die view tool's and goes with it.
struct ToolWindowCase {
    const char *form, *open, *cancel;
    bool escCloses = false;
};
const ToolWindowCase kToolWindows[] = {
    {"Assign", "AS", "ASCANCEL"},       {"Attach", "DA", "DACANCEL"},       {"FanOut", "FO", "FOCANCEL"},
    {"InputDat", "ID", "IDCANCEL"},     {"Prop", "PROP", "PROPCANCEL"},     {"Renum", "RA", "RACANCEL"},
    {"RenumMan", "RM", "RMCANCEL", true},     {"StepRep", "SR=7", "SRCANCEL"},      {"SplitJoin", "SJ", "SJCANCEL"},
    {"TTmp", "URL", nullptr},       {"BondSite", "BSE", "BSECANCEL"},   {"SplitRing", "SRE", "SRECANCEL"},
    {"Stacked", "SDE", "SDCANCEL"},     {"Qed", "QE", "QECANCEL"},          {"DXFselect", "DXFSU", "DXFCANCEL"},
};

// The program on the sample design with its windows shown (the modeless die size window too),
// nobody asked.
struct ToolWindowLifetime : ::testing::Test {
    QTemporaryDir home, work;
    std::unique_ptr<TessalineApp> app;

    void SetUp() override
    {
        for (const QFileInfo &f : QDir(QStringLiteral(SOURCE_DIR "/examples/Chip328")).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), work.filePath(f.fileName()));
        e2e::makeHome(home.path());
        TessalineApp::Options o;
        o.programFolder = home.path();
        app = std::make_unique<TessalineApp>(o);
        app->prompter.setInteractive(false);
        app->window.splashHook = nullptr;
        ASSERT_EQ(app->start(QString(), true), -1);
        ASSERT_TRUE(run(QStringLiteral("FLP=") + work.filePath(QStringLiteral("Chip328.prj"))));
    }

    bool run(const QString &line) { return app->interpreter.ExecuteCommand(line); }

    static QWidget *shown(const char *form)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(form))
                return w;
        return nullptr;
    }

    // Opens the window by its command, and Esc in it.
    void open(const ToolWindowCase &t)
    {
        ASSERT_TRUE(run(QLatin1String(t.open))) << t.open;
        QWidget *w = shown(t.form);
        ASSERT_TRUE(w) << t.form << " is not shown after " << t.open;
        if (t.escCloses)
            return;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
        QApplication::processEvents();
        EXPECT_TRUE(shown(t.form)) << "Esc closed " << t.form;
    }

    static void closeBox(const ToolWindowCase &t)
    {
        QWidget *w = shown(t.form);
        ASSERT_TRUE(w);
        w->close();
        QApplication::processEvents();
    }

    void cancel(const ToolWindowCase &t)
    {
        if (t.cancel)
            ASSERT_TRUE(run(QLatin1String(t.cancel)));
        else
            closeBox(t);
    }

    // Every window opened after every window (itself too) was opened and closed by `close`,
    // all in one program: one walk through the windows that takes each ordered pair once.
    void everyPairAfterClosing(const std::function<void(const ToolWindowCase &)> &close)
    {
        const int n = int(std::size(kToolWindows));
        std::vector<int> nextOf(size_t(n), 0), stack{0}, walk;
        while (!stack.empty()) {
            const int v = stack.back();
            if (nextOf[size_t(v)] < n) {
                stack.push_back(nextOf[size_t(v)]++);
            } else {
                walk.push_back(v);
                stack.pop_back();
            }
        }
        ASSERT_EQ(walk.size(), size_t(n * n + 1));
        ASSERT_NO_FATAL_FAILURE(open(kToolWindows[walk.back()]));
        for (size_t i = walk.size() - 1; i-- > 0;) {
            const ToolWindowCase &closed = kToolWindows[walk[i + 1]], &next = kToolWindows[walk[i]];
            SCOPED_TRACE(std::string(closed.form) + " then " + next.form);
            ASSERT_NO_FATAL_FAILURE(close(closed));
            ASSERT_FALSE(shown(closed.form));
            ASSERT_NO_FATAL_FAILURE(open(next));
        }
    }
};

TEST_F(ToolWindowLifetime, AnyWindowOpensAfterAnotherWasCancelled)
{
    everyPairAfterClosing([this](const ToolWindowCase &t) { cancel(t); });
}

TEST_F(ToolWindowLifetime, AnyWindowOpensAfterAnotherWasClosedByItsCloseBox)
{
    everyPairAfterClosing(closeBox);
}

// A window shown again is the window as it opens afresh: its remembered place and the values
// its controller loaded, not what it showed when it closed.
TEST_F(ToolWindowLifetime, AWindowShownAgainShowsItsFreshValues)
{
    ASSERT_TRUE(run(QStringLiteral("SR=7")));
    ASSERT_TRUE(run(QStringLiteral("SRX>StepAndRepeatX=10")));
    auto *x = shown("StepRep") ? shown("StepRep")->findChild<QLineEdit *>(QStringLiteral("SnR1")) : nullptr;
    ASSERT_TRUE(x);
    EXPECT_EQ(x->text(), QStringLiteral("10"));
    ASSERT_TRUE(run(QStringLiteral("SRCANCEL")));
    app->controller.stepRep().left = 1500;
    app->controller.stepRep().top = 1800;
    ASSERT_TRUE(run(QStringLiteral("SR=7")));
    QWidget *again = shown("StepRep");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pos(), QPoint(1500, 1800) / app->window.twipsPerPixel());
    x = again->findChild<QLineEdit *>(QStringLiteral("SnR1"));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->text(), QStringLiteral("0.000"));
}

// A window opened again follows the commands as the first one did (the first one going did
// not take the controller's hooks with it).
TEST_F(ToolWindowLifetime, AWindowOpenedAgainFollowsTheCommands)
{
    for (const char *line : {"FO", "FOCANCEL", "FO", "FOCG>FanOutCenterGroup=No"})
        ASSERT_TRUE(run(QLatin1String(line))) << line;
    QWidget *w = shown("FanOut");
    ASSERT_TRUE(w);
    QCheckBox *centre = nullptr;
    for (QCheckBox *b : w->findChildren<QCheckBox *>())
        if (b->text().startsWith(QLatin1String("Center Group"))) // its own caption, or the language file's
            centre = b;
    ASSERT_TRUE(centre);
    EXPECT_FALSE(centre->isChecked());
    ASSERT_TRUE(run(QStringLiteral("FOCG>FanOutCenterGroup=Yes")));
    EXPECT_TRUE(centre->isChecked());
}

} // namespace
