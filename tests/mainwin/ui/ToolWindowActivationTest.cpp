#include "mainwin/ui/TessalineApp.h"

#include "core/ProgramState.h"
#include "e2e/ScriptRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>

#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace tess;

namespace {

// A session that shows a tool window by a command and goes on at once.
struct ShowThenGoOn {
    const char *name;
    const char *form;
    std::vector<const char *> lines;
};

// A selection of other pads by name, made while the window's activation may still be on its way.
const char *const kSelectOthers = "BS=7 8 9";
const ShowThenGoOn kSessions[] = {
    {"QuickEditByNames", "Qed", {"QE=5 6", kSelectOthers, "QEL", "QET=1"}},
    {"QuickEditEmpty", "Qed", {"QE", kSelectOthers, "QEF"}},
    {"QuickEditBroughtForward", "Qed", {kSelectOthers, "QE", "QE=7", "QEL"}},
    {"DieAttach", "Attach", {"DA", kSelectOthers, "DASC=4"}},
    {"FanOut", "FanOut", {"FO", kSelectOthers, "FOCG>FanOutCenterGroup=No"}},
    {"TierAssignment", "Assign", {"AS", kSelectOthers, "ASN"}},
    {"Properties", "Prop", {"PROP", kSelectOthers}},
    {"StepAndRepeat", "StepRep", {"SR=7", kSelectOthers, "SRX>StepAndRepeatX=10"}},
    {"StackedDevices", "Stacked", {"SDE", kSelectOthers}},
    {"BondSites", "BondSite", {"BSE", kSelectOthers}},
    {"SplitRing", "SplitRing", {"SRE", kSelectOthers}},
    {"DieData", "InputDat", {"ID", kSelectOthers}},
    {"DxfOptions", "DXFselect", {"DXFSU", kSelectOthers}},
};

QWidget *shown(const QString &form)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == form)
            return w;
    return nullptr;
}

// Lets the window system deliver what it holds, until `active` (when given) is the active window.
void settle(QWidget *active = nullptr)
{
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (active && QApplication::activeWindow() != active && t.elapsed() < 2000);
    QCoreApplication::processEvents();
}

void settle(const QString &form)
{
    settle(shown(form));
}

