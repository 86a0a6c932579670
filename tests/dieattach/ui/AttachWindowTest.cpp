#include "dieattach/AttachController.h"
#include "dxf/DXFselectController.h"
#include "mainwin/ui/TessalineApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tess;

namespace {

QDialog *toolWindow(const char *form)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(form) && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

template <typename T>
T *byText(QWidget *w, const char *text)
{
    for (T *b : w->findChildren<T *>())
        if (b->text() == QLatin1String(text))
            return b;
    return nullptr;
}

// Saves a picture of a widget when TESS_SHOTS names a folder (for the notes).
void shot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("TESS_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

// The sample design with a ring tier: the Die Attach Pad window opened by its command, a
// hatched pad with corner and side connections chosen by clicks and typed values, applied;
// then the DXF Select window opened by its command.
TEST(AttachWindow, ClicksAndTypedValuesReachTheSettings)
{
    QTemporaryDir home, work;
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), work.filePath(f.fileName()));
    for (const QFileInfo &f : QDir(QStringLiteral(BIN_DIR)).entryInfoList({"*.ini", "*.bmp", "*.dxf"}, QDir::Files))
        QFile::copy(f.filePath(), home.filePath(f.fileName()));
    TessalineApp::Options o;
    o.programFolder = home.path();
    o.interactive = false;
    TessalineApp app(o);
    ASSERT_EQ(app.start(QString(), true), -1);
    ASSERT_TRUE(app.interpreter.ExecuteCommand("FLP=" + work.filePath("Chip328.prj")));
    for (const char *line : {"FOTA=1", "FOTST=1 Ring", "FOTD=1 150", "FOPH=1 120", "FOPW=1 40", "T3"})
        ASSERT_TRUE(app.interpreter.ExecuteCommand(QString::fromLatin1(line))) << line;
    ASSERT_TRUE(app.interpreter.ExecuteCommand("DA"));
    QApplication::processEvents();
    QDialog *w = toolWindow("Attach");
    ASSERT_TRUE(w);

    byText<QRadioButton>(w, "Hatch")->click();
    byText<QRadioButton>(w, "Both")->click();
    AttachController &a = app.controller.attach();
    EXPECT_TRUE(a.VEnabled[0]);
    const QStringList boxes = {"3", "3", "30", "60", "20", "2"};
    QList<QLineEdit *> edits = w->findChildren<QLineEdit *>();
    ASSERT_EQ(edits.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QLineEdit *e = edits[i];
        e->setFocus();
        QApplication::processEvents();
        e->setText(boxes[i]);
        emit e->textEdited(boxes[i]);
        emit e->returnPressed();
        QApplication::processEvents();
    }
    byText<QPushButton>(w, "Apply")->click();
    QApplication::processEvents();
    EXPECT_EQ(app.state.DieAttachStyle, "Hatch");
    EXPECT_EQ(app.state.DieAttachRing, "Both");
    EXPECT_EQ(app.state.DieAttachGrid, (std::array<int, 2>{3, 3}));
    EXPECT_FLOAT_EQ(app.state.DieAttachStyleMargin, 60);
    EXPECT_EQ(app.state.DieAttachRingCount, 2);
    EXPECT_EQ(app.state.CommandHistory.back().Command, "DAAPPLY>DieAttachApply");
    // The pointer over the window's background brings the chosen combination's picture up.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    EXPECT_EQ(a.picture, 14);
    shot(w, "20-dieattach.png");
    // Every control lies inside the window, the Ortho box at the bottom of the ring frame too.
    for (QWidget *c : w->findChildren<QWidget *>())
        if (c->isVisibleTo(w))
            EXPECT_TRUE(w->rect().contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size()))) << c->metaObject()->className();
    shot(&app.window, "20-die-view-attach.png");

    // Commands typed while the window is open show in it at once.
    ASSERT_TRUE(app.interpreter.ExecuteCommand("DASS"));
    ASSERT_TRUE(app.interpreter.ExecuteCommand("DAM=75"));
    QApplication::processEvents();
    EXPECT_TRUE(byText<QRadioButton>(w, "Solid")->isChecked());
    EXPECT_FALSE(edits[0]->isEnabled());
    EXPECT_EQ(edits[3]->text(), "75.000");

    byText<QPushButton>(w, "OK")->click();
    QApplication::processEvents();
    EXPECT_FALSE(toolWindow("Attach"));

    ASSERT_TRUE(app.interpreter.ExecuteCommand("DXFSU"));
    QApplication::processEvents();
    QDialog *d = toolWindow("DXFselect");
    ASSERT_TRUE(d);
    shot(d, "20-dxfselect.png");
    byText<QRadioButton>(d, "2D")->click();
    QApplication::processEvents();
    EXPECT_FALSE(app.dxfSelect.View3D);
    EXPECT_EQ(app.state.CommandHistory.back().Command, "DXF2D>DXFExport2DView");
    byText<QCheckBox>(d, "Text")->click();
    EXPECT_EQ(app.state.CommandHistory.back().Command, "DXFT>DXFText=No");
    shot(d, "20-dxfselect-2d.png");
    ASSERT_TRUE(app.interpreter.ExecuteCommand("DXFDO=N"));
    ASSERT_TRUE(app.interpreter.ExecuteCommand("DXF3D"));
    QApplication::processEvents();
    EXPECT_FALSE(byText<QCheckBox>(d, "Die Outline")->isChecked());
    EXPECT_TRUE(byText<QRadioButton>(d, "3D")->isChecked());

    // The net list tab unloads the window plainly: its place is kept, nothing is logged.
    ASSERT_TRUE(app.interpreter.ExecuteCommand("T1"));
    QApplication::processEvents();
    EXPECT_FALSE(app.dxfSelect.loaded);
    EXPECT_FALSE(toolWindow("DXFselect"));
    EXPECT_EQ(app.state.CommandHistory.back().Command, "T1>NetlistTab");

    ASSERT_TRUE(app.interpreter.ExecuteCommand("T3"));
    app.state.DialogCancelled = false;
    ASSERT_TRUE(app.interpreter.ExecuteCommand("DXFSU"));
    QApplication::processEvents();
    d = toolWindow("DXFselect");
    ASSERT_TRUE(d);
    d->close();
    QApplication::processEvents();
    // Closed by its close box: counts as Cancel.
    EXPECT_TRUE(app.state.DialogCancelled);
    EXPECT_FALSE(toolWindow("DXFselect"));
}
