#include "support/JourneyDriver.h"

#include "core/CommandLog.h"
#include "core/Coordinates.h"
#include "core/LineReader.h"
#include "e2e/ScriptRun.h"
#include "support/ReplayCheck.h"
#include "support/WindowManagerLink.h"

#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QWindow>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include <unistd.h>

namespace tess::test {

namespace {

// The longest a step waits before it fails the journey: what it waits for is what must come (a
// window up, the keyboard given, a menu open, a dialog closed), so only a fault reaches the
// bound, and a machine busy with the whole suite never does. No step goes on after a time: each
// waits for the state it needs, or fails saying what it saw instead.
constexpr int kFailAfterMs = 30000;

struct JourneyStopped : std::exception {
    const char *what() const noexcept override { return "the journey stopped at the failure reported above"; }
};

// A caption as the person reads it: without its '&' marks, a shortcut after a TAB and a
// trailing "...".
QString plain(QString s)
{
    const int tab = int(s.indexOf(QLatin1Char('\t')));
    if (tab >= 0)
        s.truncate(tab);
    s.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    s = s.trimmed();
    if (s.endsWith(QLatin1String("...")))
        s = s.chopped(3).trimmed();
    return s;
}

QString quoted(const QStringList &list)
{
    QStringList q;
    for (const QString &s : list)
        q << QLatin1Char('"') + s + QLatin1Char('"');
    return q.isEmpty() ? QStringLiteral("(none)") : q.join(QStringLiteral(", "));
}

QString where(const Where &at)
{
    return QStringLiteral("%1:%2").arg(QString::fromUtf8(at.file_name())).arg(at.line());
}

bool isInput(const QWidget *w)
{
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return true;
    // The line edit inside a combo or spin box is reached through its owner.
    return qobject_cast<const QLineEdit *>(w) && !qobject_cast<const QComboBox *>(w->parentWidget())
           && !qobject_cast<const QAbstractSpinBox *>(w->parentWidget());
}

// What a widget shows as its caption, for the lists of what was there.
QString captionOf(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return plain(b->text()).isEmpty() ? b->toolTip() : plain(b->text());
    if (auto *l = qobject_cast<const QLabel *>(w))
        return plain(l->text());
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return plain(g->title());
    return {};
}

QList<QWidget *> shownChildren(QWidget *root)
{
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->isVisible() && w->window() == root->window())
            out << w;
    return out;
}

QString describeDialog(QWidget *dialog)
{
    QStringList buttons;
    for (auto *b : dialog->findChildren<QAbstractButton *>())
        if (b->isVisible())
            buttons << plain(b->text());
    return QStringLiteral("%1 \"%2\" (%3; buttons %4)")
        .arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle(),
             JourneyDriver::dialogText(dialog), quoted(buttons));
}

// Closes a dialog nobody could answer, whatever its own reject does, so that the journey
// goes on (and fails) instead of waiting for ever.
void closeDialog(QWidget *dialog)
{
    QPointer<QWidget> guard(dialog);
    if (auto *d = qobject_cast<QDialog *>(dialog)) {
        d->reject();
        if (guard && guard->isVisible())
            d->done(QDialog::Rejected);
    } else {
        dialog->close();
    }
}

QPoint clickPoint(QWidget *w)
{
    // A slider takes the focus by its handle, which a click leaves where it is.
    if (auto *s = qobject_cast<QSlider *>(w)) {
        QStyleOptionSlider opt;
        opt.initFrom(s);
        opt.orientation = s->orientation();
        opt.minimum = s->minimum();
        opt.maximum = s->maximum();
        opt.sliderPosition = s->sliderPosition();
        opt.sliderValue = s->value();
        opt.singleStep = s->singleStep();
        opt.pageStep = s->pageStep();
        opt.upsideDown = s->orientation() == Qt::Horizontal ? s->invertedAppearance() != (opt.direction == Qt::RightToLeft)
                                                           : !s->invertedAppearance();
        return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s).center();
    }
    // A check box or option button takes a click on its mark, whatever its width.
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
        return {std::min(8, w->width() / 2), w->height() / 2};
    // Of a widget its parent cuts off, the part the person sees.
    const QRect seen = w->visibleRegion().boundingRect();
    return seen.isEmpty() ? w->rect().center() : seen.center();
}

// The first lines in which two saved projects differ, the journey's above the replay's.
QString lineDifferences(const QByteArray &journey, const QByteArray &replay)
{
    const QList<QByteArray> a = journey.split('\n'), b = replay.split('\n');
    QString out;
    int shown = 0;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()) && shown < 8; ++i) {
        const QByteArray x = a.value(i), y = b.value(i);
        if (x == y)
            continue;
        out += QStringLiteral("  line %1, journey: %2\n  line %1, replay:  %3\n")
                   .arg(i + 1)
                   .arg(QString::fromLatin1(x.trimmed().left(160)), QString::fromLatin1(y.trimmed().left(160)));
        ++shown;
    }
    return out;
}

} // namespace

namespace {

// Notes, for each file dialog, the folders it has finished reading: the dialog reads its folder
// in the background and, when that ends, may choose a file in the list and put its name into the
// name box, over what the person typed.
class FileDialogWatch : public QObject {
public:
    FileDialogWatch() { qApp->installEventFilter(this); }
    bool read(QFileDialog *dialog) const
    {
        const QStringList done = read_.value(dialog);
        return done.contains(QDir::cleanPath(dialog->directory().absolutePath()));
    }
    QString readSoFar(QFileDialog *dialog) const { return quoted(read_.value(dialog)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Its model is made with the dialog and reads nothing before the dialog shows.
        if (event->type() == QEvent::Show)
            if (auto *fd = qobject_cast<QFileDialog *>(watched); fd && !watching_.contains(fd)) {
                watching_ << fd;
                for (auto *model : fd->findChildren<QFileSystemModel *>())
                    QObject::connect(model, &QFileSystemModel::directoryLoaded, this,
                                     [this, guard = QPointer<QFileDialog>(fd)](const QString &folder) {
                                         if (guard)
                                             read_[guard.data()] << QDir::cleanPath(folder);
                                     });
                QObject::connect(fd, &QObject::destroyed, this, [this, fd] {
                    read_.remove(fd);
                    watching_.removeAll(fd);
                });
            }
        return false;
    }

private:
    QHash<QObject *, QStringList> read_;
    QList<QObject *> watching_;
};

} // namespace

JourneyDriver::JourneyDriver()
{
    dialogWatch_ = std::make_unique<FileDialogWatch>();
    poller_.setInterval(20);
    QObject::connect(&poller_, &QTimer::timeout, [this] { poll(); });
    poller_.start();
}

JourneyDriver::~JourneyDriver()
{
    poller_.stop();
    closeMenus();
    app_.reset();
    settle();
    // Put back unless the test put back its own meanwhile.
    if (homeWas_ && qgetenv("TESSALINE_HOME") == QFile::encodeName(home())) {
        if (homeWasSet_)
            qputenv("TESSALINE_HOME", *homeWas_);
        else
            qunsetenv("TESSALINE_HOME");
    }
}

WindowManagerLink *JourneyDriver::windowManager()
{
    if (qEnvironmentVariableIsEmpty("JOURNEY_WINDOW_MANAGER") || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    if (!windowManager_)
        windowManager_ = std::make_unique<WindowManagerLink>();
    return windowManager_.get();
}

// ---- Start and folders ---------------------------------------------------------------------

QString JourneyDriver::work(const QString &name) const
{
    return name.isEmpty() ? workDir_.path() : workDir_.filePath(name);
}

QString JourneyDriver::home(const QString &name) const
{
    return name.isEmpty() ? homeDir_.path() : homeDir_.filePath(name);
}

static void copySample(const QString &to, QStringList *names)
{
    const QDir sample(QStringLiteral(SOURCE_DIR "/examples/Chip328"));
    for (const QFileInfo &f : sample.entryInfoList(QDir::Files)) {
        QFile::copy(f.filePath(), to + QLatin1Char('/') + f.fileName());
        if (names)
            *names << f.fileName();
    }
}

namespace {
// Files given by the journey, written into a folder.
void writeFiles(const QString &folder, const QMap<QString, QByteArray> &files, Where at,
                const QMap<QString, QByteArray> &programs = {})
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile f(folder + QLatin1Char('/') + it.key());
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            JourneyDriver::fail(QStringLiteral("the file %1 could not be written").arg(f.fileName()), at);
        f.close();
        if (programs.contains(it.key()))
            f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
}
} // namespace

void JourneyDriver::start(const QString &project, Where at)
{
    if (!homeDir_.isValid() || !workDir_.isValid())
        fail(QStringLiteral("no temporary folders"), at);
    sampleFiles_.clear();
    copySample(work(), &sampleFiles_);
    const QString programFiles = programFilesCopy(QStringLiteral(BIN_DIR));
    if (programFiles.isEmpty())
        fail(QStringLiteral("no copy of the program files could be made"), at);
    e2e::makeHome(home(), programFiles);
    writeFiles(home(), homeFiles_, at, suitePrograms_);
    // The program folder is the one its files are made in, and looked for, as in a real run.
    if (!homeWas_) {
        homeWasSet_ = qEnvironmentVariableIsSet("TESSALINE_HOME");
        homeWas_ = qgetenv("TESSALINE_HOME");
    }
    qputenv("TESSALINE_HOME", QFile::encodeName(home()));
    TessalineApp::Options o;
    o.programFolder = home();
    o.interactive = true;
    app_ = std::make_unique<TessalineApp>(o);
    // A first start asks whether to look for the helper programs: not here, so every journey
    // starts alike. Answers given before the start are for the dialogs after these (the
    // questions of a pin list given on the command line).
    std::deque<Answer> later;
    later.swap(answers_);
    if (!homeFiles_.contains(QStringLiteral("Tessaline.ini")))
        answerMessage(QStringLiteral("First time installation"), firstStartAnswer_, at);
    onDialog(QStringLiteral("the splash window"), [this, at](QWidget *splash) { key(splash, Qt::Key_X, {}, at); }, at);
    for (Answer &a : later)
        answers_.push_back(std::move(a));
    const int status = app_->start(project.isEmpty() ? QString() : work(project), true);
    if (status != -1)
        fail(QStringLiteral("the program ended at its start with status %1").arg(status), at);
    if (!eventually([this] { return exposed(&mainWindow()); }))
        fail(QStringLiteral("the main window did not come up on the display"), at);
    afterStep(at);
}

// ---- Failures and waiting ------------------------------------------------------------------

void JourneyDriver::fail(const QString &message, Where at)
{
    ADD_FAILURE_AT(at.file_name(), int(at.line())) << message.toStdString();
    throw JourneyStopped();
}

void JourneyDriver::settle(int ms)
{
    QCoreApplication::processEvents();
    QTest::qWait(std::max(ms, 5));
}

namespace {

QString titleOf(QWidget *top);
QString titleOf(QWindow *w);

// The program's own connection to the X display (Qt's), or null on another platform.
xcb_connection_t *programConnection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A request and its answer on the program's connection: the X server has then taken every
// request the program sent before, and the program has read every event sent to it before.
void roundTrip(xcb_connection_t *c)
{
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

void JourneyDriver::windowSystemSettled(Where at)
{
    xcb_connection_t *c = programConnection();
    if (!c) {
        QCoreApplication::processEvents();
        return;
    }
    roundTrip(c);
    if (WindowManagerLink *link = windowManager(); link && !link->handledSoFar())
        fail(QStringLiteral("the window manager %1 did not handle what it was asked: %2")
                 .arg(qEnvironmentVariable("JOURNEY_WINDOW_MANAGER"), link->error()),
             at);
    roundTrip(c);
    QCoreApplication::processEvents();
}

bool JourneyDriver::atServerPlace(QWidget *window)
{
    xcb_connection_t *c = programConnection();
    QWindow *handle = window->windowHandle();
    if (!c || !handle)
        return true;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_translate_coordinates_reply_t *r = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(handle->winId()), screen->root, 0, 0), nullptr);
    if (!r)
        return true; // the window went
    const QPoint server(r->dst_x, r->dst_y);
    std::free(r);
    return window->geometry().topLeft() == server;
}

void JourneyDriver::asideFromMain(Where at)
{
    if (!app_ || !mainWindow().isVisible())
        return;
    aside_.removeIf([](const Placed &p) { return !p.window || !p.window->isVisible(); });
    const QRect main = mainWindow().frameGeometry();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == &mainWindow() || !w->isVisible() || w->isModal() || w->windowType() == Qt::Popup
            || w->windowType() == Qt::ToolTip || !w->frameGeometry().intersects(main))
            continue;
        // Where the person left it, it stays (also a window that only partly fits beside the main
        // window); one the program put back over the main window (a tool window returning to its
        // remembered place) is dragged off again.
        const auto placed = std::find_if(aside_.begin(), aside_.end(), [w](const Placed &p) { return p.window == w; });
        if (placed != aside_.end() && w->pos() == placed->at)
            continue;
        // Once it is up, as the person sees it.
        const QPointer<QWidget> guard(w);
        const auto up = [&guard] {
            return !guard || !guard->isVisible() || !guard->windowHandle() || guard->windowHandle()->isExposed();
        };
        if (!up() && !QTest::qWaitFor(up, kFailAfterMs))
            fail(QStringLiteral("the window %1 that opened over the main window did not come up on the display")
                     .arg(titleOf(w)),
                 at);
        if (!guard || !guard->isVisible())
            continue;
        // Beside it, on the screen: the part of the window that does not fit overlaps the main window.
        const QRect screen = mainWindow().screen()->availableGeometry();
        const QPoint to(std::max(screen.left(), std::min(main.right() + 8, screen.right() - w->frameGeometry().width())),
                        main.top());
        w->move(to);
        // Where the window system puts it: there, or (a window manager keeping it on the
        // screen) where the manager answered the move with.
        windowSystemSettled(at);
        const auto moved = [&] { return !guard || guard->pos() == to || atServerPlace(guard); };
        if (!moved() && !QTest::qWaitFor(moved, kFailAfterMs))
            fail(QStringLiteral("the window %1 did not move beside the main window to (%2, %3); it is at (%4, %5)")
                     .arg(titleOf(w))
                     .arg(to.x())
                     .arg(to.y())
                     .arg(w->pos().x())
                     .arg(w->pos().y()),
                 at);
        if (guard)
            leftAt(w);
    }
}

