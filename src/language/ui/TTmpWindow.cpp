/*
 * Presents the controller's list of document links as read-only text and turns menu, key and mouse
 * input into controller calls. refresh() copies text, captions, tool tip and selection from the
 * controller to the widgets, while takeSelection() carries caret and selection changes back. The
 * showing_ flag keeps the first direction from setting off the second. Positions are converted at
 * each crossing because the two texts count characters differently. The constructor hangs
 * callbacks on the controller and the destructor takes them off, so the controller must outlive
 * the window.
 */
#include "language/ui/TTmpWindow.h"

#include "language/TTmpController.h"
#include "language/URLController.h"
#include "language/ui/URLWindow.h"

#include "core/ui/LongLists.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <algorithm>
#include <functional>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tess {

TTmpWindow::TTmpWindow(TTmpController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller), tpp_(twipsPerPixel)
{
    if (controller.width <= 0 || controller.height <= 0)
        resize(560, 300);
    setSizeGripEnabled(true);
    setMouseTracking(true);

    bar_ = new QMenuBar(this);
    files_ = bar_->addMenu(QStringLiteral("Files"));
    files_->setObjectName(QStringLiteral("DoFiles"));
    // The object name is also the key under which refresh() finds the caption, so the action
    // starts with an empty text. The refresh after fn() shows whatever the command changed in the
    // controller.
    auto add = [this](QMenu *menu, const char *name, const char *shortcut, std::function<void()> fn) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        if (shortcut)
            a->setShortcut(QKeySequence(QLatin1String(shortcut)));
        connect(a, &QAction::triggered, this, [this, fn] {
            fn();
            refresh();
        });
        actions_.insert(QLatin1String(name), a);
    };
    add(files_, "DoView", "Ctrl+V", [this] { c_.OpenDocLink(); });
    sendTo_ = files_->addMenu(QString());
    sendTo_->setObjectName(QStringLiteral("DoOpenWith"));
    actions_.insert(QStringLiteral("DoOpenWith"), sendTo_->menuAction());
    for (const TTmpController::SendToItem &item : TTmpController::sendToItems()) {
        // Copied out of the item, because the action runs long after the loop variable is gone.
        const HelperRule rule = item.rule;
        add(sendTo_, item.name, nullptr, [this, rule] { c_.OpenDocLink(rule); });
    }
    // The controller gets its say just before the submenu opens; refresh() then copies captions
    // and enabled states into the entries.
    connect(sendTo_, &QMenu::aboutToShow, this, [this] {
        c_.DoOpenWith_Click();
        refresh();
    });
    files_->addSeparator();
    add(files_, "DoAdd", "Ctrl+U", [this] { c_.DoAdd_Click(); });
    add(files_, "DoAddFile", "Ctrl+F", [this] { c_.DoAddFile_Click(); });
    add(files_, "DoRemove", "Ctrl+R", [this] { c_.DoRemove_Click(); });
    add(files_, "DoEdit", "Ctrl+E", [this] { c_.DoEdit_Click(); });
    files_->addSeparator();
    add(files_, "DoExit", "Ctrl+X", [this] { c_.DoExit_Click(); });

    doc_ = new LongTextView(this);
    doc_->setObjectName(QStringLiteral("Doc"));
    doc_->setReadOnly(true);
    doc_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    doc_->setLineWrapMode(QPlainTextEdit::NoWrap);
    doc_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    doc_->setContextMenuPolicy(Qt::NoContextMenu);
    // A text edit receives its mouse events on the viewport, so that is where the filter must sit.
    doc_->viewport()->installEventFilter(this);
    // Keys move the caret and select as in any text box: what they select is the selection
    // (a bare caret selects nothing); only a mouse release selects a title.
    connect(doc_, &QPlainTextEdit::cursorPositionChanged, this, [this] { takeSelection(); });
    // A selection can change while the caret stays put, so the caret signal alone would miss some
    // changes.
    connect(doc_, &QPlainTextEdit::selectionChanged, this, [this] { takeSelection(); });

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bar_);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(doc_);

    // The link dialog opens modal over this window.
    if (URLController *d = c_.linkDialog) {
        // The dialog lives on the stack and exec() blocks, so it is already destroyed, with its
        // hook taken out of the controller, when runModal returns.
        d->runModal = [this](URLController &dialog) {
            URLWindow w(dialog, this, tpp_);
            w.exec();
        };
    }
    c_.textChanged = [this] { refresh(); };
    refresh();
}

TTmpWindow::~TTmpWindow()
{
    // Both callbacks capture this window and must not stay behind in a controller that lives on.
    c_.textChanged = nullptr;
    if (c_.linkDialog)
        c_.linkDialog->runModal = nullptr;
}

int TTmpWindow::textPosition(int widgetPos) const
{
    return doc_->textPosition(widgetPos);
}

int TTmpWindow::widgetPosition(int textPos) const
{
    return doc_->widgetPosition(textPos);
}

