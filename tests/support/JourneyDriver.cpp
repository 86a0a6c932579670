#include "support/JourneyDriver.h"

#include "core/CommandLog.h"
#include "core/Coordinates.h"
#include "core/LineReader.h"
#include "e2e/ScriptRun.h"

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
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <exception>

namespace tess::test {

namespace {

// The longest a step waits for what it expects to happen (a menu opening, a dialog closing):
// on a loaded machine that takes a while; a step that sees it sooner goes on at once.
constexpr int kPatienceMs = 10000;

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

JourneyDriver::JourneyDriver()
{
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

void JourneyDriver::start(const QString &project, Where at)
{
    if (!homeDir_.isValid() || !workDir_.isValid())
        fail(QStringLiteral("no temporary folders"), at);
    sampleFiles_.clear();
    copySample(work(), &sampleFiles_);
    e2e::makeHome(home());
    TessalineApp::Options o;
    o.programFolder = home();
    o.interactive = true;
    app_ = std::make_unique<TessalineApp>(o);
    // A first start asks whether to look for the helper programs: not here, so every journey
    // starts alike.
    answerMessage(QStringLiteral("First time installation"), QStringLiteral("No"), at);
    onDialog(QStringLiteral("the splash window"), [](QWidget *splash) { QTest::keyClick(splash, Qt::Key_X); }, at);
    const int status = app_->start(project.isEmpty() ? QString() : work(project), true);
    if (status != -1)
        fail(QStringLiteral("the program ended at its start with status %1").arg(status), at);
    if (!QTest::qWaitForWindowExposed(&mainWindow()))
        fail(QStringLiteral("the main window did not come up"), at);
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

void JourneyDriver::afterStep(Where at)
{
    settle();
    // Within an answer the answers after it are for dialogs still to come.
    if (answering_ > 0)
        return;
    if (stopped_) {
        stopped_ = false;
        answers_.clear();
        throw JourneyStopped();
    }
    if (!answers_.empty())
        (void)QTest::qWaitFor([this] { return answers_.empty(); }, kPatienceMs);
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
        if (!dialog->isActiveWindow())
            activate(dialog);
        a.steps(dialog);
        if (guard && guard->isVisible())
            (void)QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, kPatienceMs);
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

void JourneyDriver::chooseFile(QWidget *dialog, const QString &path, Where at)
{
    auto *fd = qobject_cast<QFileDialog *>(dialog);
    if (!fd)
        fail(QStringLiteral("a file dialog was expected, but this opened: %1").arg(describeDialog(dialog)), at);
    QLineEdit *edit = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!edit)
        fail(QStringLiteral("the file dialog has no file name box"), at);
    auto *box = fd->findChild<QDialogButtonBox *>();
    QPushButton *accept = nullptr;
    for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
            accept = qobject_cast<QPushButton *>(b);
    const QPointer<QFileDialog> guard(fd);
    // The dialog reads its folder in the background; when that ends after the name was typed
    // (a busy machine), it empties the name box and its completer's list takes the click: the
    // person sees the name gone and types it again. A box the dialog opened over itself (the
    // question before overwriting) is answered as any other dialog.
    for (int attempt = 0; attempt < 3 && guard && guard->isVisible() && QApplication::activeModalWidget() == guard;
         ++attempt) {
        if (attempt > 0)
            closeMenus();
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, path);
        // The completer's list may be up; it goes as the person clicks elsewhere.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // The button comes on once the dialog has looked at the name; a name emptied meanwhile
        // is typed again.
        if (accept)
            (void)QTest::qWaitFor([accept] { return accept->isEnabled(); }, 1000);
        if (!accept || !accept->isEnabled()) {
            if (attempt < 2 && accept)
                continue;
            fail(QStringLiteral("the file dialog's Open/Save button cannot be clicked"), at);
        }
        QTest::mouseClick(accept, Qt::LeftButton, {}, accept->rect().center());
        // A name the dialog refused (it said so, and the name is still in the box) is left
        // for the journey to go on from.
        if (guard && guard->isVisible() && edit->text() == path)
            break;
        (void)QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 1000);
    }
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
        click(dlg, QStringLiteral("Cancel"), at);
    }, at);
}