void JourneyDriver::leftAt(QWidget *window)
{
    // Where it ended up: a window manager may have kept it on the screen.
    for (Placed &p : aside_)
        if (p.window == window) {
            p.at = window->pos();
            return;
        }
    aside_.append({window, window->pos()});
}

void JourneyDriver::afterStep(Where at)
{
    settle();
    asideFromMain(at);
    // Within an answer the answers after it are for dialogs still to come.
    if (answering_ > 0)
        return;
    if (stopped_) {
        stopped_ = false;
        answers_.clear();
        throw JourneyStopped();
    }
    if (!answers_.empty())
        (void)QTest::qWaitFor([this] { return answers_.empty(); }, kFailAfterMs);
    if (!answers_.empty()) {
        QStringList left;
        for (const Answer &a : answers_)
            left << a.what;
        answers_.clear();
        fail(QStringLiteral("the step ended without the dialogs it was to answer: %1").arg(quoted(left)), at);
    }
}

// ---- Dialogs -------------------------------------------------------------------------------

void JourneyDriver::onDialog(const QString &what, std::function<void(QWidget *)> steps, Where at)
{
    answers_.push_back({what, std::move(steps), at});
}

void JourneyDriver::poll()
{
    seen_.removeIf([](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
    QWidget *m = QApplication::activeModalWidget();
    if (!m || !m->isVisible())
        return;
    for (const QPointer<QWidget> &w : std::as_const(seen_))
        if (w == m)
            return;
    seen_ << m;
    // Answered from an event of its own: this timer must keep running under the dialogs that
    // the answer itself opens.
    QTimer::singleShot(0, m, [this, guard = QPointer<QWidget>(m)] {
        if (guard && guard->isVisible())
            answer(guard);
    });
}

void JourneyDriver::answer(QWidget *dialog)
{
    QPointer<QWidget> guard(dialog);
    if (answers_.empty()) {
        ADD_FAILURE() << "A dialog opened that the journey did not expect: " << describeDialog(dialog).toStdString();
        closeDialog(dialog);
        return;
    }
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    ++answering_;
    try {
        a.steps(dialog);
        if (guard && guard->isVisible())
            (void)QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, kFailAfterMs);
        if (guard && guard->isVisible()) {
            ADD_FAILURE_AT(a.at.file_name(), int(a.at.line()))
                << "The answer to " << a.what.toStdString() << " left it open: " << describeDialog(guard).toStdString();
            closeDialog(guard);
        }
    } catch (const JourneyStopped &) {
        stopped_ = true;
        if (guard && guard->isVisible())
            closeDialog(guard);
    }
    --answering_;
}

QString JourneyDriver::dialogText(QWidget *dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        return box->text();
    QStringList texts;
    for (QLabel *l : dialog->findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty())
            texts << l->text();
    return texts.join(QLatin1Char(' '));
}

void JourneyDriver::answerMessage(const QString &containing, const QString &button, Where at)
{
    onDialog(QStringLiteral("a message saying \"%1\"").arg(containing), [=, this](QWidget *dlg) {
        const QString text = dialogText(dlg);
        if (!text.contains(containing))
            fail(QStringLiteral("the message \"%1\" (title \"%2\") does not say \"%3\"")
                     .arg(text, dlg->windowTitle(), containing),
                 at);
        click(dlg, button, at);
    }, at);
}


void JourneyDriver::waitForFileDialog(QWidget *dialog, Where at)
{
    auto *fd = qobject_cast<QFileDialog *>(dialog);
    auto *watch = static_cast<FileDialogWatch *>(dialogWatch_.get());
    QLineEdit *edit = fd ? fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!fd || !edit)
        fail(QStringLiteral("a file dialog was expected, but this opened: %1").arg(describeDialog(dialog)), at);
    waitFor(QStringLiteral("the file dialog to read its folder %1").arg(fd->directory().absolutePath()),
            [&] { return watch->read(fd); },
            [&] { return QStringLiteral("it has read %1").arg(watch->readSoFar(fd)); }, at);
    // The dialog puts the focus into its name box as it opens.
    waitFor(QStringLiteral("the file dialog's name box to have the focus"), [&] { return fd->focusWidget() == edit; },
            [&] {
                return QStringLiteral("its focus is in %1")
                    .arg(fd->focusWidget() ? QString::fromLatin1(fd->focusWidget()->metaObject()->className())
                                                 + QLatin1Char(' ') + fd->focusWidget()->objectName()
                                           : QStringLiteral("nothing"));
            },
            at);
}

void JourneyDriver::chooseFile(QWidget *dialog, const QString &path, Where at)
{
    waitForFileDialog(dialog, at);
    auto *fd = static_cast<QFileDialog *>(dialog);
    QLineEdit *edit = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *box = fd->findChild<QDialogButtonBox *>();
    QPushButton *accept = nullptr;
    for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
            accept = qobject_cast<QPushButton *>(b);
    if (!accept)
        fail(QStringLiteral("the file dialog has no Open/Save button"), at);
    clickInto(edit, QStringLiteral("File name"), at);
    QWindow *w = keyboardWindow(edit, at);
    press(w, Qt::Key_A, Qt::ControlModifier);
    typeText(w, path);
    // The completer's list may be up; it goes as the person clicks elsewhere.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    waitFor(QStringLiteral("the name \"%1\" in the file dialog's name box").arg(path), [&] { return edit->text() == path; },
            [&] { return QStringLiteral("it shows \"%1\"").arg(edit->text()); }, at);
    // The button comes on once the dialog has looked at the name.
    waitFor(QStringLiteral("the file dialog's Open/Save button to come on"), [&] { return accept->isEnabled(); },
            [&] { return QStringLiteral("the name box shows \"%1\"").arg(edit->text()); }, at);
    clickAt(accept, clickPoint(accept), Qt::LeftButton, QStringLiteral("the click on \"%1\"").arg(plain(accept->text())),
            at);
}

void JourneyDriver::answerFile(const QString &path, Where at)
{
    onDialog(QStringLiteral("a file dialog to choose \"%1\"").arg(path),
             [=, this](QWidget *dlg) { chooseFile(dlg, path, at); }, at);
}

void JourneyDriver::cancelFileDialog(Where at)
{
    onDialog(QStringLiteral("a file dialog to cancel"), [=, this](QWidget *dlg) {
        if (!qobject_cast<QFileDialog *>(dlg))
            fail(QStringLiteral("a file dialog was expected, but this opened: %1").arg(describeDialog(dlg)), at);
        waitForFileDialog(dlg, at);
        click(dlg, QStringLiteral("Cancel"), at);
    }, at);
}

void JourneyDriver::expectDialogsAnswered(Where at)
{
    afterStep(at);
}

// ---- Windows and widgets -------------------------------------------------------------------

// ---- Input as the window system delivers it --------------------------------------------------

QString JourneyDriver::activeWindowName()
{
    QWindow *w = QGuiApplication::focusWindow();
    if (!w)
        return QStringLiteral("none (no window of the program has the keyboard)");
    QWidget *widget = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowHandle() == w)
            widget = top;
    const QString title = widget ? widget->windowTitle() : w->title();
    const QString name = widget ? widget->objectName() : w->objectName();
    QWidget *focus = QApplication::focusWidget();
    return QStringLiteral("\"%1\" (%2), its control %3")
        .arg(title, name.isEmpty() ? QString::fromLatin1(widget ? widget->metaObject()->className() : "QWindow") : name,
             focus ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(focus->metaObject()->className()),
                                                     focus->objectName())
                   : QStringLiteral("(none)"));
}

bool JourneyDriver::eventually(const std::function<bool()> &state)
{
    return state() || QTest::qWaitFor(state, kFailAfterMs);
}

