/*
 * Builds the fan-out tool window and keeps its controls and the controller's values in step. A
 * user action first writes its value into the controller and then calls the matching handler, so
 * the handler already finds the new value; refresh() carries values the other way. The controller
 * can ask for a refresh through a callback that the constructor installs and the destructor
 * clears. The slider and the over-run field also pass through an event filter, which turns focus
 * changes and releases into controller calls.
 */
#include "fanout/ui/FanOutWindow.h"

#include "fanout/FanOutController.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace tess {

namespace {

// The position is the option number shared by options_, FoOpt and the language captions, so moving
// a string here would label the wrong box.
const char *const kOptionCaptions[8] = {"Clear Fanout Before Executing", "Center Groups", "Center Using Wire Angle",
                                        "Left", "Right", "Top", "Bottom", "Accelerate"};
const char *const kScopeCaptions[2] = {"All", "Selected"};
const char *const kLabelCaptions[3] = {"Effort", "Max.", "Tier Over Run"};
const char *const kButtonCaptions[3] = {"Clear Fanout", "Ecxecute Fanout", "Cancel"};

// The language file's caption, or the window's own when the file has none.
QString captionOr(const QString &fromFile, const char *own)
{
    return fromFile.isEmpty() ? QString::fromLatin1(own) : fromFile;
}

} // namespace