void JourneyDriver::expectDialogsAnswered(Where at)
{
    afterStep(at);
}

// ---- Windows and widgets -------------------------------------------------------------------

void JourneyDriver::activate(QWidget *w)
{
    QWidget *win = w->window();
    // Not isActiveWindow(): a tool window counts as active while its owner is, yet it gets
    // no activation of its own, which some windows answer (captions, redraws).
    if (QApplication::activeWindow() == win)
        return;
    win->raise();
    win->activateWindow();
    if (!QTest::qWaitForWindowActive(win, 1000))
        QApplication::setActiveWindow(win); // a display without a window manager may not hand it over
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
    activate(box);
    QWidget *target = box;
    if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit())
        target = combo->lineEdit();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    if (!target->hasFocus())
        target->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(target, text);
    if (end != Qt::Key_unknown)
        QTest::keyClick(target, end);
    afterStep(at);
}

void JourneyDriver::click(QWidget *in, const QString &caption, Where at)
{
    QWidget *w = find(in, caption, at);
    if (!w->isEnabled())
        fail(QStringLiteral("\"%1\" is disabled").arg(caption), at);
    if (w->visibleRegion().isEmpty())
        fail(QStringLiteral("\"%1\" is out of sight (its window or panel cuts it off)").arg(caption), at);
    activate(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, clickPoint(w));
    afterStep(at);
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
            activate(bar);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            afterStep(at);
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
    activate(combo);
    combo->showPopup(); // what a click on it does
    QAbstractItemView *list = combo->view();
    (void)QTest::qWaitFor([list] { return list->isVisible(); }, kPatienceMs);
    const QModelIndex index = list->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
    list->scrollTo(index);
    const QPoint p = list->visualRect(index).center();
    QTest::mouseMove(list->viewport(), p);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    if (list->isVisible())
        combo->hidePopup();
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
    activate(v);
    v->scrollTo(index);
    settle();
    const QPoint p = v->visualRect(index).center();
    if (twice)
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
    else
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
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
    activate(v);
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
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, box.center());
    afterStep(at);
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
    activate(w);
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
    QTest::mouseClick(viewport, Qt::LeftButton, {}, r.center());
    afterStep(at);
}

void JourneyDriver::moveWindow(QWidget *window, QPoint topLeft, Where at)
{
    if (!window || !window->isVisible())
        fail(QStringLiteral("the window to move is not shown"), at);
    if (topLeft == QPoint(-1, -1))
        topLeft = mainWindow().frameGeometry().topRight() + QPoint(8, 0);
    activate(window); // as the press on its title bar does
    window->move(topLeft); // no window manager draws a title bar to drag on the test display
    (void)QTest::qWaitFor([&] { return window->pos() == topLeft; }, 1000);
    afterStep(at);
}

void JourneyDriver::key(QWidget *target, int key, Qt::KeyboardModifiers modifiers, Where at)
{
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow() ? QApplication::activeWindow() : scope(nullptr);
    activate(target);
    // A late focus report of the display may still have made another window the active one: the
    // key goes to the window the person types into.
    QWidget *win = target->window();
    if (QApplication::activeWindow() != win)
        QApplication::setActiveWindow(win);
    // A key goes where the focus is: to the target when it takes the focus (as a click into
    // it gives it), else to the focused widget of its window, from where it travels up.
    if (target->focusPolicy() != Qt::NoFocus && target->isEnabled() && !target->hasFocus())
        target->setFocus(Qt::MouseFocusReason);
    QWidget *receiver = QApplication::focusWidget();
    if (!receiver || receiver->window() != target->window() || !target->isAncestorOf(receiver) && receiver != target)
        receiver = target;
    // It goes up where the focus is then: a key that moves the focus (Esc puts it into the
    // command box) is released over the new control of that window, as on a keyboard.
    QTest::keyPress(receiver, Qt::Key(key), modifiers);
    QWidget *focus = QApplication::focusWidget();
    QWidget *up = focus && focus->window() == win ? focus : (win->focusWidget() ? win->focusWidget() : receiver);
    QTest::keyRelease(up, Qt::Key(key), modifiers);
    afterStep(at);
}