bool JourneyDriver::exposed(QWidget *window)
{
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

void JourneyDriver::waitFor(const QString &what, const std::function<bool()> &state,
                            const std::function<QString()> &saw, Where at)
{
    if (state() || QTest::qWaitFor(state, kFailAfterMs))
        return;
    fail(QStringLiteral("waited in vain for %1; %2").arg(what, saw ? saw() : QStringLiteral("it did not come")), at);
}

namespace {

QString describeWindow(QWindow *w)
{
    if (!w)
        return QStringLiteral("nothing of the program");
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowHandle() == w)
            return QStringLiteral("the window \"%1\" (%2)")
                .arg(top->windowTitle(), top->objectName().isEmpty() ? QString::fromLatin1(top->metaObject()->className())
                                                                       : top->objectName());
    return QStringLiteral("the window \"%1\"").arg(w->title());
}

// What the display does with a press in a window that is not the active one: it makes it the
// active one (a window manager does the same), unless it is a pop-up or takes no keyboard.
bool takesFocusOnClick(QWindow *w)
{
    return w && w->type() != Qt::Popup && w->type() != Qt::ToolTip && !(w->flags() & Qt::WindowDoesNotAcceptFocus)
           && !QApplication::activePopupWidget();
}

QWidget *topLevelOf(QWindow *w)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowHandle() == w)
            return top;
    return nullptr;
}

// A window as its title bar names it (a window without a title by its form name).
QString titleOf(QWidget *top)
{
    if (!top)
        return QStringLiteral("(a window)");
    if (!top->windowTitle().isEmpty())
        return QLatin1Char('"') + top->windowTitle() + QLatin1Char('"');
    if (auto *m = qobject_cast<QMenu *>(top))
        return QStringLiteral("the menu \"%1\"").arg(plain(m->title()));
    return top->objectName().isEmpty() ? QStringLiteral("a %1").arg(QString::fromLatin1(top->metaObject()->className()))
                                       : QLatin1Char('"') + top->objectName() + QLatin1Char('"');
}

QString titleOf(QWindow *w)
{
    QWidget *top = topLevelOf(w);
    return top || !w ? titleOf(top) : QLatin1Char('"') + w->title() + QLatin1Char('"');
}

// A widget as a failure message names it: by what it shows, else its form name.
QString nameOf(QWidget *w)
{
    // A view's viewport (Qt's own part) by its view.
    if (w->objectName().startsWith(QLatin1String("qt_")) && w->parentWidget())
        w = w->parentWidget();
    const QString caption = captionOf(w);
    if (!caption.isEmpty())
        return QLatin1Char('"') + caption + QLatin1Char('"');
    if (!w->objectName().isEmpty())
        return QLatin1Char('"') + w->objectName() + QLatin1Char('"');
    return QStringLiteral("a %1").arg(QString::fromLatin1(w->metaObject()->className()));
}

QString pixelText(QPoint p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// Whether an open modal dialog keeps the clicks from `w`: the display then hands the keyboard to
// the dialog, not to `w`.
bool blockedByModal(QWindow *w)
{
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *top = topLevelOf(w);
    if (!modal || !top || top == modal)
        return false;
    // A window the dialog opened (its child) is not blocked by it.
    for (QWidget *p = top->parentWidget(); p; p = p->parentWidget())
        if (p->window() == modal)
            return false;
    if (modal->windowModality() != Qt::WindowModal)
        return true;
    for (QWidget *p = modal->parentWidget(); p; p = p->parentWidget())
        if (p->window() == top)
            return true;
    return false;
}

} // namespace

void JourneyDriver::pointer(QEvent::Type type, QWidget *target, QPoint pixel, Qt::MouseButton button,
                            Qt::KeyboardModifiers modifiers, Where at, const QString &what, bool twice)
{
    const bool firstPress = type == QEvent::MouseButtonPress && held_ == Qt::NoButton;
    // The press may have taken its widget away: the hand goes on from the place of the press.
    const bool gone = held_ != Qt::NoButton && target == pressedAddress_ && !pressed_;
    if (firstPress)
        asideFromMain(at);
    // The pointer goes where the person sees the widget: once its window is up and the window
    // system (a window manager too) has done all that was asked of it so far, so that the window
    // is placed and stacked as it stays; then a window over it covers it. The widget may go
    // meanwhile (its window builds it anew): the pointer then stays where it is, as it does
    // without a target, and the step that holds the widget finds it gone.
    const QPointer<QWidget> alive(target);
    if (QWindow *want = alive && held_ == Qt::NoButton ? alive->window()->windowHandle() : nullptr) {
        const QPointer<QWindow> wanted(want);
        const auto up = [&] { return !alive || !wanted || wanted->isExposed(); };
        if (!up() && !QTest::qWaitFor(up, kFailAfterMs))
            fail(QStringLiteral("the window %1 did not come up on the display for the pointer").arg(titleOf(want)), at);
        windowSystemSettled(at);
        // Where the program has its window is where the display shows it (it has read the
        // answer to its last move), so that the pointer goes where the widget is seen.
        const auto placed = [&] { return !alive || atServerPlace(alive->window()); };
        if (!placed() && !QTest::qWaitFor(placed, kFailAfterMs))
            fail(QStringLiteral("the window %1 is not where the program has it").arg(titleOf(want)), at);
    }
    if (firstPress && !alive)
        fail(QStringLiteral("the widget to press went away as the pointer came to it (its window built it anew)"), at);
    const QPoint global = gone ? pressedGlobal_ + (pixel - pressedPixel_) : alive ? alive->mapToGlobal(pixel) : pointerAt_;
    pointerAt_ = global;
    const QString act = !firstPress ? QString()
                        : what.isEmpty() ? QStringLiteral("the press on %1").arg(nameOf(target))
                                         : what;
    if (firstPress) {
        pressed_ = target;
        pressedAddress_ = target;
        pressedGlobal_ = global;
        pressedPixel_ = pixel;
    }
    // A held button keeps the pointer with the window it was pressed in; otherwise the window
    // under the pointer, as the display stacks them, takes the event.
    QWindow *w = held_ != Qt::NoButton && grab_ ? grab_.data() : QGuiApplication::topLevelAt(global);
    if (QWidget *popup = QApplication::activePopupWidget(); popup && !w)
        w = popup->windowHandle(); // an open pop-up has the pointer wherever it is
    if (!w) {
        // The title bar or border a window manager put round another window of the program.
        if (firstPress && target->window()->frameGeometry().contains(global))
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top != target->window() && top->isVisible() && top->frameGeometry().contains(global))
                    fail(QStringLiteral("%1 in %2 lands on the frame of %3, which covers it (the pointer at %4 on the "
                                        "screen, %5 of the widget)")
                             .arg(act, titleOf(target->window()), titleOf(top), pixelText(global), pixelText(pixel)),
                         at);
        lostClick_ = type == QEvent::MouseButtonPress;
        return; // outside every window of the program: the desktop takes it
    }
    // The click goes where the pointer is; but one meant for a widget that another window covers
    // would fail the journey much later, by what it did there: it fails here. (A tool tip comes
    // and goes with the pointer: under it, the press is the tip's, as on a desktop.)
    if (QWindow *want = firstPress ? target->window()->windowHandle() : nullptr;
        want && w != want && w->type() != Qt::ToolTip)
        fail(QStringLiteral("%1 in %2 lands on %3, which covers it (the pointer at %4 on the screen, %5 of the widget)")
                 .arg(act, titleOf(target->window()), titleOf(w), pixelText(global), pixelText(pixel)),
             at);
    if (firstPress && QGuiApplication::focusWindow() != w && takesFocusOnClick(w)) {
        // Noted as it happens: the program may hand the keyboard on at once (to a window it opens).
        bool activated = false;
        const QMetaObject::Connection noted = QObject::connect(
            qApp, &QGuiApplication::focusWindowChanged, qApp, [&activated, w](QWindow *now) { activated |= now == w; });
        const QPointer<QWindow> pressed(w);
        // A window a modal dialog blocks hands the keyboard to the dialog.
        const auto done = [&] {
            return !pressed || activated || QGuiApplication::focusWindow() == pressed || blockedByModal(pressed);
        };
        // A window manager gives the keyboard to the window clicked, as the press reaches it. The
        // press here goes to the widget without passing it, so the driver asks the window manager
        // as a pager does for a person's click (see WindowManagerLink.h: the program's own
        // request can be ignored for good); it is asked once, and the step waits for the state.
        // Without a window manager the program's request is what the display does.
        QString asked;
        if (WindowManagerLink *link = windowManager()) {
            QWindow *current = QGuiApplication::focusWindow();
            if (!link->activate(std::uint32_t(w->winId()), current ? std::uint32_t(current->winId()) : 0))
                asked = link->error();
        } else {
            w->requestActivate();
        }
        if (!asked.isEmpty())
            fail(QStringLiteral("%1 in %2 could not ask the window manager for the keyboard: %3").arg(act, titleOf(w), asked),
                 at);
        (void)QTest::qWaitFor(done, kFailAfterMs);
        QObject::disconnect(noted);
        if (!pressed)
            return; // the window went away under the pointer
        if (!done())
            fail(QStringLiteral("%1 in %2 did not make that window the active one, as a click does; the window with the "
                                "keyboard is %3")
                     .arg(act, titleOf(w), activeWindowName()),
                 at);
    }
    const QPointF local = w->mapFromGlobal(QPointF(global));
    QTest::lastMouseTimestamp += 1;
    const QPointer<QWindow> guard(w);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (held_ == Qt::NoButton)
            grab_ = w;
        held_ |= button;
        qt_handleMouseEvent(w, local, global, held_, button, QEvent::MouseButtonPress, modifiers,
                            QTest::lastMouseTimestamp);
        if (twice && guard) {
            held_ &= ~Qt::MouseButtons(button);
            qt_handleMouseEvent(w, local, global, held_, button, QEvent::MouseButtonRelease, modifiers,
                                ++QTest::lastMouseTimestamp);
            held_ |= button;
            if (guard)
                qt_handleMouseEvent(w, local, global, held_, button, QEvent::MouseButtonPress, modifiers,
                                    ++QTest::lastMouseTimestamp);
        }
        break;
    case QEvent::MouseButtonRelease:
        held_ &= ~Qt::MouseButtons(button);
        qt_handleMouseEvent(w, local, global, held_, button, QEvent::MouseButtonRelease, modifiers,
                            QTest::lastMouseTimestamp);
        // The next press is a click of its own, not the second of a double click.
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
        if (held_ == Qt::NoButton)
            grab_ = nullptr;
        break;
    default:
        qt_handleMouseEvent(w, local, global, held_, Qt::NoButton, QEvent::MouseMove, modifiers,
                            QTest::lastMouseTimestamp);
        break;
    }
    QCoreApplication::processEvents();
}

void JourneyDriver::clickWidget(QWidget *target, QPoint pixel, Qt::MouseButton button, Where at)
{
    if (!target || !target->isVisible())
        fail(QStringLiteral("the widget to click is not shown"), at);
    clickAt(target, pixel, button,
            QStringLiteral("the %1 on %2")
                .arg(button == Qt::RightButton ? QStringLiteral("right click") : QStringLiteral("click"), nameOf(target)),
            at);
}

