#include "mainwin/ui/MainWindow.h"

#include "mainwin/ui/MainWindowPictures.h"

#include "core/KeptScales.h"
#include "core/ProcessStarter.h"
#include "core/ProgramState.h"
#include "core/ui/ScreenPlace.h"
#include "dieview/ui/DieViewWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QPointer>

#include <functional>

namespace tess {

namespace {

// Asks again for the main window's activation once a tool window shown with it is up: that
// window's own request for the keyboard goes to the display only as it is mapped.
class TakeKeysBack : public QObject {
public:
    TakeKeysBack(QWindow *tool, std::function<void()> again) : QObject(tool), again_(std::move(again))
    {
        tool->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *tool = static_cast<QWindow *>(watched);
        const bool up = event->type() == QEvent::Expose && tool->isExposed();
        if (up || event->type() == QEvent::Hide) {
            tool->removeEventFilter(this);
            if (up)
                again_();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> again_;
};

} // namespace

MainWindow::MainWindow(MainController &controller, QWidget *parent)
    : QMainWindow(parent), controller_(controller), iconProvider_(drawn::plainPicture), navIconProvider_(drawn::navPicture)
{
    setObjectName(QStringLiteral("Main"));
    setWindowIcon(drawn::plainPicture(111));
    controller_.setView(this);

    buildMenus();

    QToolBar *tb = buildToolbar(QStringLiteral("TB"), Qt::Horizontal);
    addToolBar(Qt::TopToolBarArea, tb);

    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(8, 6, 8, 2);
    v->setSpacing(3);
    sst1_ = new QTabWidget(central);
    sst1_->setObjectName(QStringLiteral("SST1"));
    sst1_->setTabPosition(QTabWidget::South);
    sst1_->addTab(buildNetListPage(), controller_.sst1Caption[0]);
    sst1_->addTab(buildDiePage(), controller_.sst1Caption[1]);
    sst1_->setCurrentIndex(controller_.sst1());
    connect(sst1_, &QTabWidget::currentChanged, this, [this](int i) {
        if (!syncing_)
            controller_.SetSST1(i, true);
    });
    sst1_->setMouseTracking(true);
    sst1_->tabBar()->setMouseTracking(true);
    v->addWidget(sst1_, 1);

    auto *logRow = new QHBoxLayout;
    logRow->setSpacing(0);
    tlog_ = new QLineEdit(central);
    tlog_->setObjectName(QStringLiteral("Tlog"));
    tlog_->setReadOnly(true);
    vsb_ = new QScrollBar(Qt::Vertical, central);
    vsb_->setObjectName(QStringLiteral("VSB"));
    vsb_->setFixedHeight(tlog_->sizeHint().height());
    vsb_->setRange(0, 0);
    connect(vsb_, &QScrollBar::valueChanged, this, [this](int value) {
        if (syncing_)
            return;
        const auto &h = controller_.state().CommandHistory;
        if (value >= 0 && value < int(h.size()))
            tlog_->setText(QString::number(value) + QStringLiteral(": ") + h[size_t(value)].Command);
    });
    logRow->addWidget(tlog_, 1);
    logRow->addWidget(vsb_);
    v->addLayout(logRow);
    tcmd_ = new QLineEdit(central);
    tcmd_->setObjectName(QStringLiteral("Tcmd"));
    tcmd_->setPlaceholderText(tr("Command"));
    connect(tcmd_, &QLineEdit::returnPressed, this, [this] {
        if (controller_.actions.executeCommand)
            controller_.actions.executeCommand(tcmd_->text());
        else
            beep();
    });
    v->addWidget(tcmd_);
    setCentralWidget(central);

    statusX_ = new QLabel(QStringLiteral("X="), this);
    statusY_ = new QLabel(QStringLiteral("Y="), this);
    statusX_->setMinimumWidth(140);
    statusY_->setMinimumWidth(140);
    statusBar()->setObjectName(QStringLiteral("Status"));
    statusBar()->addWidget(statusX_);
    statusBar()->addWidget(statusY_);

    // The window sees every key before its controls, and the clicks on its tab strips,
    // net list and quick-pick labels. One filter for all: a second one on a control would
    // handle its events twice.
    qApp->installEventFilter(this);
    setMinimumSize(6000 / twipsPerPixel(), 7500 / twipsPerPixel());
    resize(10095 / twipsPerPixel(), 8475 / twipsPerPixel());
    sync();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // A box losing the focus as the window goes must not refresh a window half destroyed.
    for (const QMetaObject::Connection &c : std::as_const(catchUps_))
        disconnect(c);
    controller_.setView(nullptr);
    deleteToolWindows();
}

int MainWindow::twipsPerPixel() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const qreal dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return std::max(1, int(std::lround(1440.0 / (dpi > 0 ? dpi : 96.0))));
}

void MainWindow::setIconProvider(std::function<QIcon(int)> provider)
{
    iconProvider_ = provider ? std::move(provider) : std::function<QIcon(int)>(drawn::plainPicture);
    iconCache_.clear();
    for (QAction *a : std::as_const(actions_))
        a->setProperty("picture", QVariant());
    for (const auto &list : std::as_const(buttons_))
        for (QToolButton *b : list)
            if (b)
                b->setProperty("picture", QVariant());
    sst0_->setTabIcon(0, picture(10));
    sst0_->setTabIcon(1, picture(22));
    sync();
}

void MainWindow::setNavIconProvider(std::function<QIcon(int)> provider)
{
    navIconProvider_ = provider ? std::move(provider) : std::function<QIcon(int)>(drawn::navPicture);
    const auto buttons = buttons_.value(QStringLiteral("NavTB"));
    for (int n = 1; n <= buttons.size(); ++n)
        buttons[n - 1]->setIcon(navIconProvider_(controller_.bars.NavTB.button(n).image));
}

void MainWindow::setCommandBox(QLineEdit *box)
{
    if (!box || box == tcmd_)
        return;
    auto *layout = centralWidget()->layout();
    // The layout hands the old box's item back: it is ours to delete.
    delete layout->replaceWidget(tcmd_, box);
    tcmd_->setObjectName(QString());
    tcmd_->hide();
    tcmd_->deleteLater();
    tcmd_ = box;
    tcmd_->setParent(centralWidget());
    tcmd_->setObjectName(QStringLiteral("Tcmd"));
    tcmd_->show();
}

void MainWindow::setDieViewAndToolbarsVisible(bool visible)
{
    dieHost_->setVisible(visible);
    sst0_->setVisible(visible);
    if (visible) {
        sync();
    } else {
        for (const char *n : {"TB1", "TB2", "TB3", "TB4", "TB5", "NavTB"})
            if (QWidget *w = toolbarWidgets_.value(QString::fromLatin1(n)))
                w->setVisible(false);
    }
}

QIcon MainWindow::picture(int n) const
{
    if (n <= 0)
        return {};
    auto it = iconCache_.constFind(n);
    if (it != iconCache_.constEnd())
        return *it;
    QIcon icon = iconProvider_(n);
    const_cast<MainWindow *>(this)->iconCache_.insert(n, icon);
    return icon;
}

void MainWindow::setStatus(const QString &x, const QString &y)
{
    statusX_->setText(x);
    statusY_->setText(y);
}

void MainWindow::focusCommandBox()
{
    keysToDieView_ = false;
    if (!controller_.unloaded())
        tcmd_->setFocus();
}

void MainWindow::clearCommandBox()
{
    if (controller_.unloaded() || tcmd_->text().isEmpty())
        return;
    tcmd_->clear();
    // The command language's box keeps its own copy of the text.
    emit tcmd_->textEdited(QString());
}

void MainWindow::focusDieView()
{
    if (dieView_)
        dieView_->setFocus();
}

void MainWindow::giveDieViewTheKeys()
{
    if (!dieView_)
        return;
    dieView_->setFocus(Qt::OtherFocusReason);
    requestDieViewKeys();
    for (QDialog *d : std::as_const(toolWindows_)) {
        QWindow *w = d->isVisible() ? d->windowHandle() : nullptr;
        if (w && !w->isExposed())
            new TakeKeysBack(w, [this, guard = QPointer<QWidget>(dieView_)] {
                // Only while the die view is still where the keys are meant to go.
                if (guard && keysToDieView_)
                    requestDieViewKeys();
            });
    }
}

void MainWindow::requestDieViewKeys()
{
    keysToDieView_ = true;
    activateWindow();
}

void MainWindow::showSplash()
{
    if (splashHook)
        splashHook();
}

void MainWindow::showAbout()
{
    if (aboutHook)
        aboutHook();
    else
        beep();
}

QRect MainWindow::mainGeometryTwips() const
{
    // The place as move() takes it and the size as resize() takes it, so a stored place
    // comes back unchanged at the next start whatever frame the desktop draws.
    const int t = twipsPerPixel();
    const QPoint p = pos();
    const QSize s = size();
    return QRect(PixelsToTwips(p.x(), t), PixelsToTwips(p.y(), t), PixelsToTwips(s.width(), t),
                 PixelsToTwips(s.height(), t));
}

void MainWindow::setMainGeometryTwips(int left, int top, int width, int height)
{
    // Places from another machine's screens, or edited by hand, land on this screen.
    const int t = twipsPerPixel();
    const QRect place = TwipsPlaceOnScreen(left, top, width, height, t,
                                           AvailableScreenArea(QPoint(left / t, top / t)), size());
    move(place.topLeft());
    resize(place.size());
}

void MainWindow::quit()
{
    for (QDialog *d : std::as_const(toolWindows_))
        d->hide();
    close();
}

bool MainWindow::startProgram(const QString &program, const QStringList &args, QString *why)
{
    QtProcessStarter starter;
    return starter.startDetached(program, args, why);
}

void MainWindow::drawDieData()
{
    requestFollow();
    if (auto *view = qobject_cast<DieViewWidget *>(dieView_.data()))
        view->drawDieData();
    else if (dieView_)
        dieView_->update();
}

void MainWindow::drawBackgroundLayer()
{
    if (auto *view = qobject_cast<DieViewWidget *>(dieView_.data()))
        view->drawBackgroundLayer();
    else if (dieView_)
        dieView_->update();
}

void MainWindow::historyAdded(int, const QString &)
{
    requestFollow();
}

void MainWindow::processEvents()
{
    ++commandEvents_;
    QCoreApplication::processEvents();
    --commandEvents_;
    if (commandEvents_ == 0 && followWaiting_)
        requestFollow();
}

void MainWindow::beep()
{
    ++beeps_;
    QApplication::beep();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (controller_.unloaded()) {
        event->accept();
        return;
    }
    if (!controller_.QueryClose()) {
        event->ignore();
        return;
    }
    controller_.FormUnload();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A desktop that ignores the minimum size gets the window back at that size.
    if (!isMinimized() && isVisible() && (width() < minimumWidth() || height() < minimumHeight())) {
        resize(size().expandedTo(minimumSize()));
        return;
    }
    if (!isMinimized() && isVisible()) {
        // A resize logs nothing: its redraw must not store the ring scales, or after a deleted
        // outline the session goes on with others than its replay.
        KeptScales scales(controller_.state());
        controller_.LayOutMainWindow();
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !controller_.unloaded()) {
        const bool keysToView = keysToDieView_;
        controller_.FormActivate();
        // The keys stay with the die view while the program means them to go there (the copy
        // tool): every activation until the focus is moved on puts them back.
        if (keysToView && dieView_) {
            dieView_->setFocus(Qt::ActiveWindowFocusReason);
            keysToDieView_ = true;
        }
    }
}

} // namespace tess