void JourneyDriver::keys(QWidget *target, const QString &text, Where at)
{
    if (!target)
        target = QApplication::focusWidget() ? QApplication::focusWidget() : scope(nullptr);
    activate(target);
    QTest::keyClicks(target, text);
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
    activate(window);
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
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu *m = top->menu();
    if (!QTest::qWaitFor([m] { return m->isVisible(); }, kPatienceMs))
        fail(QStringLiteral("the menu \"%1\" did not open").arg(path.first()), at);
    for (int i = 1; i < depth; ++i) {
        there.clear();
        QAction *a = menuItem(m->actions(), path[i], &there);
        if (!a)
            fail(QStringLiteral("the menu \"%1\" has no \"%2\"; it has %3").arg(path[i - 1], path[i], quoted(there)), at);
        if (!a->menu())
            fail(QStringLiteral("\"%1\" is an item, not a menu").arg(path[i]), at);
        if (!a->isEnabled())
            fail(QStringLiteral("the menu \"%1\" is disabled").arg(path[i]), at);
        // The pointer comes to rest on the item, and the arrow key opens its menu (the
        // pointer alone would, after the style's delay).
        QTest::mouseMove(m, m->actionGeometry(a).center());
        QMenu *sub = a->menu();
        if (!sub->isVisible()) {
            m->setActiveAction(a);
            QTest::keyClick(m, Qt::Key_Right);
        }
        if (!QTest::qWaitFor([sub] { return sub->isVisible(); }, kPatienceMs))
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
        activate(window);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
        afterStep(at);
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
    const QPoint p = m->actionGeometry(a).center();
    QTest::mouseMove(m, p);
    QTest::mouseClick(m, Qt::LeftButton, {}, p);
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
        const int tpp = mainWindow().twipsPerPixel();
        const QPoint px(int(std::lround((s.Zoom * x + s.DieView.PicLeft) / tpp)),
                        int(std::lround((s.Zoom * y + s.DieView.PicTop) / tpp)));
        QWidget *v = mainWindow().dieView();
        if (!v || !v->rect().contains(px))
            fail(QStringLiteral("the pad \"%1\" lies outside the die view, at (%2, %3)").arg(pad).arg(px.x()).arg(px.y()), at);
        return px;
    }
    fail(QStringLiteral("no pad \"%1\"; there are %2 ...").arg(pad, quoted(names)), at);
}

QPoint JourneyDriver::userPixel(double x, double y)
{
    const ProgramState &s = state();
    const CoordFrame f = CoordFrame::of(s);
    const int tpp = mainWindow().twipsPerPixel();
    return {int(std::lround((s.Zoom * PictureX(f, float(x)) + s.DieView.PicLeft) / tpp)),
            int(std::lround((s.Zoom * PictureY(f, float(y)) + s.DieView.PicTop) / tpp))};
}

void JourneyDriver::mousePress(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QWidget *v = mainWindow().dieView();
    activate(v);
    // The pointer comes to the place before it presses there (the tools pick on hover).
    mouseMove(pixel, modifiers);
    QTest::mousePress(v, button, modifiers, pixel);
    held_ |= button;
    settle();
}

void JourneyDriver::mouseMove(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    QWidget *v = mainWindow().dieView();
    // To the die view itself, as the platform delivers a move: QTest moves the pointer with no
    // key held, and with no button held it warps the display's pointer, which reaches the view
    // only once the display has carried out every window move before it.
    QMouseEvent move(QEvent::MouseMove, QPointF(pixel), QPointF(v->mapToGlobal(pixel)), Qt::NoButton, held_,
                     modifiers);
    QApplication::sendEvent(v, &move);
    settle();
}

void JourneyDriver::mouseRelease(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(mainWindow().dieView(), button, modifiers, pixel);
    held_ &= ~Qt::MouseButtons(button);
    settle();
}

void JourneyDriver::mouseClick(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    mousePress(pixel, button, modifiers);
    mouseRelease(pixel, button, modifiers);
}