void JourneyDriver::clickAt(QWidget *target, QPoint pixel, Qt::MouseButton button, const QString &what, Where at)
{
    if (!target || !target->isVisible())
        fail(QStringLiteral("the widget to click is not shown"), at);
    if (pixel == QPoint(-1, -1))
        pixel = clickPoint(target);
    const QPointer<QWidget> alive(target);
    lostClick_ = false;
    pointer(QEvent::MouseMove, target, pixel, Qt::NoButton, {}, at);
    if (!alive)
        fail(QStringLiteral("the widget of %1 went away as the pointer came to it (its window built it anew)").arg(what), at);
    pointer(QEvent::MouseButtonPress, alive.data(), pixel, button, {}, at, what);
    if (lostClick_)
        fail(QStringLiteral("%1 falls outside every window of the program (off the screen)").arg(what), at);
    // A press may close what it pressed on: the button is released where it was pressed.
    pointer(QEvent::MouseButtonRelease, alive.data(), pixel, button, {}, at);
    afterStep(at);
}

QWindow *JourneyDriver::keyboardWindow(QWidget *target, Where at)
{
    QWindow *want = target ? target->window()->windowHandle() : nullptr;
    const auto ready = [want] {
        // An open pop-up menu has the keys of the window it opened over.
        if (QApplication::activePopupWidget())
            return true;
        QWindow *f = QGuiApplication::focusWindow();
        return f && (!want || f == want);
    };
    if (!ready() && !QTest::qWaitFor(ready, kFailAfterMs)) {
        if (want)
            fail(QStringLiteral("the keys were to go to the window \"%1\", but the window with the keyboard is %2")
                     .arg(target->window()->windowTitle(), activeWindowName()),
                 at);
        fail(QStringLiteral("no window of the program has the keyboard"), at);
    }
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->windowHandle();
    return QGuiApplication::focusWindow();
}

QWidget *JourneyDriver::clickInto(QWidget *box, const QString &caption, Where at)
{
    const QPoint p = box->rect().center();
    const QPointer<QWidget> alive(box);
    const auto gone = [&](const char *when) {
        fail(QStringLiteral("the box \"%1\" went away %2 (its window built it anew); the keyboard is with %3")
                 .arg(caption, QLatin1String(when), activeWindowName()),
             at);
    };
    const QString what = QStringLiteral("the click into the box \"%1\"").arg(caption);
    lostClick_ = false;
    pointer(QEvent::MouseMove, box, p, Qt::NoButton, {}, at);
    if (!alive)
        gone("as the pointer came to it");
    pointer(QEvent::MouseButtonPress, box, p, Qt::LeftButton, {}, at, what);
    if (lostClick_)
        fail(QStringLiteral("a click into the box \"%1\" falls outside every window of the program (off the screen)")
                 .arg(caption),
             at);
    pointer(QEvent::MouseButtonRelease, alive.data(), p, Qt::LeftButton, {}, at);
    if (!alive)
        gone("while it was clicked into");
    // The click gives the box the keyboard: its window becomes the active one, and the box its
    // focused control.
    const auto hasIt = [&alive] {
        QWidget *f = QApplication::focusWidget();
        return !alive
               || (QGuiApplication::focusWindow() == alive->window()->windowHandle() && f
                   && (f == alive || alive->isAncestorOf(f) || f->isAncestorOf(alive) || f->focusProxy() == alive));
    };
    waitFor(QStringLiteral("a click into the box \"%1\" to give it the keyboard").arg(caption), hasIt,
            [] { return QStringLiteral("the keyboard is with %1").arg(activeWindowName()); }, at);
    if (!alive)
        gone("after it was clicked into");
    return box;
}

void JourneyDriver::clickMenuItem(QMenu *menu, QAction *action, Where at)
{
    const QPoint p = menu->actionGeometry(action).center();
    pointer(QEvent::MouseMove, menu, p, Qt::NoButton, {}, at);
    pointer(QEvent::MouseButtonPress, menu, p, Qt::LeftButton, {}, at,
            QStringLiteral("the click on the menu item \"%1\"").arg(plain(action->text())));
    pointer(QEvent::MouseButtonRelease, menu, p, Qt::LeftButton, {}, at);
}

void JourneyDriver::press(QWindow *window, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    const QPointer<QWindow> guard(window);
    QTest::sendKeyEvent(QTest::Press, window, Qt::Key(key), text, modifiers);
    // The release goes where the keyboard is then: a key that moved the focus (Esc puts it into
    // the command box) or opened a window is released there, as on a keyboard.
    QWindow *now = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->windowHandle()
                                                     : QGuiApplication::focusWindow();
    if (!now)
        now = guard.data();
    if (now)
        QTest::sendKeyEvent(QTest::Release, now, Qt::Key(key), text, modifiers);
}

void JourneyDriver::typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text) {
        const char ascii = c.unicode() < 128 ? char(c.unicode()) : 0;
        const int key = ascii ? int(QTest::asciiToKey(ascii)) : int(Qt::Key_unknown);
        QWindow *w = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->windowHandle()
                                                       : QGuiApplication::focusWindow();
        press(w ? w : window, key, {}, QString(c));
    }
}

QWidget *JourneyDriver::scope(QWidget *in)
{
    if (in)
        return in;
    return app_ ? static_cast<QWidget *>(&mainWindow()) : programWindow_.data();
}

QWidget *JourneyDriver::window(const QString &nameOrCaption, Where at)
{
    QStringList there;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->objectName() == nameOrCaption || plain(w->windowTitle()) == plain(nameOrCaption))
            return w;
        there << QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->windowTitle());
    }
    fail(QStringLiteral("no window \"%1\" is shown; shown: %2").arg(nameOrCaption, there.join(QStringLiteral(", "))), at);
}

bool JourneyDriver::isShown(const QString &nameOrCaption) const
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()
            && (w->objectName() == nameOrCaption || plain(w->windowTitle()) == plain(nameOrCaption)))
            return true;
    return false;
}

QWidget *JourneyDriver::find(QWidget *in, const QString &caption, Where at)
{
    QWidget *root = scope(in);
    const QList<QWidget *> shown = shownChildren(root);
    const QString want = plain(caption);
    // By object name first, then by what the widget shows, then by a tool button's tip.
    const std::function<bool(QWidget *)> tiers[] = {
        [&](QWidget *w) { return w->objectName() == caption; },
        [&](QWidget *w) { return !captionOf(w).isEmpty() && plain(captionOf(w)) == want; },
        [&](QWidget *w) { return qobject_cast<QToolButton *>(w) && plain(w->toolTip()) == want; },
    };
    for (const auto &matches : tiers) {
        QList<QWidget *> found;
        for (QWidget *w : shown)
            if (matches(w))
                found << w;
        if (found.size() == 1)
            return found.first();
        if (found.size() > 1) {
            // A button wins over the label that names it.
            QList<QWidget *> buttons;
            for (QWidget *w : found)
                if (qobject_cast<QAbstractButton *>(w))
                    buttons << w;
            if (buttons.size() == 1)
                return buttons.first();
            fail(QStringLiteral("%1 widgets of \"%2\" show \"%3\"").arg(found.size()).arg(root->windowTitle(), caption), at);
        }
    }
    QStringList there;
    for (QWidget *w : shown) {
        const QString c = captionOf(w);
        if (!c.isEmpty() && c.size() < 60)
            there << c;
        else if (isInput(w) && !w->objectName().isEmpty())
            there << w->objectName();
    }
    there.removeDuplicates();
    fail(QStringLiteral("\"%1\" is not in the window \"%2\"; it shows %3").arg(caption, root->windowTitle(), quoted(there)), at);
}

QWidget *JourneyDriver::input(QWidget *in, const QString &caption, Where at)
{
    QWidget *w = find(in, caption, at);
    if (isInput(w))
        return w;
    auto *label = qobject_cast<QLabel *>(w);
    if (!label)
        fail(QStringLiteral("\"%1\" is a %2, not a box").arg(caption, QString::fromLatin1(w->metaObject()->className())), at);
    if (label->buddy() && isInput(label->buddy()))
        return label->buddy();
    // The box beside the label: to its right on its line, else the nearest below it.
    QWidget *win = label->window();
    const QRect l(label->mapTo(win, QPoint(0, 0)), label->size());
    QWidget *best = nullptr;
    int bestDistance = 0;
    bool bestBeside = false;
    for (QWidget *c : shownChildren(win)) {
        if (!isInput(c))
            continue;
        const QRect r(c->mapTo(win, QPoint(0, 0)), c->size());
        const bool beside = r.top() <= l.center().y() && r.bottom() >= l.center().y() && r.left() >= l.center().x();
        const bool below = !beside && r.top() >= l.bottom() - 2 && r.left() < l.right() && r.right() > l.left();
        if (!beside && !below)
            continue;
        const int distance = beside ? r.left() - l.right() : r.top() - l.bottom();
        if (!best || (beside && !bestBeside) || (beside == bestBeside && distance < bestDistance)) {
            best = c;
            bestDistance = distance;
            bestBeside = beside;
        }
    }
    if (!best)
        fail(QStringLiteral("no box beside the label \"%1\"").arg(caption), at);
    return best;
}

void JourneyDriver::type(QWidget *in, const QString &caption, const QString &text, Qt::Key end, Where at)
{
    QWidget *box = input(in, caption, at);
    if (!box->isEnabled())
        fail(QStringLiteral("the box \"%1\" is disabled").arg(caption), at);
    QWidget *target = box;
    if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit())
        target = combo->lineEdit();
    const QPointer<QWidget> alive(box);
    clickInto(target, caption, at);
    QWindow *w = keyboardWindow(box, at);
    press(w, Qt::Key_A, Qt::ControlModifier);
    typeText(w, text);
    if (!alive)
        fail(QStringLiteral("the box \"%1\" went away while it was typed into (its window built it anew); the keyboard "
                            "is with %2")
                 .arg(caption, activeWindowName()),
             at);
    if (end != Qt::Key_unknown)
        press(keyboardWindow(box, at), end, {});
    afterStep(at);
}

void JourneyDriver::click(QWidget *in, const QString &caption, Where at)
{
    QWidget *w = find(in, caption, at);
    if (!w->isEnabled())
        fail(QStringLiteral("\"%1\" is disabled").arg(caption), at);
    // A window just shown is laid out and placed (by a window manager, after it maps it) a while later.
    const QPointer<QWidget> guard(w);
    if (w->visibleRegion().isEmpty())
        (void)QTest::qWaitFor([&guard] { return !guard || !guard->visibleRegion().isEmpty(); }, kFailAfterMs);
    if (!guard)
        fail(QStringLiteral("\"%1\" went away before it could be clicked").arg(caption), at);
    if (w->visibleRegion().isEmpty())
        fail(QStringLiteral("\"%1\" is out of sight (its window or panel cuts it off)").arg(caption), at);
    clickAt(w, clickPoint(w), Qt::LeftButton, QStringLiteral("the click on \"%1\"").arg(caption), at);
}