void TTmpWindow::takeSelection()
{
    // The change came from refresh() or showSelection(); taking it over would overwrite the
    // controller's selection with a passing state of the widget.
    if (showing_)
        return;
    const QTextCursor cursor = doc_->textCursor();
    const int from = textPosition(cursor.selectionStart());
    // The length is the difference of two converted positions, since a widget length leaves out
    // the CR of each line end. With "A", a line end and "B", the B stands at 2 in the widget and
    // at 3 in the controller's text.
    c_.selStart = from;
    c_.selLength = textPosition(cursor.selectionEnd()) - from;
}

void TTmpWindow::refresh()
{
    // Replacing the text moves the caret and fires the signals. Without the flag, selStart and
    // selLength would be lost before showSelection() reads them below.
    const QScopedValueRollback<bool> showing(showing_, true);
    setWindowTitle(c_.title());
    // The last line end opens no line of its own in the widget.
    doc_->setText(c_.docText, true);
    doc_->setToolTip(c_.docToolTip);
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        const auto m = c_.menu.find(it.key());
        if (m == c_.menu.end())
            continue;
        it.value()->setText(m->second.caption);
        // Only the submenu's entries follow the controller's enabled state; the other actions get
        // their caption and nothing else.
        if (sendTo_->actions().contains(it.value()))
            it.value()->setEnabled(m->second.enabled);
    }
    const auto files = c_.menu.find(QStringLiteral("DoFiles"));
    if (files != c_.menu.end())
        files_->setTitle(files->second.caption);
    showSelection();
}

void TTmpWindow::showSelection()
{
    const QScopedValueRollback<bool> showing(showing_, true);
    QTextCursor cursor = doc_->textCursor();
    // characterCount() includes the closing paragraph mark, so an empty document gives 0 here.
    // Clamping keeps a selection that outlived a shorter text inside the document.
    const int end = doc_->document()->characterCount() - 1;
    const int from = std::clamp(widgetPosition(c_.selStart), 0, end);
    const int to = std::clamp(widgetPosition(c_.selStart + c_.selLength), 0, end);
    // Anchor and caret are both compared, so a selection dragged backwards is set again with its
    // anchor at the front.
    if (cursor.anchor() == from && cursor.position() == to)
        return;
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    doc_->setTextCursor(cursor);
}

void TTmpWindow::selectTitleAt(int widgetPos)
{
    // The controller decides what a click selects; only the selection is copied back, the text is
    // not set again.
    c_.DocMouseUp(textPosition(widgetPos));
    showSelection();
}

bool TTmpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == doc_->viewport()) {
        // Only the mouse cases read it as a mouse event.
        auto mouse = [event] { return static_cast<QMouseEvent *>(event); };
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            QMouseEvent *me = mouse();
            // The second test rules out a right press made while another button is held down.
            if (me->button() == Qt::RightButton && me->buttons() == Qt::RightButton) {
                // The menu works on the title already selected; the press moves nothing.
                files_->exec(me->globalPosition().toPoint());
                refresh();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            // The selection begins where the press put the caret or where the drag started.
            const QTextCursor cursor = doc_->textCursor();
            // With the filter still installed, the resent event would come straight back here
            // without end. The widget has to finish its own release first, so that the title
            // selection set afterwards is the one that stays.
            doc_->viewport()->removeEventFilter(this);
            QCoreApplication::sendEvent(doc_->viewport(), event);
            doc_->viewport()->installEventFilter(this);
            selectTitleAt(cursor.selectionStart());
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // The place comes from the pointer, not the caret. Returning true keeps the widget
            // from selecting a single word.
            selectTitleAt(doc_->cursorForPosition(mouse()->position().toPoint()).position());
            c_.OpenDocLink();
            refresh();
            return true;
        default:
            break;
        }
    }
    return ToolWindowFrame::eventFilter(watched, event);
}

void TTmpWindow::toolActivated()
{
    c_.Activate();
    // Only the tool tip is copied; text and selection stay untouched when the window becomes
    // active.
    doc_->setToolTip(c_.docToolTip);
}

void TTmpWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc does not close this window; Exit and the close box do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ToolWindowFrame::keyPressEvent(event);
}

void TTmpWindow::mouseMoveEvent(QMouseEvent *event)
{
    ToolWindowFrame::mouseMoveEvent(event);
    c_.MouseMoved();
}

void TTmpWindow::showEvent(QShowEvent *event)
{
    ToolWindowFrame::showEvent(event);
    // The first layout comes before the window is visible; showing it is a layout too.
    c_.LaidOut();
}

void TTmpWindow::resizeEvent(QResizeEvent *event)
{
    ToolWindowFrame::resizeEvent(event);
    // Sizes set before the window is visible are not reported; showEvent() makes one call for
    // them.
    if (isVisible())
        c_.LaidOut();
}

} // namespace tess
