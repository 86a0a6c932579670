// Opening a list window on outside input of an awkward shape: one line of ten megabytes among
// short ones (a net name of a net list, a link row of a project), or a hundred thousand short
// lines. Each iteration makes the widget, fills it, shows it and paints it once, as a window
// that opens does: the net list view and the Documentation window's text box, a list of the
// tool windows (the Tier Assignment window's target listing), and the Documentation window
// itself on a project's links.
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ViewHooks.h"
#include "core/ui/LongLists.h"
#include "language/TTmpController.h"
#include "language/ui/TTmpWindow.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

using namespace tess;

namespace {

enum Shape { HugeLine = 0, ManyLines = 1 };

QStringList lines(Shape shape)
{
    QStringList out;
    if (shape == HugeLine) {
        out << QStringLiteral("1,  VSS") << QStringLiteral("7,  sdi_") + QString(10'000'000, QLatin1Char('x'))
            << QStringLiteral("8,  V33");
    } else {
        out.reserve(100'000);
        for (int i = 1; i <= 100'000; ++i)
            out << QStringLiteral("%1,  N%1").arg(i);
    }
    return out;
}

void paint(QWidget &w)
{
    w.resize(500, 400);
    w.show();
    w.grab();
}

void OpenTextView(benchmark::State &st)
{
    const QString text = lines(Shape(st.range(0))).join(QStringLiteral("\r\n"));
    for (auto _ : st) {
        LongTextView view;
        view.setLineWrapMode(QPlainTextEdit::NoWrap);
        view.setText(text);
        paint(view);
        benchmark::DoNotOptimize(view.document()->blockCount());
    }
}

void OpenList(benchmark::State &st)
{
    const QStringList items = lines(Shape(st.range(0)));
    for (auto _ : st) {
        QListWidget list;
        ShowLongItems(&list);
        SetListItems(&list, items);
        paint(list);
        benchmark::DoNotOptimize(list.count());
    }
}

void OpenDocumentation(benchmark::State &st)
{
    ProgramState s;
    ScriptedPrompter prompter;
    ViewHooks view;
    Services sv{s, prompter, view};
    if (st.range(0) == HugeLine) {
        s.DocLinks = {{QStringLiteral("Pins"), QStringLiteral("D:/pins.csv"), QString()},
                      {QStringLiteral("Huge"), QStringLiteral("http://x/") + QString(10'000'000, QLatin1Char('h')),
                       QStringLiteral("ten megabytes")}};
    } else {
        for (int i = 0; i < 100'000; ++i)
            s.DocLinks.push_back({QStringLiteral("T%1").arg(i), QStringLiteral("http://x/%1").arg(i), QString()});
    }
    for (auto _ : st) {
        TTmpController c(sv);
        c.UpdateDoc();
        TTmpWindow w(c, nullptr, 15);
        paint(w);
        benchmark::DoNotOptimize(w.list()->document()->blockCount());
        c.close();
    }
}

} // namespace

BENCHMARK(OpenTextView)->ArgName("shape")->Arg(HugeLine)->Arg(ManyLines)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenList)->ArgName("shape")->Arg(HugeLine)->Arg(ManyLines)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDocumentation)->ArgName("shape")->Arg(HugeLine)->Arg(ManyLines)->Unit(benchmark::kMillisecond);