void JourneyDriver::clickTab(QWidget *in, const QString &caption, Where at)
{
    QStringList there;
    for (QWidget *w : shownChildren(scope(in))) {
        auto *bar = qobject_cast<QTabBar *>(w);
        if (!bar)
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            const QString shown = plain(bar->tabText(i)).isEmpty() ? bar->tabToolTip(i) : plain(bar->tabText(i));
            if (shown != plain(caption)) {
                there << shown;
                continue;
            }
            if (!bar->isTabEnabled(i))
                fail(QStringLiteral("the tab \"%1\" is disabled").arg(caption), at);
            clickAt(bar, bar->tabRect(i).center(), Qt::LeftButton, QStringLiteral("the click on the tab \"%1\"").arg(caption),
                    at);
            return;
        }
    }
    fail(QStringLiteral("no tab \"%1\"; the tabs are %2").arg(caption, quoted(there)), at);
}

void JourneyDriver::closeWindow(QWidget *window, Where at)
{
    if (!window->isVisible())
        fail(QStringLiteral("the window \"%1\" is not shown").arg(window->windowTitle()), at);
    // What the title bar's close box asks of the window.
    window->close();
    afterStep(at);
}

void JourneyDriver::choose(QWidget *in, const QString &caption, const QString &item, Where at)
{
    auto *combo = qobject_cast<QComboBox *>(input(in, caption, at));
    if (!combo)
        fail(QStringLiteral("\"%1\" is not a drop-down list").arg(caption), at);
    const int row = combo->findText(item);
    if (row < 0) {
        QStringList there;
        for (int i = 0; i < combo->count(); ++i)
            there << combo->itemText(i);
        fail(QStringLiteral("the list \"%1\" has no \"%2\"; it has %3").arg(caption, item, quoted(there)), at);
    }
    QAbstractItemView *list = combo->view();
    // An editable box opens its list by the arrow at its right end.
    const QPoint opener = combo->isEditable() ? QPoint(combo->width() - 6, combo->height() / 2) : clickPoint(combo);
    pointer(QEvent::MouseMove, combo, opener, Qt::NoButton, {}, at);
    pointer(QEvent::MouseButtonPress, combo, opener, Qt::LeftButton, {}, at,
            QStringLiteral("the click on the list \"%1\"").arg(caption));
    pointer(QEvent::MouseButtonRelease, combo, opener, Qt::LeftButton, {}, at);
    waitFor(QStringLiteral("the list of \"%1\" to open").arg(caption), [list] { return list->isVisible(); },
            [] { return QStringLiteral("the keyboard is with %1").arg(activeWindowName()); }, at);
    const QModelIndex index = list->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
    list->scrollTo(index); // as its scroll bar does
    settle();
    const QPoint p = list->visualRect(index).center();
    pointer(QEvent::MouseMove, list->viewport(), p, Qt::NoButton, {}, at);
    pointer(QEvent::MouseButtonPress, list->viewport(), p, Qt::LeftButton, {}, at,
            QStringLiteral("the click on \"%1\" in the list of \"%2\"").arg(item, caption));
    pointer(QEvent::MouseButtonRelease, list->viewport(), p, Qt::LeftButton, {}, at);
    waitFor(QStringLiteral("the list of \"%1\" to close").arg(caption), [list] { return !list->isVisible(); }, {}, at);
    afterStep(at);
}

QAbstractItemView *JourneyDriver::view(QWidget *in, const QString &name, Where at)
{
    QWidget *root = scope(in);
    if (!name.isEmpty()) {
        auto *v = qobject_cast<QAbstractItemView *>(find(in, name, at));
        if (!v)
            fail(QStringLiteral("\"%1\" is not a list").arg(name), at);
        return v;
    }
    QList<QAbstractItemView *> views;
    for (QWidget *w : shownChildren(root))
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && !qobject_cast<QComboBox *>(v->parentWidget()))
            views << v;
    if (views.size() == 1)
        return views.first();
    QStringList names;
    for (QAbstractItemView *v : views)
        names << v->objectName();
    fail(QStringLiteral("the window \"%1\" shows %2 lists (%3): name one").arg(root->windowTitle()).arg(views.size()).arg(quoted(names)),
         at);
}

namespace {

QModelIndex findText(const QAbstractItemModel *m, const QModelIndex &parent, const QString &text)
{
    for (int r = 0; r < m->rowCount(parent); ++r)
        for (int c = 0; c < m->columnCount(parent); ++c) {
            const QModelIndex i = m->index(r, c, parent);
            if (i.data(Qt::DisplayRole).toString() == text)
                return i;
        }
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        if (m->hasChildren(i))
            if (QModelIndex f = findText(m, i, text); f.isValid())
                return f;
    }
    return {};
}

void shownRows(const QAbstractItemView *v, const QModelIndex &parent, QStringList &out)
{
    const QAbstractItemModel *m = v->model();
    const auto *tree = qobject_cast<const QTreeView *>(v);
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        out << i.data(Qt::DisplayRole).toString();
        if (tree && tree->isExpanded(i))
            shownRows(v, i, out);
    }
}

} // namespace

void JourneyDriver::clickItemImpl(QWidget *in, const QString &text, const QString &viewName, bool twice, Where at)
{
    QAbstractItemView *v = nullptr;
    QModelIndex index;
    if (!viewName.isEmpty()) {
        v = view(in, viewName, at);
        index = findText(v->model(), v->rootIndex(), text);
    } else {
        for (QWidget *w : shownChildren(scope(in))) {
            auto *candidate = qobject_cast<QAbstractItemView *>(w);
            if (!candidate || !candidate->model())
                continue;
            const QModelIndex i = findText(candidate->model(), candidate->rootIndex(), text);
            if (!i.isValid())
                continue;
            if (v)
                fail(QStringLiteral("\"%1\" is in two lists (%2, %3): name one").arg(text, v->objectName(), candidate->objectName()), at);
            v = candidate;
            index = i;
        }
    }
    if (!v || !index.isValid()) {
        QStringList there;
        if (v)
            shownRows(v, v->rootIndex(), there);
        fail(QStringLiteral("no line \"%1\" in %2; it shows %3")
                 .arg(text, v ? QStringLiteral("the list \"%1\"").arg(v->objectName()) : QStringLiteral("any list"),
                      quoted(there.mid(0, 40))),
             at);
    }
    v->scrollTo(index); // as its scroll bar does
    settle();
    const QPoint p = v->visualRect(index).center();
    pointer(QEvent::MouseMove, v->viewport(), p, Qt::NoButton, {}, at);
    pointer(QEvent::MouseButtonPress, v->viewport(), p, Qt::LeftButton, {}, at,
            QStringLiteral("the %1 on the line \"%2\"").arg(twice ? QStringLiteral("double click") : QStringLiteral("click"), text),
            twice);
    pointer(QEvent::MouseButtonRelease, v->viewport(), p, Qt::LeftButton, {}, at);
    afterStep(at);
}

void JourneyDriver::clickItem(QWidget *in, const QString &text, const QString &viewName, Where at)
{
    clickItemImpl(in, text, viewName, false, at);
}

void JourneyDriver::doubleClickItem(QWidget *in, const QString &text, const QString &viewName, Where at)
{
    clickItemImpl(in, text, viewName, true, at);
}

void JourneyDriver::checkItem(QWidget *in, const QString &text, const QString &viewName, Where at)
{
    QAbstractItemView *v = view(in, viewName, at);
    const QModelIndex index = findText(v->model(), v->rootIndex(), text);
    if (!index.isValid() || !(index.flags() & Qt::ItemIsUserCheckable))
        fail(QStringLiteral("no line \"%1\" with a check box in the list \"%2\"").arg(text, v->objectName()), at);
    v->scrollTo(index);
    settle();
    const QVariant before = index.data(Qt::CheckStateRole);
    // Where the item's delegate puts the check box.
    QStyleOptionViewItem opt;
    opt.initFrom(v->viewport());
    opt.rect = v->visualRect(index);
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.text = text;
    const QRect box = v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, v);
    clickAt(v->viewport(), box.center(), Qt::LeftButton, QStringLiteral("the click on the check box of \"%1\"").arg(text),
            at);
    if (index.data(Qt::CheckStateRole) == before)
        fail(QStringLiteral("a click on the check box of \"%1\" did not change its mark").arg(text), at);
}

QStringList JourneyDriver::checkedItems(QWidget *in, const QString &viewName, Where at)
{
    QAbstractItemView *v = view(in, viewName, at);
    const QAbstractItemModel *m = v->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(v->rootIndex()); ++r) {
        const QModelIndex i = m->index(r, 0, v->rootIndex());
        if (i.data(Qt::CheckStateRole).toInt() == Qt::Checked)
            out << i.data(Qt::DisplayRole).toString();
    }
    return out;
}

void JourneyDriver::clickText(QWidget *in, const QString &box, const QString &text, Where at)
{
    QWidget *w = find(in, box, at);
    auto *edit = qobject_cast<QTextEdit *>(w);
    auto *plainEdit = qobject_cast<QPlainTextEdit *>(w);
    if (!edit && !plainEdit)
        fail(QStringLiteral("\"%1\" is not a text box").arg(box), at);
    QTextDocument *doc = edit ? edit->document() : plainEdit->document();
    const QTextCursor hit = doc->find(text);
    if (hit.isNull())
        fail(QStringLiteral("the text box \"%1\" does not show \"%2\"").arg(box, text), at);
    QTextCursor inside(doc);
    inside.setPosition(hit.selectionStart() + int(text.size()) / 2);
    QRect r;
    if (edit) {
        edit->setTextCursor(inside); // what the scroll bars do to bring it into view
        edit->ensureCursorVisible();
        r = edit->cursorRect(inside);
    } else {
        plainEdit->setTextCursor(inside);
        plainEdit->ensureCursorVisible();
        r = plainEdit->cursorRect(inside);
    }
    QWidget *viewport = edit ? edit->viewport() : plainEdit->viewport();
    clickAt(viewport, r.center(), Qt::LeftButton, QStringLiteral("the click on \"%1\" in the box \"%2\"").arg(text, box),
            at);
}

void JourneyDriver::moveWindow(QWidget *window, QPoint topLeft, Where at)
{
    if (!window || !window->isVisible())
        fail(QStringLiteral("the window to move is not shown"), at);
    if (topLeft == QPoint(-1, -1))
        topLeft = mainWindow().frameGeometry().topRight() + QPoint(8, 0);
    // A title bar is not always there to drag (a display without a window manager): the window
    // is moved as the window system moves it, and the keyboard stays where it is.
    window->move(topLeft);
    waitFor(QStringLiteral("the window \"%1\" to move").arg(window->windowTitle()),
            [&] { return window->pos() == topLeft; },
            [&] { return QStringLiteral("it is at (%1, %2)").arg(window->pos().x()).arg(window->pos().y()); }, at);
    leftAt(window); // where the journey puts it, even over the main window, it stays
    afterStep(at);
}

void JourneyDriver::maximiseWindow(QWidget *window, Where at)
{
    if (!window || !window->isVisible() || !window->windowHandle())
        fail(QStringLiteral("the window to maximise is not shown"), at);
    // The title bar's button asks the window manager. A display without one has no button: the
    // window is made as large as the screen, as the person would drag its edges.
    const QRect screen = window->screen()->availableGeometry();
    if (qEnvironmentVariableIsEmpty("JOURNEY_WINDOW_MANAGER"))
        window->setGeometry(screen);
    else
        window->windowHandle()->showMaximized();
    waitFor(QStringLiteral("the window \"%1\" maximised").arg(window->windowTitle()),
            [&] { return window->frameGeometry().width() >= screen.width() - 2; },
            [&] {
                const QRect g = window->frameGeometry();
                return QStringLiteral("it is %1 by %2 at (%3, %4)").arg(g.width()).arg(g.height()).arg(g.x()).arg(g.y());
            },
            at);
    afterStep(at);
}