FanOutWindow::FanOutWindow(FanOutController &controller, QWidget *parent, int twipsPerPixel)
    : ToolWindowFrame(controller, parent, twipsPerPixel), c_(controller)
{
    // A zero or negative value counts as 1, which keeps the divisions below valid. With 15 twips
    // per pixel the window is 4815 / 15 + 120 = 441 pixels wide and 4050 / 15 + 130 = 400 high.
    const int tpp = std::max(1, twipsPerPixel);
    setFixedSize(4815 / tpp + 120, 4050 / tpp + 130);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    for (int i = 0; i < 8; ++i) {
        options_[size_t(i)] = new QCheckBox(QString::fromLatin1(kOptionCaptions[i]), this);
        // clicked is not emitted by setChecked, so refresh() can set the boxes without running
        // these handlers. The refresh at the end shows whatever the handlers changed in the other
        // options.
        connect(options_[size_t(i)], &QCheckBox::clicked, this, [this, i](bool on) {
            c_.FoOpt[size_t(i)] = on;
            c_.HandleFanOutOptionClick(i);
            c_.FoOptMouseUp(i);
            refresh();
        });
    }
    scope_[0] = new QRadioButton(QString::fromLatin1(kScopeCaptions[0]), this);
    scope_[1] = new QRadioButton(QString::fromLatin1(kScopeCaptions[1]), this);
    for (int i = 0; i < 2; ++i)
        connect(scope_[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            c_.Opt = i;
            c_.OptMouseUp(i);
        });
    order_ = new QCheckBox(QStringLiteral("Keep Pin Order"), this);
    connect(order_, &QCheckBox::clicked, this, [this](bool on) {
        c_.Order = on;
        c_.OrderMouseUp();
    });
    edges_ = new QCheckBox(QStringLiteral("Keep Edges"), this);
    connect(edges_, &QCheckBox::clicked, this, [this](bool on) {
        c_.Edgs = on;
        c_.EdgsMouseUp();
    });
    effort_ = new QSlider(Qt::Horizontal, this);
    effort_->setObjectName(QStringLiteral("Effort"));
    effort_->setRange(0, 10);
    effort_->setPageStep(1);
    effort_->setTickPosition(QSlider::TicksBelow);
    effort_->setTickInterval(1);
    // Unlike clicked, valueChanged also fires when code sets the value, so syncing_ keeps
    // refresh() from writing back into the controller. A drag only stores the effort here; the
    // release is reported once, from eventFilter.
    connect(effort_, &QSlider::valueChanged, this, [this](int v) {
        if (!syncing_)
            c_.Effort = v;
    });
    effort_->installEventFilter(this);
    tor_ = new QLineEdit(this);
    tor_->setObjectName(QStringLiteral("TOR"));
    tor_->setAlignment(Qt::AlignRight);
    tor_->setMaximumWidth(50);
    tor_->installEventFilter(this);
    // textEdited reports typing only, not setText, so the copies made by refresh() and eventFilter
    // do not come back through here.
    connect(tor_, &QLineEdit::textEdited, this, [this](const QString &t) { c_.TOR = t; });
    // 13 is the code of the Return key. When the controller answers true, the focus moves to the
    // Accelerate box, and the field's loss of focus then runs TORLostFocus through the event
    // filter.
    connect(tor_, &QLineEdit::returnPressed, this, [this] {
        if (c_.TORKeyUp(13))
            options_[7]->setFocus();
    });
    for (int i = 0; i < 3; ++i) {
        buttons_[size_t(i)] = new QPushButton(QString::fromLatin1(kButtonCaptions[i]), this);
        // In a dialog, Return presses an auto-default button; switching this off keeps Return in
        // the over-run field from also starting a button's action.
        buttons_[size_t(i)]->setAutoDefault(false);
        connect(buttons_[size_t(i)], &QPushButton::clicked, this, [this, i] { press(i); });
    }
    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("FOTxt"));
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(8.25);
    log_->setFont(mono);

    auto *sides = new QGroupBox(this);
    auto *sidesGrid = new QGridLayout(sides);
    sidesGrid->addWidget(options_[3], 0, 0);
    sidesGrid->addWidget(options_[4], 0, 1);
    sidesGrid->addWidget(options_[5], 1, 0);
    sidesGrid->addWidget(options_[6], 1, 1);
    auto *pads = new QGroupBox(this);
    auto *padsBox = new QVBoxLayout(pads);
    // Adding the radio buttons to this layout makes the group box their parent. Radio buttons with
    // the same parent exclude each other, so no separate button group is needed.
    padsBox->addWidget(scope_[0]);
    padsBox->addWidget(scope_[1]);

    auto *left = new QVBoxLayout;
    left->addWidget(options_[0]);
    left->addWidget(options_[1]);
    left->addWidget(options_[2]);
    left->addWidget(sides);
    left->addWidget(options_[7]);
    auto *right = new QVBoxLayout;
    right->addWidget(pads);
    right->addWidget(order_);
    right->addWidget(edges_);
    right->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);

    auto *effortRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i)
        labels_[size_t(i)] = new QLabel(QString::fromLatin1(kLabelCaptions[i]), this);
    effortRow->addWidget(labels_[0]);
    effortRow->addWidget(effort_, 1);
    effortRow->addWidget(labels_[1]);
    auto *torRow = new QHBoxLayout;
    torRow->addWidget(labels_[2]);
    torRow->addWidget(tor_);
    torRow->addWidget(new QLabel(QStringLiteral("%"), this));
    torRow->addStretch();
    auto *buttonRow = new QHBoxLayout;
    for (QPushButton *b : buttons_)
        buttonRow->addWidget(b);

    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(effortRow);
    main->addLayout(torRow);
    main->addLayout(buttonRow);
    main->addWidget(log_, 1);
    // The guarded pointer turns null when the window is destroyed, so a late call does nothing.
    c_.refreshWindow = [w = QPointer<FanOutWindow>(this)] {
        if (w)
            w->refresh();
    };
    refresh();
}

FanOutWindow::~FanOutWindow()
{
    // The controller must still exist at this point, so it has to outlive the window.
    c_.refreshWindow = nullptr;
}