void JourneyDriver::drag(QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    mousePress(from, button, modifiers);
    for (int i = 1; i <= 5; ++i)
        mouseMove(from + (to - from) * i / 5, modifiers);
    mouseRelease(to, button, modifiers);
}

// ---- Another program, and the mouse on any widget --------------------------------------------

void JourneyDriver::attach(QWidget *programWindow)
{
    programWindow_ = programWindow;
}

void JourneyDriver::mousePress(QWidget *target, QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    activate(target);
    QTest::mousePress(target, button, modifiers, pixel);
    settle();
}

void JourneyDriver::mouseMove(QWidget *target, QPoint pixel, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    // QTest's move carries no modifiers: the event as the platform would deliver it.
    QMouseEvent e(QEvent::MouseMove, QPointF(pixel), target->mapToGlobal(QPointF(pixel)), Qt::NoButton, held,
                  modifiers);
    QApplication::sendEvent(target, &e);
    settle();
}

void JourneyDriver::mouseRelease(QWidget *target, QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(target, button, modifiers, pixel);
    settle();
}

void JourneyDriver::drag(QWidget *target, QPoint from, QPoint to, Qt::MouseButton button,
                         Qt::KeyboardModifiers modifiers, int steps)
{
    mousePress(target, from, button, modifiers);
    for (int i = 1; i <= steps; ++i)
        mouseMove(target, from + (to - from) * i / steps, button, modifiers);
    mouseRelease(target, to, button, modifiers);
}

void JourneyDriver::wheel(QWidget *target, QPoint pixel, int delta, Qt::KeyboardModifiers modifiers)
{
    activate(target);
    QWheelEvent e(QPointF(pixel), target->mapToGlobal(QPointF(pixel)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
    settle();
}

QMenu *JourneyDriver::openPopupPath(QWidget *target, QPoint pixel, const QStringList &path, int depth, Where at)
{
    closeMenus();
    activate(target);
    QTest::mouseClick(target, Qt::RightButton, {}, pixel);
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }, kPatienceMs))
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
        QTest::mouseMove(m, m->actionGeometry(a).center());
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
        QMenu *sub = a->menu();
        if (!QTest::qWaitFor([sub] { return sub->isVisible(); }, kPatienceMs))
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
    const QPoint p = m->actionGeometry(a).center();
    QTest::mouseMove(m, p);
    QTest::mouseClick(m, Qt::LeftButton, {}, p);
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
    activate(box);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, line);
    QTest::keyClick(box, Qt::Key_Return);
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
    const QImage picture = w->grab().toImage();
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
    return picture;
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
    const QMap<QString, QByteArray> journey = e2e::savedProjects(work());

    // The replay starts from the sample as the journey found it.
    QDir w(work());
    for (const QFileInfo &f : w.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (f.isDir() && !f.isSymLink())
            QDir(f.filePath()).removeRecursively();
        else
            QFile::remove(f.filePath());
    }
    copySample(work(), nullptr);

    QTemporaryDir freshHome;
    e2e::makeHome(freshHome.path());
    const e2e::ScriptRun again = e2e::runScript(freshHome.path(), logCopy, work());
    QFile logFile(logCopy);
    const QString logText = logFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(logFile.readAll()) : QString();
    if (again.status != 0)
        ADD_FAILURE_AT(at.file_name(), int(at.line()))
            << "The run log did not replay (status " << again.status << "):\n"
            << again.err.toStdString() << "\nThe log:\n" << logText.toStdString();
    const QMap<QString, QByteArray> replay = e2e::savedProjects(work());
    EXPECT_EQ(replay.keys().join(QStringLiteral(", ")).toStdString(), journey.keys().join(QStringLiteral(", ")).toStdString())
        << "the projects the replay saved, and the journey's, at " << where(at).toStdString();
    for (const QString &name : journey.keys())
        if (replay.value(name) != journey.value(name))
            ADD_FAILURE_AT(at.file_name(), int(at.line()))
                << "The replay saved " << name.toStdString() << " otherwise than the journey:\n"
                << lineDifferences(journey.value(name), replay.value(name)).toStdString() << "The log:\n"
                << logText.toStdString();
}

} // namespace tess::test