QString JourneyDriver::coveredBy(QWidget *window)
{
    if (!window || !window->isVisible() || !window->windowHandle())
        return QStringLiteral("the window is not shown");
    // Its middle and the corners of its inside, a few pixels in from its edges.
    const QRect r = window->geometry().adjusted(6, 6, -6, -6);
    for (const QPoint p : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        QWindow *top = QGuiApplication::topLevelAt(p);
        if (top != window->windowHandle())
            return QStringLiteral("%1 at %2").arg(top ? titleOf(top) : QStringLiteral("no window of the program"),
                                                  pixelText(p));
    }
    return {};
}

void JourneyDriver::key(QWidget *target, int key, Qt::KeyboardModifiers modifiers, Where at)
{
    press(keyboardWindow(target, at), key, modifiers);
    afterStep(at);
}

void JourneyDriver::keys(QWidget *target, const QString &text, Where at)
{
    typeText(keyboardWindow(target, at), text);
    afterStep(at);
}

QString JourneyDriver::text(QWidget *in, const QString &caption, Where at)
{
    QWidget *w = find(in, caption, at);
    if (qobject_cast<QLabel *>(w) && w->objectName() != caption)
        w = input(in, caption, at); // the box the label names
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        return s->text();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return t->toPlainText();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return w->windowTitle();
}

bool JourneyDriver::checked(QWidget *in, const QString &caption, Where at)
{
    auto *b = qobject_cast<QAbstractButton *>(find(in, caption, at));
    if (!b)
        fail(QStringLiteral("\"%1\" is not a button").arg(caption), at);
    return b->isChecked();
}

bool JourneyDriver::enabled(QWidget *in, const QString &caption, Where at)
{
    QWidget *w = find(in, caption, at);
    if (qobject_cast<QLabel *>(w) && w->objectName() != caption)
        w = input(in, caption, at);
    return w->isEnabled();
}

QStringList JourneyDriver::items(QWidget *in, const QString &viewName, Where at)
{
    QAbstractItemView *v = view(in, viewName, at);
    QStringList out;
    shownRows(v, v->rootIndex(), out);
    return out;
}

namespace {

// The items of a view that it shows narrower than they need (cut, with an ellipsis), from
// `parent` down through the expanded nodes of a tree, every column of each row.
void cutRows(const QAbstractItemView *v, const QModelIndex &parent, QStringList &out)
{
    const QAbstractItemModel *m = v->model();
    const auto *tree = qobject_cast<const QTreeView *>(v);
    for (int r = 0; r < m->rowCount(parent); ++r) {
        for (int c = 0; c < m->columnCount(parent); ++c) {
            const QModelIndex i = m->index(r, c, parent);
            const QRect shown = v->visualRect(i);
            // A cell holding a box shows the box's text, from its start: whole when the box is
            // as wide as the text (its two pixels of margin each side aside).
            if (const auto *box = qobject_cast<const QLineEdit *>(v->indexWidget(i))) {
                const QMargins margins = box->textMargins();
                const int has = box->width() - 4 - margins.left() - margins.right();
                const int needs = box->fontMetrics().horizontalAdvance(box->text());
                if (!shown.isEmpty() && has < needs)
                    out << QStringLiteral("%1: the box %2 \"%3\" shown %4 pixels wide of the %5 it needs")
                               .arg(v->objectName(), box->objectName(), box->text())
                               .arg(has)
                               .arg(needs);
                continue;
            }
            const QString text = i.data(Qt::DisplayRole).toString();
            // A cell holding another control of its own shows that control, not its text.
            if (text.isEmpty() || shown.isEmpty() || v->indexWidget(i))
                continue;
            QStyleOptionViewItem opt;
            opt.initFrom(v);
            opt.font = v->font();
            opt.fontMetrics = v->fontMetrics();
            opt.decorationSize = v->iconSize().isValid() ? v->iconSize() : QSize(16, 16);
            const int needs = v->itemDelegateForIndex(i)->sizeHint(opt, i).width();
            if (shown.width() < needs)
                out << QStringLiteral("%1: \"%2\" shown %3 pixels wide of the %4 it needs")
                           .arg(v->objectName(), text)
                           .arg(shown.width())
                           .arg(needs);
        }
        const QModelIndex first = m->index(r, 0, parent);
        if (tree && tree->isExpanded(first))
            cutRows(v, first, out);
    }
}

} // namespace

QStringList JourneyDriver::cutItems(QWidget *in)
{
    QStringList out;
    for (QWidget *w : shownChildren(scope(in)))
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model())
            cutRows(v, v->rootIndex(), out);
    return out;
}

QStringList JourneyDriver::selectedItems(QWidget *in, const QString &viewName, Where at)
{
    QAbstractItemView *v = view(in, viewName, at);
    QModelIndexList cells = v->selectionModel() ? v->selectionModel()->selectedIndexes() : QModelIndexList();
    std::sort(cells.begin(), cells.end());
    QStringList out;
    QList<QPersistentModelIndex> rows;
    for (const QModelIndex &i : cells) {
        const QModelIndex first = i.siblingAtColumn(0);
        if (!rows.contains(first)) {
            rows << first;
            out << first.data(Qt::DisplayRole).toString();
        }
    }
    return out;
}

// ---- Menus ---------------------------------------------------------------------------------

void JourneyDriver::closeMenus()
{
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i) {
        QApplication::activePopupWidget()->close();
        QCoreApplication::processEvents();
    }
}

namespace {

QAction *menuItem(const QList<QAction *> &actions, const QString &caption, QStringList *there)
{
    for (QAction *a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (plain(a->text()) == plain(caption))
            return a;
        there->append(plain(a->text()));
    }
    return nullptr;
}

} // namespace

QMenu *JourneyDriver::openMenuPath(QWidget *window, const QStringList &path, int depth, Where at)
{
    closeMenus();
    QMenuBar *bar = window == &mainWindow() ? mainWindow().menuBar() : window->findChild<QMenuBar *>();
    if (!bar)
        fail(QStringLiteral("the window \"%1\" has no menu bar").arg(window->windowTitle()), at);
    QStringList there;
    QAction *top = path.isEmpty() ? nullptr : menuItem(bar->actions(), path.first(), &there);
    if (!top)
        fail(QStringLiteral("the menu bar has no \"%1\"; it has %2").arg(path.value(0), quoted(there)), at);
    if (!top->isEnabled())
        fail(QStringLiteral("the menu \"%1\" is disabled").arg(path.first()), at);
    if (!top->menu()) {
        if (depth > 0)
            fail(QStringLiteral("\"%1\" on the menu bar is an item, not a menu").arg(path.first()), at);
        return nullptr;
    }
    const QPoint opener = bar->actionGeometry(top).center();
    pointer(QEvent::MouseMove, bar, opener, Qt::NoButton, {}, at);
    pointer(QEvent::MouseButtonPress, bar, opener, Qt::LeftButton, {}, at,
            QStringLiteral("the click on the menu \"%1\"").arg(path.first()));
    pointer(QEvent::MouseButtonRelease, bar, opener, Qt::LeftButton, {}, at);
    QMenu *m = top->menu();
    if (!QTest::qWaitFor([m] { return m->isVisible(); }, kFailAfterMs))
        fail(QStringLiteral("the menu \"%1\" did not open; the pointer is over %2")
                 .arg(path.first(), describeWindow(QGuiApplication::topLevelAt(bar->mapToGlobal(opener)))),
             at);
    for (int i = 1; i < depth; ++i) {
        there.clear();
        QAction *a = menuItem(m->actions(), path[i], &there);
        if (!a)
            fail(QStringLiteral("the menu \"%1\" has no \"%2\"; it has %3").arg(path[i - 1], path[i], quoted(there)), at);
        if (!a->menu())
            fail(QStringLiteral("\"%1\" is an item, not a menu").arg(path[i]), at);
        if (!a->isEnabled())
            fail(QStringLiteral("the menu \"%1\" is disabled").arg(path[i]), at);
        // The pointer comes to rest on the item, and a click opens its menu (the pointer alone
        // would, after the style's delay).
        QMenu *sub = a->menu();
        const QPoint p = m->actionGeometry(a).center();
        pointer(QEvent::MouseMove, m, p, Qt::NoButton, {}, at);
        if (!sub->isVisible()) {
            pointer(QEvent::MouseButtonPress, m, p, Qt::LeftButton, {}, at,
                    QStringLiteral("the click on the menu \"%1\"").arg(path[i]));
            pointer(QEvent::MouseButtonRelease, m, p, Qt::LeftButton, {}, at);
        }
        if (!QTest::qWaitFor([sub] { return sub->isVisible(); }, kFailAfterMs))
            fail(QStringLiteral("the menu \"%1\" did not open").arg(path[i]), at);
        m = sub;
    }
    return m;
}

QMenu *JourneyDriver::openMenu(QWidget *window, const QStringList &path, int depth, Where at)
{
    try {
        return openMenuPath(window, path, depth, at);
    } catch (const JourneyStopped &) {
        closeMenus();
        throw;
    }
}

void JourneyDriver::menu(const QStringList &path, Where at)
{
    menu(&mainWindow(), path, at);
}

void JourneyDriver::menu(QWidget *window, const QStringList &path, Where at)
{
    if (path.size() == 1) {
        // An item of the menu bar itself.
        QStringList there;
        QMenuBar *bar = window == &mainWindow() ? mainWindow().menuBar() : window->findChild<QMenuBar *>();
        QAction *a = bar ? menuItem(bar->actions(), path.first(), &there) : nullptr;
        if (!a || a->menu())
            fail(QStringLiteral("the menu bar has no item \"%1\"; it has %2").arg(path.first(), quoted(there)), at);
        clickAt(bar, bar->actionGeometry(a).center(), Qt::LeftButton,
                QStringLiteral("the click on \"%1\" on the menu bar").arg(path.first()), at);
        return;
    }
    QMenu *m = openMenu(window, path, int(path.size()) - 1, at);
    QStringList there;
    QAction *a = menuItem(m->actions(), path.last(), &there);
    if (!a) {
        closeMenus();
        fail(QStringLiteral("the menu \"%1\" has no \"%2\"; it has %3").arg(path[path.size() - 2], path.last(), quoted(there)), at);
    }
    if (!a->isEnabled()) {
        closeMenus();
        fail(QStringLiteral("\"%1\" is disabled in the menu \"%2\"").arg(path.last(), path[path.size() - 2]), at);
    }
    clickMenuItem(m, a, at);
    closeMenus();
    afterStep(at);
}

QStringList JourneyDriver::menuItems(const QStringList &path, Where at)
{
    return menuItems(&mainWindow(), path, at);
}

