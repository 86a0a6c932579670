// The refresh: every control brought into line with the controller after a change.

#include "mainwin/ui/MainWindow.h"

#include "core/ProgramState.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

namespace tess {

namespace {

// The user is typing in a box while it has the focus and holds an edit not yet entered.
bool beingTyped(const QLineEdit *box)
{
    // Qt sets the modified flag on the user's edits and clears it in setText, so text put in by
    // the program never counts as typing, even with the focus in the box.
    return box->hasFocus() && !box->isReadOnly() && box->isModified();
}

} // namespace

void MainWindow::showText(QLineEdit *box, const QString &text)
{
    // Setting equal text again would still move the cursor to the end and clear the modified flag,
    // so a box already right is left alone.
    if (box->text() == text)
        return;
    if (!beingTyped(box)) {
        box->setText(text);
        return;
    }
    // Left as typed; the box catches up once the typing ends, with Enter or the focus leaving.
    if (!box->property("catchesUp").toBool()) {
        // The property marks the box as connected: ten refreshes during one edit still leave a
        // single connection, which then serves later edits too.
        box->setProperty("catchesUp", true);
        catchUps_ << connect(box, &QLineEdit::editingFinished, this, [this, box] {
            // On Enter the box still has the focus, so with the flag left set beingTyped() would
            // stay true and the sync below would skip the box again.
            box->setModified(false);
            sync();
        });
    }
}

void MainWindow::modelChanged()
{
    // While a script replays, the window catches up when events are let through, so replay
    // is not bound by refreshing menus and toolbars after every line.
    if (controller_.state().ScriptRunning) {
        // However many changes come before the event loop runs, one queued sync covers them, since
        // it reads the controller's state at that time.
        if (!syncQueued_) {
            syncQueued_ = true;
            QMetaObject::invokeMethod(this, [this] {
                // Cleared before the sync, so that a change arriving during it can queue another.
                syncQueued_ = false;
                sync();
            }, Qt::QueuedConnection);
        }
        return;
    }
    sync();
}

void MainWindow::sync()
{
    // The setters below emit the widgets' signals, whose handlers test syncing_ so as not to send
    // the controller's own values back to it as user choices. A sync asked for meanwhile returns
    // here.
    if (syncing_)
        return;
    syncing_ = true;
    setWindowTitle(controller_.caption);
    syncMenus();
    syncToolbars();
    for (int i = 0; i < 2; ++i)
        sst1_->setTabText(i, controller_.sst1Caption[size_t(i)]);
    if (sst1_->currentIndex() != controller_.sst1())
        sst1_->setCurrentIndex(controller_.sst1());
    if (sst0_->currentIndex() != controller_.sst0())
        sst0_->setCurrentIndex(controller_.sst0());
    for (int i = 0; i < 2; ++i)
        sst0_->setTabText(i, controller_.sst0Caption[size_t(i)]);
    sst0_->setEnabled(controller_.sst0Enabled);
    sst0_->setTabEnabled(1, controller_.wireBondTabEnabled);
    for (int i = 0; i < 5; ++i) {
        nlOpt_[size_t(i)]->setText(controller_.nlOptCaption[size_t(i)]);
        nlOpt_[size_t(i)]->setToolTip(controller_.nlOptToolTip[size_t(i)]);
        // Radio buttons under one parent exclude each other, and Qt ignores unchecking the checked
        // one. With View going from 1 to 3, the false for button 1 does nothing; the true for
        // button 3 then unchecks it.
        nlOpt_[size_t(i)]->setChecked(controller_.state().NetListTab.View == i);
    }
    nlOpt_[4]->setEnabled(controller_.state().NetListTab.TargetEnabled);
    for (int i = 0; i < 2; ++i) {
        static_cast<QGroupBox *>(frames_[size_t(i)])->setTitle(controller_.frameCaption[size_t(i)]);
        frames_[size_t(i)]->setEnabled(controller_.frameEnabled[size_t(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        quickPick_[size_t(i)]->setText(controller_.quickPick[size_t(i)]);
        quickPick_[size_t(i)]->setVisible(!controller_.quickPick[size_t(i)].isEmpty());
    }
    showText(tlog_, controller_.tlogText);
    tlog_->setToolTip(controller_.tlogToolTip);
    tcmd_->setToolTip(controller_.tcmdToolTip);
    // The range goes first because setValue clamps to it: with the maximum rising from 10 to 50
    // and a value of 40, the other order would stop at 10.
    vsb_->setRange(0, controller_.vsbMax);
    vsb_->setValue(controller_.vsbValue);
    const auto &tab = controller_.state().NetListTab;
    QStringList items;
    for (int i = 0; i < parts_->count(); ++i)
        items << parts_->itemText(i);
    // The list is rebuilt only when it differs, since clearing it drops the current choice; the
    // text comparison after it then restores the choice from PartsText.
    if (items != tab.PartsList) {
        parts_->clear();
        parts_->addItems(tab.PartsList);
    }
    if (parts_->currentText() != tab.PartsText)
        parts_->setCurrentText(tab.PartsText);
    for (int i = 0; i < 2; ++i) {
        rotBton_[size_t(i)]->setText(controller_.rotBtonCaption[size_t(i)]);
        rotBton_[size_t(i)]->setToolTip(controller_.rotBtonToolTip[size_t(i)]);
    }
    rotVal_->setToolTip(controller_.rotValToolTip);
    if (rot_->value() != controller_.rotValue)
        rot_->setValue(controller_.rotValue);
    showText(rotVal_, controller_.rotValText);
    for (QWidget *r : {static_cast<QWidget *>(rot_), static_cast<QWidget *>(rotBton_[0]),
                       static_cast<QWidget *>(rotBton_[1]), static_cast<QWidget *>(rotVal_)}) {
        r->setVisible(controller_.rotationShown);
        // The die view is a sibling under dieHost_, and one hosted after these controls were made
        // would otherwise lie over them.
        r->raise();
    }
    placeRotationControls();
    nl_->setText(controller_.state().NetListTab.Text);
    syncing_ = false;
}

void MainWindow::syncMenus()
{
    const MenuModel &m = controller_.menus;
    for (const MenuItem &it : m.items()) {
        QAction *a = actions_.value(it.name);
        if (!a)
            continue;
        if (!it.separator && a->text() != it.caption)
            a->setText(it.caption);
        a->setEnabled(it.enabled);
        // For the names in popupNames() the model's visible flag is not applied; their actions
        // keep the visibility they have.
        if (!MenuModel::popupNames().contains(it.name))
            a->setVisible(it.visible);
        if (it.separator || it.isMenu)
            continue;
        // Only the options and Flip Die show their mark; on other items a mark only chooses the
        // picture state, and both picture states look alike here.
        const bool checkable = a->property("markItem").toBool();
        a->setCheckable(checkable);
        if (checkable)
            a->setChecked(it.checked);
        // Pictures are set only when their number changes: setting one re-lays the menu out.
        const int pic = a->property("optionItem").toBool() ? 0 : it.picture;
        // A property never set reads as 0, the same as "no picture", so isValid() is what makes
        // the first pass record the number and set the icon.
        if (a->property("picture").toInt() != pic || !a->property("picture").isValid()) {
            a->setProperty("picture", pic);
            a->setIcon(pic > 0 ? picture(pic) : QIcon());
        }
    }
}

void MainWindow::syncToolbars()
{
    for (Toolbar *model : controller_.bars.all()) {
        QWidget *w = toolbarWidgets_.value(model->name);
        if (!w)
            continue;
        w->setVisible(model->visible);
        w->setEnabled(model->enabled);
        const auto buttons = buttons_.value(model->name);
        const auto acts = buttonActions_.value(model->name);
        // The model counts its buttons from 1 and the lists from 0, so button 1 is buttons[0]; the
        // loop stops at the shorter of the two.
        for (int n = 1; n <= model->count() && n <= buttons.size(); ++n) {
            QToolButton *b = buttons[n - 1];
            if (!b)
                continue;
            const ToolButton &mb = model->button(n);
            const bool visible = mb.visible && mb.style != ButtonStyle::Separator;
            // A widget placed in a QToolBar is shown and hidden through its action, as the bar's
            // layout overrides the widget's own visibility; buttons without an action are set
            // directly.
            if (acts[n - 1])
                acts[n - 1]->setVisible(visible);
            else
                b->setVisible(visible);
            b->setEnabled(mb.enabled);
            const bool checkable = mb.style == ButtonStyle::Check || mb.style == ButtonStyle::ButtonGroup;
            // Checkable comes before the value, because Qt ignores setChecked on a button that is
            // not checkable.
            b->setCheckable(checkable);
            if (checkable)
                b->setChecked(mb.value);
            // The NavTB buttons keep the pictures they already have, whatever image number the
            // model holds.
            if (model->name != QLatin1String("NavTB")
                && (b->property("picture").toInt() != mb.image || !b->property("picture").isValid())) {
                b->setProperty("picture", mb.image);
                b->setIcon(picture(mb.image));
            }
            if (b->toolTip() != mb.toolTip)
                b->setToolTip(mb.toolTip);
        }
    }
}

} // namespace tess