// An empty caption falls back to the built-in one, but tool tips are set as they come, so an empty
// tip removes the one shown before.
void FanOutWindow::applyTexts()
{
    const FanOutController::Texts &cap = c_.Captions, &tip = c_.ToolTips;
    setWindowTitle(cap.form.isEmpty() ? c_.title() : cap.form);
    for (int i = 0; i < 8; ++i) {
        options_[size_t(i)]->setText(captionOr(cap.foOpt[size_t(i)], kOptionCaptions[i]));
        options_[size_t(i)]->setToolTip(tip.foOpt[size_t(i)]);
    }
    for (int i = 0; i < 2; ++i) {
        scope_[size_t(i)]->setText(captionOr(cap.opt[size_t(i)], kScopeCaptions[i]));
        scope_[size_t(i)]->setToolTip(tip.opt[size_t(i)]);
    }
    order_->setText(captionOr(cap.order, "Keep Pin Order"));
    order_->setToolTip(tip.order);
    edges_->setText(captionOr(cap.edgs, "Keep Edges"));
    edges_->setToolTip(tip.edgs);
    for (int i = 0; i < 3; ++i) {
        labels_[size_t(i)]->setText(captionOr(cap.l[size_t(i)], kLabelCaptions[i]));
        labels_[size_t(i)]->setToolTip(tip.l[size_t(i)]);
        buttons_[size_t(i)]->setText(captionOr(cap.cmd[size_t(i)], kButtonCaptions[i]));
        buttons_[size_t(i)]->setToolTip(tip.cmd[size_t(i)]);
    }
    effort_->setToolTip(tip.effort);
    log_->setToolTip(tip.fotxt);
    tor_->setToolTip(tip.tor);
}

void FanOutWindow::refresh()
{
    // Must be set before the slider is touched and cleared on the way out; left on, it would make
    // the slider ignore the user.
    syncing_ = true;
    applyTexts();
    for (int i = 0; i < 8; ++i)
        options_[size_t(i)]->setChecked(c_.FoOpt[size_t(i)]);
    options_[2]->setEnabled(c_.centerAngleEnabled);
    // Any scope value other than 1 shows as "All". Checking one button unchecks the other.
    scope_[size_t(c_.Opt == 1 ? 1 : 0)]->setChecked(true);
    order_->setChecked(c_.Order);
    edges_->setChecked(c_.Edgs);
    effort_->setValue(c_.Effort);
    // The field is left alone while it has the focus, since setText would replace a half-typed
    // number and move the cursor.
    if (!tor_->hasFocus())
        tor_->setText(c_.TOR);
    QString text = c_.FOTxt();
    // The text box gives its lines back with a bare LF, so a text with CR-LF would never compare
    // equal below and would be set again on each refresh.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // An unchanged log is not set again, which keeps the user's scroll position and selection; a
    // changed one is scrolled to its end, where the newest lines stand.
    if (log_->toPlainText() != text) {
        log_->setPlainText(text);
        log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
    }
    syncing_ = false;
}

void FanOutWindow::press(int button)
{
    // Override cursors are stacked, so this call needs exactly one restore; a return added between
    // the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    c_.HandleFanOutButton(button);
    QApplication::restoreOverrideCursor();
    // Button 2 is Cancel, after which the controls are left as they are.
    if (button != 2)
        refresh();
}

bool FanOutWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tor_) {
        // The controller's focus handlers work on its TOR value, so the field's text is copied in
        // before the call and the result copied back after it. The copy back is needed here
        // because refresh() skips the field while it has the focus.
        if (event->type() == QEvent::FocusIn) {
            c_.TOR = tor_->text();
            c_.TORGotFocus();
            tor_->setText(c_.TOR);
        } else if (event->type() == QEvent::FocusOut) {
            c_.TOR = tor_->text();
            c_.TORLostFocus();
            tor_->setText(c_.TOR);
        }
    } else if (watched == effort_ && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)) {
        // A key that moves the slider logs as the mouse does, so a keyboard change replays;
        // Tab and the like do not.
        bool moves = event->type() == QEvent::MouseButtonRelease;
        if (!moves) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            moves = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down
                    || key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
        }
        if (moves) {
            // The value is taken from the slider again so that the controller holds the final
            // position when the release is reported.
            c_.Effort = effort_->value();
            c_.EffortMouseUp();
        }
    }
    // The events are only observed above; they go on to the frame's filter in each case, so the
    // controls still do their own focus and key handling unless the frame stops the event.
    return ToolWindowFrame::eventFilter(watched, event);
}

void FanOutWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc cancels the die view's tool; the window stays open.
        c_.KeyDown(27);
        // The key ends here and is not handed to the frame, so no Esc handling of the base class
        // runs.
        event->accept();
        return;
    }
    ToolWindowFrame::keyPressEvent(event);
}

void FanOutWindow::toolActivated()
{
    // The controller goes first, so that the refresh shows the values it has after activation.
    c_.Activate();
    refresh();
}

} // namespace tess