QStringList JourneyDriver::menuItems(QWidget *window, const QStringList &path, Where at)
{
    QMenu *m = openMenu(window, path, int(path.size()), at);
    QStringList out;
    for (QAction *a : m ? m->actions() : QList<QAction *>())
        if (!a->isSeparator() && a->isVisible())
            out << plain(a->text());
    closeMenus();
    return out;
}

bool JourneyDriver::menuItemChecked(const QStringList &path, Where at)
{
    QMenu *m = openMenu(&mainWindow(), path, int(path.size()) - 1, at);
    QStringList there;
    QAction *a = m ? menuItem(m->actions(), path.last(), &there) : nullptr;
    const bool marked = a && a->isCheckable() && a->isChecked();
    closeMenus();
    if (!a)
        fail(QStringLiteral("the menu has no \"%1\"; it has %2").arg(path.last(), quoted(there)), at);
    return marked;
}

bool JourneyDriver::menuItemEnabled(const QStringList &path, Where at)
{
    QMenu *m = openMenu(&mainWindow(), path, int(path.size()) - 1, at);
    QStringList there;
    QAction *a = m ? menuItem(m->actions(), path.last(), &there) : nullptr;
    closeMenus();
    if (!a)
        fail(QStringLiteral("the menu has no \"%1\"; it has %2").arg(path.last(), quoted(there)), at);
    return a->isEnabled();
}

// ---- The die view --------------------------------------------------------------------------

QPoint JourneyDriver::padPixel(const QString &pad, PadEnd end, Where at)
{
    const ProgramState &s = state();
    QStringList names;
    for (const DiePad &p : s.Pads) {
        if (p.PadName != pad) {
            if (names.size() < 20)
                names << p.PadName;
            continue;
        }
        const float x = end == PadEnd::Die ? p.X : p.WBPX;
        const float y = end == PadEnd::Die ? p.Y : p.WBPY;
        const QPoint px = picturePixel(x, y);
        QWidget *v = mainWindow().dieView();
        if (!v || !v->rect().contains(px))
            fail(QStringLiteral("the pad \"%1\" lies outside the die view, at (%2, %3)").arg(pad).arg(px.x()).arg(px.y()), at);
        return px;
    }
    fail(QStringLiteral("no pad \"%1\"; there are %2 ...").arg(pad, quoted(names)), at);
}

QPoint JourneyDriver::picturePixel(float x, float y)
{
    const ProgramState &s = state();
    const int tpp = mainWindow().twipsPerPixel();
    return QPoint(int(std::lround((s.Zoom * x + s.DieView.PicLeft) / tpp)),
                  int(std::lround((s.Zoom * y + s.DieView.PicTop) / tpp)));
}

QPoint JourneyDriver::userPixel(double x, double y)
{
    const ProgramState &s = state();
    const CoordFrame f = CoordFrame::of(s);
    const int tpp = mainWindow().twipsPerPixel();
    return {int(std::lround((s.Zoom * PictureX(f, float(x)) + s.DieView.PicLeft) / tpp)),
            int(std::lround((s.Zoom * PictureY(f, float(y)) + s.DieView.PicTop) / tpp))};
}

void JourneyDriver::pressAt(QWidget *target, QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                            const QString &what, Where at)
{
    // The pointer comes to the place before it presses there (the tools pick on hover).
    pointer(QEvent::MouseMove, target, pixel, Qt::NoButton, modifiers, at);
    settle();
    pointer(QEvent::MouseButtonPress, target, pixel, button, modifiers, at, what);
    settle();
}

void JourneyDriver::mousePress(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Where at)
{
    pressAt(mainWindow().dieView(), pixel, button, modifiers,
            QStringLiteral("the press on the die view at %1").arg(pixelText(pixel)), at);
}

void JourneyDriver::mouseMove(QPoint pixel, Qt::KeyboardModifiers modifiers, Where at)
{
    pointer(QEvent::MouseMove, mainWindow().dieView(), pixel, Qt::NoButton, modifiers, at);
    settle();
}

void JourneyDriver::mouseRelease(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Where at)
{
    pointer(QEvent::MouseButtonRelease, mainWindow().dieView(), pixel, button, modifiers, at);
    settle();
}

void JourneyDriver::mouseClick(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Where at)
{
    pressAt(mainWindow().dieView(), pixel, button, modifiers,
            QStringLiteral("the click on the die view at %1").arg(pixelText(pixel)), at);
    mouseRelease(pixel, button, modifiers, at);
}

void JourneyDriver::drag(QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Where at)
{
    pressAt(mainWindow().dieView(), from, button, modifiers,
            QStringLiteral("the drag from the die view at %1").arg(pixelText(from)), at);
    for (int i = 1; i <= 5; ++i)
        mouseMove(from + (to - from) * i / 5, modifiers, at);
    mouseRelease(to, button, modifiers, at);
}

// ---- Another program, and the mouse on any widget --------------------------------------------

void JourneyDriver::attach(QWidget *programWindow)
{
    programWindow_ = programWindow;
}

void JourneyDriver::mousePress(QWidget *target, QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                               Where at)
{
    pointer(QEvent::MouseMove, target, pixel, Qt::NoButton, modifiers, at);
    pointer(QEvent::MouseButtonPress, target, pixel, button, modifiers, at,
            QStringLiteral("the press on %1 at %2").arg(nameOf(target), pixelText(pixel)));
    settle();
}

void JourneyDriver::mouseMove(QWidget *target, QPoint pixel, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers,
                              Where at)
{
    // The buttons held are the ones pressed and not yet released: the move carries those.
    (void)held;
    pointer(QEvent::MouseMove, target, pixel, Qt::NoButton, modifiers, at);
    settle();
}

void JourneyDriver::mouseRelease(QWidget *target, QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                 Where at)
{
    pointer(QEvent::MouseButtonRelease, target, pixel, button, modifiers, at);
    settle();
}

void JourneyDriver::drag(QWidget *target, QPoint from, QPoint to, Qt::MouseButton button,
                         Qt::KeyboardModifiers modifiers, int steps, Where at)
{
    pointer(QEvent::MouseMove, target, from, Qt::NoButton, modifiers, at);
    pointer(QEvent::MouseButtonPress, target, from, button, modifiers, at,
            QStringLiteral("the drag from %1 at %2").arg(nameOf(target), pixelText(from)));
    settle();
    for (int i = 1; i <= steps; ++i)
        mouseMove(target, from + (to - from) * i / steps, button, modifiers, at);
    mouseRelease(target, to, button, modifiers, at);
}

void JourneyDriver::wheel(QWidget *target, QPoint pixel, int delta, Qt::KeyboardModifiers modifiers, Where at)
{
    // The wheel turns under the pointer: the widget there has it.
    pointer(QEvent::MouseMove, target, pixel, Qt::NoButton, modifiers, at);
    const QPoint global = target->mapToGlobal(pixel);
    QWidget *under = QApplication::widgetAt(global);
    if (!under)
        return;
    if (held_ == Qt::NoButton && under->window() != target->window() && under->window()->windowType() != Qt::ToolTip)
        fail(QStringLiteral("the wheel on %1 in %2 turns over %3, which covers it (the pointer at %4 on the screen, %5 of "
                            "the widget)")
                 .arg(nameOf(target), titleOf(target->window()), titleOf(under->window()), pixelText(global),
                      pixelText(pixel)),
             at);
    QWheelEvent e(QPointF(under->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, delta), held_,
                  modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &e);
    settle();
}

QMenu *JourneyDriver::openPopupPath(QWidget *target, QPoint pixel, const QStringList &path, int depth, Where at)
{
    closeMenus();
    pointer(QEvent::MouseMove, target, pixel, Qt::NoButton, {}, at);
    pointer(QEvent::MouseButtonPress, target, pixel, Qt::RightButton, {}, at,
            QStringLiteral("the right click on %1 at %2").arg(nameOf(target), pixelText(pixel)));
    pointer(QEvent::MouseButtonRelease, target, pixel, Qt::RightButton, {}, at);
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }, kFailAfterMs))
        fail(QStringLiteral("a right click did not open a pop-up menu"), at);
    auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    for (int i = 0; i < depth; ++i) {
        QStringList there;
        QAction *a = menuItem(m->actions(), path[i], &there);
        if (!a) {
            closeMenus();
            fail(QStringLiteral("the pop-up menu has no \"%1\"; it has %2").arg(path[i], quoted(there)), at);
        }
        if (!a->menu() || !a->isEnabled()) {
            closeMenus();
            fail(QStringLiteral("\"%1\" on the pop-up menu is not a menu that opens").arg(path[i]), at);
        }
        QMenu *sub = a->menu();
        clickMenuItem(m, a, at);
        if (!QTest::qWaitFor([sub] { return sub->isVisible(); }, kFailAfterMs))
            fail(QStringLiteral("the menu \"%1\" did not open").arg(path[i]), at);
        m = sub;
    }
    return m;
}

void JourneyDriver::popupMenu(QWidget *target, QPoint pixel, const QStringList &path, Where at)
{
    if (path.isEmpty())
        fail(QStringLiteral("no pop-up menu item to click"), at);
    QMenu *m = openPopupPath(target, pixel, path, int(path.size()) - 1, at);
    QStringList there;
    QAction *a = menuItem(m->actions(), path.last(), &there);
    if (!a || !a->isEnabled()) {
        closeMenus();
        fail(a ? QStringLiteral("\"%1\" is disabled on the pop-up menu").arg(path.last())
               : QStringLiteral("the pop-up menu has no \"%1\"; it has %2").arg(path.last(), quoted(there)),
             at);
    }
    clickMenuItem(m, a, at);
    closeMenus();
    afterStep(at);
}

QStringList JourneyDriver::popupItems(QWidget *target, QPoint pixel, const QStringList &path, Where at)
{
    QMenu *m = openPopupPath(target, pixel, path, int(path.size()), at);
    QStringList out;
    for (QAction *a : m->actions())
        if (!a->isSeparator() && a->isVisible())
            out << plain(a->text());
    closeMenus();
    return out;
}

// ---- The command box -----------------------------------------------------------------------

QLineEdit *JourneyDriver::commandBox()
{
    return mainWindow().commandBox();
}

void JourneyDriver::command(const QString &line, Where at)
{
    QLineEdit *box = commandBox();
    if (!box || !box->isVisible())
        fail(QStringLiteral("the command box is not shown"), at);
    clickInto(box, QStringLiteral("the command box"), at);
    QWindow *w = keyboardWindow(box, at);
    press(w, Qt::Key_A, Qt::ControlModifier);
    typeText(w, line);
    press(keyboardWindow(box, at), Qt::Key_Return, {});
    afterStep(at);
}

QString JourneyDriver::historyText()
{
    return mainWindow().historyBox() ? mainWindow().historyBox()->text() : QString();
}

// ---- Evidence and the end ------------------------------------------------------------------

QImage JourneyDriver::screenshot(QWidget *w, const QString &name)
{
    settle();
    // Without a window: the whole screen, as the display stacks the windows on it (the viewer's
    // and the estimator's journeys start no main window).
    QScreen *screen = app_ ? mainWindow().screen() : QGuiApplication::primaryScreen();
    const QImage picture = w ? w->grab().toImage() : screen->grabWindow(0).toImage();
    keepPicture(picture, name);
    return picture;
}

