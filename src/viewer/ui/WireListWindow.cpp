/*
 * Shows the controller's wires as check boxes and reports ticks, group buttons, modifier keys and
 * activation back to it. The marks belong to the controller; the list is a copy, written by fill
 * as a whole and by showMarks after a group button. Both raise filling_, so their own changes are
 * not taken for the person's ticks. Rows and the controller's lines share one index.
 */
#include "viewer/ui/WireListWindow.h"

#include "viewer/WireListController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace vantrel {

namespace {
const int Px = 15; // twips per pixel
}

WireListWindow::WireListWindow(WireListController &list, QWidget *owner)
    : QDialog(owner), c_(list), pl_(new QListWidget(this))
{
    setObjectName(QStringLiteral("PinList"));
    setWindowTitle(QStringLiteral("Wire List"));
    pl_->setObjectName(QStringLiteral("PL"));
    setModal(false);
    setFixedSize(2865 / Px, 3375 / Px);
    pl_->setGeometry(60 / Px, 60 / Px, 1695 / Px, 3210 / Px);
    // Keys arrive at the list itself but mouse events at its viewport, so both are watched.
    pl_->installEventFilter(this);
    pl_->viewport()->installEventFilter(this);
    const char *captions[9] = {"Tier1", "Tier2", "Tier3", "Tier4", "Stitch", "Power", "Ground", "Signal", "Clear"};
    for (int i = 0; i < 9; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("Cmd%1").arg(i));
        // The buttons stand 24 pixels apart: the first at y 8, the ninth at 200, ending at 221
        // within the height of 225.
        b->setGeometry(1860 / Px, (120 + 360 * i) / Px, 975 / Px, 315 / Px);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // The modifiers are read afresh, as a key pressed while another window had the focus
            // never passed the filter.
            c_.setModifiers(QApplication::keyboardModifiers() & Qt::ShiftModifier,
                            QApplication::keyboardModifiers() & Qt::ControlModifier,
                            QApplication::keyboardModifiers() & Qt::AltModifier);
            c_.Cmd_Click(i);
            showMarks();
            if (pl_->count() > 0)
                pl_->setCurrentRow(0);
        });
        cmd_[size_t(i)] = b;
    }
    connect(pl_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!filling_)
            c_.mark(pl_->row(item), item->checkState() == Qt::Checked);
    });
}

void WireListWindow::fill()
{
    filling_ = true;
    pl_->clear();
    for (const auto &line : c_.PL) {
        // The constructor already adds the item to the list, so the flag and check changes below
        // would emit itemChanged without filling_.
        auto *item = new QListWidgetItem(line.text, pl_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(line.marked ? Qt::Checked : Qt::Unchecked);
    }
    for (int i = 0; i < 9; ++i)
        cmd_[size_t(i)]->setEnabled(c_.CmdEnabled[size_t(i)]);
    filling_ = false;
}

void WireListWindow::showMarks()
{
    filling_ = true;
    // Updates the rows in place, bounded by both sizes in case list and controller differ in
    // length.
    for (int k = 0; k < pl_->count() && size_t(k) < c_.PL.size(); ++k)
        pl_->item(k)->setCheckState(c_.PL[size_t(k)].marked ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
}

bool WireListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto m = static_cast<QKeyEvent *>(event)->modifiers();
        c_.setModifiers(m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier);
    } else if (watched == pl_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The check box changes with the click; the scene follows once it has.
        QMetaObject::invokeMethod(this, [this] { c_.mouseReleased(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void WireListWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event comes on losing activation too; only gaining it is reported.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        c_.activated();
}

void WireListWindow::hideEvent(QHideEvent *event)
{
    // Closing and Escape both end in a hide, so the controller hears of either here.
    QDialog::hideEvent(event);
    c_.closed();
}

} // namespace vantrel