// What the person and a replay see: the run log, the pads selected, and the tool windows'
// captions, lists, box values and buttons.
std::string snapshot(TessalineApp &app, const QString &work)
{
    QStringList out;
    for (const HistoryEntry &e : app.state.CommandHistory)
        out << QStringLiteral("log ") + QString(e.Command).replace(work, QStringLiteral("%WORK%"));
    QString selected;
    for (const DiePad &p : app.state.Pads)
        if (!p.Selected.isEmpty())
            selected += p.PadName + QLatin1Char(' ');
    out << QStringLiteral("selected ") + selected;
    QWidgetList windows = QApplication::topLevelWidgets();
    std::sort(windows.begin(), windows.end(),
              [](QWidget *a, QWidget *b) { return a->objectName() < b->objectName(); });
    for (QWidget *w : windows) {
        if (!w->isVisible() || w == &app.window)
            continue;
        const QString at = w->objectName() + QLatin1Char(' ');
        out << at + QStringLiteral("title ") + w->windowTitle();
        for (QListWidget *l : w->findChildren<QListWidget *>()) {
            QStringList items;
            for (int i = 0; i < l->count(); ++i)
                items << l->item(i)->text() + (l->item(i)->isSelected() ? QStringLiteral("*") : QString());
            out << at + l->objectName() + QStringLiteral(" list ") + items.join(QLatin1Char(','));
        }
        // A box's number as a value: the box that takes the focus with the window shows
        // its number in the window's format from then on ("10" becomes "10.000").
        for (QLineEdit *b : w->findChildren<QLineEdit *>()) {
            bool number = false;
            const double v = b->text().toDouble(&number);
            out << at + b->objectName() + QStringLiteral(" box ") + (number ? QString::number(v) : b->text());
        }
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            out << at + b->objectName() + QStringLiteral(" button ") + b->text()
                    + (b->isChecked() ? QStringLiteral(" on") : QString())
                    + (b->isEnabled() ? QString() : QStringLiteral(" off"));
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

// The program on a copy of the sample design, shown as the person sees it.
struct Program {
    QTemporaryDir home, work;
    std::unique_ptr<TessalineApp> app;

    Program()
    {
        for (const QFileInfo &f : QDir(QStringLiteral(SOURCE_DIR "/examples/Chip328")).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), work.filePath(f.fileName()));
        e2e::makeHome(home.path());
        TessalineApp::Options o;
        o.programFolder = home.path();
        app = std::make_unique<TessalineApp>(o);
        app->prompter.setInteractive(false);
        app->window.splashHook = nullptr;
    }

    bool started()
    {
        return app->start(QString(), true) == -1
               && run(QStringLiteral("FLP=") + work.filePath(QStringLiteral("Chip328.prj")));
    }

    bool run(const QString &line) { return app->interpreter.ExecuteCommand(line); }
};

class ShownToolWindow : public testing::TestWithParam<ShowThenGoOn> {};

// The window's activation runs inside the command that shows it: the lines after it, the
// window and the run log are the same whether the window system's activation came at once,
// or only after the session, or not at all.
TEST_P(ShownToolWindow, DoesNotDependOnWhenTheActivationArrives)
{
    const ShowThenGoOn &s = GetParam();
    const QString form = QLatin1String(s.form);

    Program eager;
    ASSERT_TRUE(eager.started());
    settle();
    for (const char *line : s.lines) {
        eager.run(QLatin1String(line));
        settle(form);
    }
    ASSERT_TRUE(shown(form)) << s.form << " is not shown";
    const std::string eagerSeen = snapshot(*eager.app, eager.work.path());
    eager.app.reset();

    Program late;
    ASSERT_TRUE(late.started());
    settle();
    // As a script runs: no events between its lines, only once it ends.
    CommandInterpreter &script = late.app->interpreter;
    script.scriptEventIntervalMs = std::numeric_limits<int>::max();
    script.enterScript();
    for (const char *line : s.lines)
        late.run(QLatin1String(line));
    const std::string before = snapshot(*late.app, late.work.path());
    script.leaveScript();
    settle(form);
    const std::string after = snapshot(*late.app, late.work.path());

    EXPECT_EQ(before, eagerSeen) << "no events between the lines, against events after each";
    EXPECT_EQ(after, before) << "the activation that came after the session changed it";
}

INSTANTIATE_TEST_SUITE_P(Sessions, ShownToolWindow, testing::ValuesIn(kSessions),
                         [](const testing::TestParamInfo<ShowThenGoOn> &i) { return std::string(i.param.name); });

// The program's activation is its own; the person coming back to the window later is another
// one, which refills the Quick Edit list from the selection, as does the program bringing it
// forward after the person left it. The list follows the selection made meanwhile already.
class QuickEditComingBack : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.started());
        settle();
        ASSERT_TRUE(p.run(QStringLiteral("QE=5 6")));
        settle(QStringLiteral("Qed"));
        qe = shown(QStringLiteral("Qed"));
        ASSERT_TRUE(qe);
        ASSERT_EQ(listed(), QStringList({QStringLiteral("5"), QStringLiteral("6")}));
        // The person goes to the main window and selects every pad there.
        p.app->window.activateWindow();
        settle(&p.app->window);
        ASSERT_TRUE(p.run(QLatin1String(kSelectOthers)));
        // The open window follows the selection the line made, whoever has the keyboard.
        ASSERT_EQ(listed(), others());
    }

    static QStringList others() { return {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}; }

    QStringList listed() const
    {
        QStringList out;
        if (auto *l = qe->findChild<QListWidget *>())
            for (int i = 0; i < l->count(); ++i)
                out << l->item(i)->text();
        return out;
    }

    Program p;
    QWidget *qe = nullptr;
};

TEST_F(QuickEditComingBack, ThePersonComingBackRefillsTheList)
{
    qe->activateWindow();
    settle(qe);
    EXPECT_EQ(listed(), others());
}

// A message over the program takes the keyboard for a moment; the window it came back to is
// the one the person never left, so it stays as it was (a replay, where no message shows, sees
// the same).
TEST_F(QuickEditComingBack, AMessageAnsweredIsNotComingBack)
{
    qe->activateWindow();
    settle(qe);
    ASSERT_EQ(listed(), others());
    ASSERT_TRUE(p.run(QStringLiteral("BS=5 6")));
    const QStringList selected{QStringLiteral("5"), QStringLiteral("6")};
    ASSERT_EQ(listed(), selected);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Quick Edit"), QStringLiteral("A message"),
                    QMessageBox::Ok, qe);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    settle(&box);
    box.hide();
    qe->activateWindow();
    settle(qe);
    EXPECT_EQ(listed(), selected);
}

TEST_F(QuickEditComingBack, TheProgramBringingItForwardRefillsTheListAtOnce)
{
    const qsizetype logged = p.app->state.CommandHistory.size();
    ASSERT_TRUE(p.run(QStringLiteral("QE")));
    EXPECT_EQ(listed(), others());
    // The activation that follows for it is the same one: it logs nothing more.
    settle(QStringLiteral("Qed"));
    EXPECT_EQ(p.app->state.CommandHistory.size(), logged + 1);
    EXPECT_EQ(listed(), others());
}

} // namespace