// The share of pixels two pictures of one size differ in (1 for pictures of other sizes).
static double differingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differ = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            differ += p[col] != q[col];
    }
    return double(differ) / (double(x.width()) * x.height());
}

QImage JourneyDriver::screenshotOnScreen(QWidget *w, const QString &name)
{
    settle();
    QWidget *window = w->window();
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    QImage picture;
    if (frame != inside && window->screen()) {
        // The screen shows the window once the window system has drawn what it painted (a
        // menu just closed, a box just mapped): until then the frame holds what was there
        // before. A blinking caret may differ; a window not yet drawn differs nearly whole.
        const QImage own = window->grab().toImage();
        const auto shown = [&] {
            picture = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
            const QImage client = picture.copy(QRect(inside.topLeft() - frame.topLeft(), inside.size()))
                                      .scaled(own.size());
            return differingShare(client, own) < 0.01;
        };
        if (!shown() && !QTest::qWaitFor(shown, kFailAfterMs))
            picture = QImage();
    }
    if (picture.isNull())
        picture = window->grab().toImage();
    keepPicture(picture, name);
    return picture;
}

void JourneyDriver::keepPicture(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("JOURNEY_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        QString file = info ? QStringLiteral("%1.%2-%3").arg(QString::fromUtf8(info->test_suite_name()),
                                                              QString::fromUtf8(info->name()), name)
                            : name;
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
        picture.save(QDir(folder).filePath(file + QStringLiteral(".png")));
    }
}

QStringList JourneyDriver::runLog() const
{
    QFile f(runLogPath(app_->state));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = splitLinesAnyEol(f.readAll());
    if (!lines.isEmpty() && lines.first().startsWith(QLatin1String("*Date=")))
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// An exported file with what differs from run to run masked: the dates the project and KLD
// writers put in, and the "Created" line of a stitch file, a net list report and a pin list.
static QByteArray maskedExport(const QByteArray &bytes)
{
    QList<QByteArray> lines = maskRunDates(bytes).split('\n');
    for (QByteArray &line : lines)
        if (line.startsWith("* Created:") || line.startsWith("* Created - ") || line.startsWith("Created: "))
            line = line.endsWith('\r') ? QByteArray("* Created: (date)\r") : QByteArray("* Created: (date)");
    return lines.join('\n');
}

namespace {

// The files of a folder as a replay must leave them: each name and its bytes with what differs
// from run to run masked (dates, a blank die's time, the program folder's path), sorted. Files
// named in `skipped` (patterns) are left out.
QList<QPair<QString, QByteArray>> folderFiles(const QString &folder, const QString &programFolder,
                                              const QStringList &skipped = {})
{
    static const QRegularExpression dieTime(QStringLiteral("Die_\\d{6}_\\d{6}(?:_\\d+(?=\\.bmp))?"));
    QList<QPair<QString, QByteArray>> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (QDir::match(skipped, QFileInfo(path).fileName()))
            continue;
        QByteArray bytes = maskedExport(e2e::readBytes(path));
        bytes.replace(QFile::encodeName(programFolder), "%HOME%");
        out.append({QString(name).replace(dieTime, QStringLiteral("Die_######_######")), bytes});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Where two folders' files differ: the names only one has, and the first lines that differ.
QString folderDifferences(const QList<QPair<QString, QByteArray>> &journey,
                          const QList<QPair<QString, QByteArray>> &replay)
{
    QString out;
    QMap<QString, QList<QByteArray>> a, b;
    for (const auto &f : journey)
        a[f.first] << f.second;
    for (const auto &f : replay)
        b[f.first] << f.second;
    for (auto it = a.begin(); it != a.end(); ++it) {
        if (!b.contains(it.key()))
            out += QStringLiteral("  only the journey wrote %1\n").arg(it.key());
        else if (b.value(it.key()) != it.value())
            out += QStringLiteral("  %1 differs:\n").arg(it.key())
                + lineDifferences(it.value().join("\n--\n"), b.value(it.key()).join("\n--\n"));
    }
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key()))
            out += QStringLiteral("  only the replay wrote %1\n").arg(it.key());
    return out;
}

// The files of a program folder that a run does not leave alike: its run log, and its settings
// (the window places, and a helper program the person chose, which a replay's line sets and
// marks as named by a command). The copy of the helper paths for the registry is alike.
const QStringList kRunFiles{QStringLiteral("RunLog*.vud"), QStringLiteral("Tessaline.ini")};

} // namespace

void JourneyDriver::finishAndReplay(Where at)
{
    if (!app_)
        fail(QStringLiteral("the journey has not started"), at);
    closeMenus();
    afterStep(at);
    // The design as the journey left it is compared too.
    if (!state().Pads.empty() || !state().CurrentProjectFile.isEmpty()) {
        answerFile(work(QStringLiteral("journey-end.prj")), at);
        menu({QStringLiteral("File"), QStringLiteral("Save"), QStringLiteral("Save Project as")}, at);
    }
    const QString log = runLogPath(state());
    app_.reset();
    settle();
    finished_ = true;

    QTemporaryDir keep;
    const QString logCopy = keep.filePath(QStringLiteral("journey.vud"));
    if (!QFile::copy(log, logCopy))
        fail(QStringLiteral("the run log %1 cannot be read").arg(log), at);
    QMap<QString, QByteArray> journey = e2e::savedProjects(work());
    // A project names the files of the program folder it was made in (a pin list given on the
    // command line is loaded there).
    for (QByteArray &project : journey)
        project.replace(QFile::encodeName(home()), "%HOME%");
    const auto journeyWork = folderFiles(work(), home(), notReplayed_);
    const auto journeyHome = folderFiles(home(), home(), kRunFiles);
    QMap<QString, QByteArray> written;
    for (const QString &name : comparedFiles_) {
        if (!QFileInfo::exists(work(name)))
            ADD_FAILURE_AT(at.file_name(), int(at.line())) << "the journey did not write " << name.toStdString();
        written.insert(name, maskedExport(e2e::readBytes(work(name))));
    }

    // The replay starts from the sample as the journey found it.
    QDir w(work());
    for (const QFileInfo &f : w.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (f.isDir() && !f.isSymLink())
            QDir(f.filePath()).removeRecursively();
        else
            QFile::remove(f.filePath());
    }
    copySample(work(), nullptr);
    for (auto it = addedFiles_.cbegin(); it != addedFiles_.cend(); ++it) {
        QDir().mkpath(QFileInfo(work(it.key())).path());
        QFile f(work(it.key()));
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            fail(QStringLiteral("the file %1 could not be put back for the replay").arg(it.key()), at);
    }

    QTemporaryDir freshHome;
    e2e::makeHome(freshHome.path());
    writeFiles(freshHome.path(), homeFiles_, at, suitePrograms_);
    // The programs of the suite the journey gave lie beside the replay's program.
    QTemporaryDir installed;
    e2e::ScriptOptions options;
    if (!suitePrograms_.isEmpty()) {
        // A hard link (or a copy): a program finds its folder by its own path, which a symbolic
        // link's target would give.
        options.program = installed.filePath(QStringLiteral("tessaline"));
        if (::link(BIN_DIR "/tessaline", QFile::encodeName(options.program).constData()) != 0
            && !QFile::copy(QStringLiteral(BIN_DIR "/tessaline"), options.program))
            fail(QStringLiteral("the replay's program could not be put in %1").arg(installed.path()), at);
        writeFiles(installed.path(), suitePrograms_, at, suitePrograms_);
    }
    const e2e::ScriptRun again = e2e::runScript(freshHome.path(), logCopy, work(), options);
    QFile logFile(logCopy);
    const QString logText = logFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(logFile.readAll()) : QString();
    if (replayFailure_ && (again.status != 1 || !again.err.contains(*replayFailure_)))
        ADD_FAILURE_AT(at.file_name(), int(at.line()))
            << "The replay was to fail (status 1) saying \"" << replayFailure_->toStdString() << "\"; it ended with status "
            << again.status << ":\n" << again.err.toStdString() << "\nThe log:\n" << logText.toStdString();
    else if (!replayFailure_ && again.status != 0)
        ADD_FAILURE_AT(at.file_name(), int(at.line()))
            << "The run log did not replay (status " << again.status << "):\n"
            << again.err.toStdString() << "\nThe log:\n" << logText.toStdString();
    QMap<QString, QByteArray> replay = e2e::savedProjects(work());
    for (QByteArray &project : replay)
        project.replace(QFile::encodeName(freshHome.path()), "%HOME%");
    EXPECT_EQ(replay.keys().join(QStringLiteral(", ")).toStdString(), journey.keys().join(QStringLiteral(", ")).toStdString())
        << "the projects the replay saved, and the journey's, at " << where(at).toStdString();
    for (const QString &name : journey.keys())
        if (replay.value(name) != journey.value(name))
            ADD_FAILURE_AT(at.file_name(), int(at.line()))
                << "The replay saved " << name.toStdString() << " otherwise than the journey:\n"
                << lineDifferences(journey.value(name), replay.value(name)).toStdString() << "The log:\n"
                << logText.toStdString();
    const auto replayWork = folderFiles(work(), freshHome.path(), notReplayed_);
    const auto replayHome = folderFiles(freshHome.path(), freshHome.path(), kRunFiles);
    if (replayWork != journeyWork)
        ADD_FAILURE_AT(at.file_name(), int(at.line()))
            << "The replay left the work folder otherwise than the journey:\n"
            << folderDifferences(journeyWork, replayWork).toStdString() << "The log:\n" << logText.toStdString();
    if (replayHome != journeyHome)
        ADD_FAILURE_AT(at.file_name(), int(at.line()))
            << "The replay left its program folder otherwise than the journey left its own:\n"
            << folderDifferences(journeyHome, replayHome).toStdString() << "The log:\n" << logText.toStdString();
    for (const QString &name : comparedFiles_) {
        const QByteArray again = maskedExport(e2e::readBytes(work(name)));
        if (!QFileInfo::exists(work(name)))
            ADD_FAILURE_AT(at.file_name(), int(at.line())) << "The replay did not write " << name.toStdString();
        else if (again != written.value(name))
            ADD_FAILURE_AT(at.file_name(), int(at.line()))
                << "The replay wrote " << name.toStdString() << " otherwise than the journey:\n"
                << lineDiff(written.value(name), again).toStdString();
    }
}

void JourneyDriver::compareAfterReplay(const QStringList &workFiles)
{
    comparedFiles_ << workFiles;
}

void JourneyDriver::notReplayed(const QString &name)
{
    notReplayed_ << name;
}

void JourneyDriver::addHomeFile(const QString &name, const QByteArray &bytes)
{
    homeFiles_.insert(name, bytes);
}

void JourneyDriver::addSuiteProgram(const QString &name, const QByteArray &bytes)
{
    homeFiles_.insert(name, bytes);
    suitePrograms_.insert(name, bytes);
}

void JourneyDriver::addWorkFile(const QString &name, const QByteArray &bytes, Where at)
{
    QDir().mkpath(QFileInfo(work(name)).path());
    QFile f(work(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        fail(QStringLiteral("the file %1 could not be written").arg(work(name)), at);
    addedFiles_.insert(name, bytes);
}

} // namespace tess::test
