#include "mainwin/ui/MainWindow.h"

#include "core/ui/LongLists.h"
#include "core/ui/ScreenPlace.h"

#include "core/ProgramState.h"
#include "dieview/ui/DieViewWidget.h"
#include "core/ToolWindowController.h"
#include "core/ui/ToolWindowFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include "core/LineReader.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tess {

namespace {

// Pictures of the navigation toolbar, drawn: 1 up, 2 right, 3 down, 4 left, 5 zoom in,
// 6 zoom out, 7 zoom all, 8 pan, 9 zoom window.
QIcon navPicture(int n)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 140), 1.6));
    p.setBrush(QColor(70, 120, 210));
    auto arrow = [&](qreal angle) {
        p.save();
        p.translate(8, 8);
        p.rotate(angle);
        QPolygonF tri{{0, -6}, {5, 1}, {2, 1}, {2, 6}, {-2, 6}, {-2, 1}, {-5, 1}};
        p.drawPolygon(tri);
        p.restore();
    };
    auto lens = [&](const QString &sign) {
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
        p.drawText(QRectF(1.5, 0.5, 9, 10), Qt::AlignCenter, sign);
    };
    switch (n) {
    case 1: arrow(0); break;
    case 2: arrow(90); break;
    case 3: arrow(180); break;
    case 4: arrow(270); break;
    case 5: lens(QStringLiteral("+")); break;
    case 6: lens(QStringLiteral("-")); break;
    case 7:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 2, 12, 12));
        p.drawRect(QRectF(5, 5, 6, 6));
        break;
    case 8:
        arrow(0);
        arrow(180);
        break;
    case 9:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(30, 60, 140), 1.2, Qt::DashLine));
        p.drawRect(QRectF(2, 2, 12, 12));
        break;
    default: break;
    }
    return QIcon(pm);
}

// A plain stand-in for a toolbar picture: a tinted tile with a short mark.
QIcon plainPicture(int n)
{
    static const QHash<int, QString> marks{
        {1, "P"},  {2, "O"},  {3, "N"},  {4, "S"},   {5, "Pr"}, {7, "M"},  {10, "E"},  {11, "#"},
        {12, "SR"}, {13, "C"}, {14, "X"}, {15, "DO"}, {16, "DP"}, {17, "A#"}, {18, "M#"}, {19, "XO"},
        {20, "XP"}, {21, "TA"}, {22, "ST"}, {23, "MT"}, {24, "1"}, {25, "2"}, {26, "3"}, {27, "4"},
        {28, "+"},  {29, "CD"}, {30, "DS"}, {31, ".0"}, {32, ".00"}, {33, ".000"}, {34, "CH"}, {35, "LL"},
        {36, "Esc"}, {37, "SA"}, {38, "SS"}, {39, "TT"}, {41, "CC"}, {42, "NP"}, {52, "FO"}, {53, "DA"},
        {86, "Run"}, {95, "Cr"}, {108, "F"}, {109, "R"}, {110, "Fl"}, {123, "SJ"}};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = QColor::fromHsv((n * 47) % 360, 110, 215);
    p.setPen(base.darker(160));
    p.setBrush(base);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QString mark = marks.value(n);
    if (n >= 97 && n <= 107)
        mark = QString::number(n - 95);
    if (mark.isEmpty())
        mark = QString::number(n);
    QFont f = p.font();
    f.setPixelSize(mark.size() > 2 ? 6 : 8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, mark);
    return QIcon(pm);
}

// Qt key -> the design's key code (F1 = 112 .. F12 = 123, Esc 27, Shift 16, letters upper case).
int keyCode(const QKeyEvent *e)
{
    const int k = e->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_Space: return 32;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    default: break;
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;
    return 0;
}

int shiftState(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= MainController::ShiftMod;
    if (m & Qt::ControlModifier)
        s |= MainController::CtrlMod;
    if (m & Qt::AltModifier)
        s |= MainController::AltMod;
    return s;
}



} // namespace

MainWindow::MainWindow(MainController &controller, QWidget *parent)
    : QMainWindow(parent), controller_(controller), iconProvider_(plainPicture), navIconProvider_(navPicture)
{
    setObjectName(QStringLiteral("Main"));
    setWindowIcon(plainPicture(111));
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
    controller_.setView(nullptr);
    deleteToolWindows();
}

void MainWindow::deleteToolWindows()
{
    qDeleteAll(toolWindows_);
    toolWindows_.clear();
    closedToolWindows_.clear();
}

int MainWindow::twipsPerPixel() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const qreal dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return std::max(1, int(std::lround(1440.0 / (dpi > 0 ? dpi : 96.0))));
}

void MainWindow::setIconProvider(std::function<QIcon(int)> provider)
{
    iconProvider_ = provider ? std::move(provider) : std::function<QIcon(int)>(plainPicture);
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
    navIconProvider_ = provider ? std::move(provider) : std::function<QIcon(int)>(navPicture);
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

// ---- Building -----------------------------------------------------------------------------

void MainWindow::buildMenus()
{
    const MenuModel &m = controller_.menus;
    for (const QString &name : m.children(QString())) {
        const MenuItem &it = m.item(name);
        if (MenuModel::popupNames().contains(name)) {
            auto *popup = new QMenu(this);
            popup->setObjectName(name);
            menus_.insert(name, popup);
            buildMenu(popup, name);
            continue;
        }
        if (it.isMenu) {
            QMenu *menu = menuBar()->addMenu(it.caption);
            menu->setObjectName(name);
            menus_.insert(name, menu);
            actions_.insert(name, menu->menuAction());
            buildMenu(menu, name);
        } else {
            QAction *a = menuBar()->addAction(it.caption);
            a->setObjectName(name);
            actions_.insert(name, a);
            connect(a, &QAction::triggered, this, [this, name] { controller_.MenuClick(name); });
        }
    }
}

void MainWindow::buildMenu(QMenu *menu, const QString &parent)
{
    static const QStringList checkables{"DoOriginDieCenter", "DoClickAndDrag", "DoDynamicSnapToTier", "Do0_0",
                                        "Do0_00", "Do0_000", "DoLoadLastProjectOnStart", "DoEnableToolTips",
                                        "DoPadColorCode", "DoToolsAlwaysOnTop", "DoViewDieAttachPad",
                                        "DoViewPinNumbers", "DoViewSBPNumbers", "DoViewPadsAndPins"};
    const MenuModel &m = controller_.menus;
    connect(menu, &QMenu::aboutToShow, this, [this, parent] {
        controller_.MenuOpening(parent);
        sync();
    });
    for (const QString &name : m.children(parent)) {
        const MenuItem &it = m.item(name);
        if (it.separator) {
            QAction *s = menu->addSeparator();
            s->setObjectName(name);
            actions_.insert(name, s);
        } else if (it.isMenu) {
            QMenu *sub = menu->addMenu(it.caption);
            sub->setObjectName(name);
            menus_.insert(name, sub);
            actions_.insert(name, sub->menuAction());
            buildMenu(sub, name);
        } else {
            QAction *a = menu->addAction(it.caption);
            a->setObjectName(name);
            a->setProperty("optionItem", checkables.contains(name));
            // Flip Die shows the design's technology with its mark, beside its picture.
            a->setProperty("markItem", checkables.contains(name) || name == QLatin1String("DoFlipDie"));
            if (!it.shortcut.isEmpty()) {
                a->setShortcut(QKeySequence(it.shortcut));
                a->setShortcutContext(Qt::WindowShortcut);
                addAction(a); // shortcuts work while the menu is closed
            }
            actions_.insert(name, a);
            connect(a, &QAction::triggered, this, [this, name] { controller_.MenuClick(name); });
        }
    }
}

QToolBar *MainWindow::buildToolbar(const QString &name, Qt::Orientation orientation)
{
    auto *bar = new QToolBar(name, this);
    bar->setObjectName(name);
    bar->setOrientation(orientation);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    // The tool columns stand packed, as tall as their buttons, so the overview still fits under
    // them at the window's first size.
    if (orientation == Qt::Vertical)
        bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: 0px; }"));
    Toolbar &model = controller_.toolbar(name);
    QVector<QToolButton *> buttons;
    QVector<QAction *> acts;
    for (int n = 1; n <= model.count(); ++n) {
        const ToolButton &b = model.button(n);
        if (b.style == ButtonStyle::Separator && name == QLatin1String("TB")) {
            acts << bar->addSeparator();
            buttons << nullptr;
            continue;
        }
        auto *tbtn = new QToolButton(bar);
        tbtn->setObjectName(QStringLiteral("%1_%2").arg(name).arg(n));
        tbtn->setAutoRaise(true);
        tbtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
        if (orientation == Qt::Vertical)
            tbtn->setFixedHeight(22);
        if (b.style == ButtonStyle::DropDown) {
            auto *menu = new QMenu(tbtn);
            tbtn->setMenu(menu);
            tbtn->setPopupMode(QToolButton::MenuButtonPopup);
            connect(menu, &QMenu::aboutToShow, this, [this, menu, name, n] {
                menu->clear();
                for (const DropItem &item : controller_.toolbar(name).button(n).items) {
                    QAction *a = menu->addAction(item.text);
                    const QString key = item.key;
                    connect(a, &QAction::triggered, this,
                            [this, name, n, key] { controller_.ToolbarDropDown(name, n, key); });
                }
            });
        }
        connect(tbtn, &QToolButton::clicked, this, [this, name, n] { controller_.ToolbarClick(name, n); });
        acts << bar->addWidget(tbtn);
        buttons << tbtn;
    }
    toolbars_.insert(name, bar);
    toolbarWidgets_.insert(name, bar);
    buttons_.insert(name, buttons);
    buttonActions_.insert(name, acts);
    return bar;
}

QWidget *MainWindow::buildNavPad()
{
    auto *pad = new QWidget;
    pad->setObjectName(QStringLiteral("NavTB"));
    auto *grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    const Toolbar &model = controller_.bars.NavTB;
    QVector<QToolButton *> buttons;
    QVector<QAction *> acts;
    for (int n = 1; n <= model.count(); ++n) {
        auto *b = new QToolButton(pad);
        b->setObjectName(QStringLiteral("NavTB_%1").arg(n));
        b->setAutoRaise(true);
        b->setIcon(navIconProvider_(model.button(n).image));
        b->setIconSize(QSize(16, 16));
        connect(b, &QToolButton::clicked, this, [this, n] { controller_.ToolbarClick(QStringLiteral("NavTB"), n); });
        grid->addWidget(b, (n - 1) / 3, (n - 1) % 3);
        buttons << b;
        acts << nullptr;
    }
    toolbarWidgets_.insert(QStringLiteral("NavTB"), pad);
    buttons_.insert(QStringLiteral("NavTB"), buttons);
    buttonActions_.insert(QStringLiteral("NavTB"), acts);
    return pad;
}

QWidget *MainWindow::buildNetListPage()
{
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *f0 = new QGroupBox(controller_.frameCaption[0], page);
    f0->setObjectName(QStringLiteral("F0"));
    auto *fl = new QVBoxLayout(f0);
    for (int i = 0; i < 5; ++i) {
        nlOpt_[size_t(i)] = new QRadioButton(controller_.nlOptCaption[size_t(i)], f0);
        nlOpt_[size_t(i)]->setObjectName(QStringLiteral("NLopt%1").arg(i));
        fl->addWidget(nlOpt_[size_t(i)]);
        connect(nlOpt_[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !syncing_)
                controller_.ChooseNetListView(i);
        });
    }
    auto *f1 = new QGroupBox(controller_.frameCaption[1], page);
    f1->setObjectName(QStringLiteral("F1"));
    auto *f1l = new QVBoxLayout(f1);
    parts_ = new QComboBox(f1);
    parts_->setObjectName(QStringLiteral("Parts"));
    f1l->addWidget(parts_);
    connect(parts_, &QComboBox::activated, this, [this](int index) {
        if (syncing_)
            return;
        controller_.state().NetListTab.PartsText = parts_->itemText(index);
        if (controller_.actions.selectComponent)
            controller_.actions.selectComponent();
    });
    auto *cmd0 = new QPushButton(tr("Extract Netlist"), page);
    auto *cmd1 = new QPushButton(tr("Extract and Update"), page);
    cmd0->setObjectName(QStringLiteral("Cmd0"));
    cmd1->setObjectName(QStringLiteral("Cmd1"));
    connect(cmd0, &QPushButton::clicked, this, [this] { controller_.MenuClick(QStringLiteral("DoExtractNetlist")); });
    connect(cmd1, &QPushButton::clicked, this,
            [this] { controller_.MenuClick(QStringLiteral("DoExtractNetlistUpdate")); });
    frames_ = {f0, f1};
    left->addWidget(f0);
    left->addWidget(f1);
    left->addWidget(cmd0);
    left->addWidget(cmd1);
    left->addStretch(1);
    auto *leftBox = new QWidget(page);
    leftBox->setLayout(left);
    leftBox->setFixedWidth(2055 / twipsPerPixel() + 24);
    h->addWidget(leftBox);
    // A net list or report of any length, long lines shown cut (the click maps them back).
    nl_ = new LongTextView(page);
    nl_->setObjectName(QStringLiteral("NL"));
    nl_->setReadOnly(true);
    nl_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont nlFont = nl_->font();
    nlFont.setFamily(QStringLiteral("Courier New"));
    nl_->setFont(nlFont);
    h->addWidget(nl_, 1);
    return page;
}

QWidget *MainWindow::buildDiePage()
{
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(4);

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    sst0_ = new QTabWidget(page);
    sst0_->setObjectName(QStringLiteral("SST0"));
    for (int t = 0; t < 2; ++t) {
        auto *tabPage = new QWidget;
        auto *row = new QHBoxLayout(tabPage);
        row->setContentsMargins(2, 0, 2, 0);
        row->setSpacing(0);
        const QString a = t == 0 ? QStringLiteral("TB1") : QStringLiteral("TB3");
        const QString b = t == 0 ? QStringLiteral("TB2") : QStringLiteral("TB4");
        row->addWidget(buildToolbar(a, Qt::Vertical), 0, Qt::AlignTop);
        row->addWidget(buildToolbar(b, Qt::Vertical), 0, Qt::AlignTop);
        row->addStretch(1);
        sst0_->addTab(tabPage, QString());
    }
    sst0_->setTabIcon(0, picture(10));
    sst0_->setTabIcon(1, picture(22));
    sst0_->setTabToolTip(0, tr("Die"));
    sst0_->setTabToolTip(1, tr("Wire Bond"));
    sst0_->setFixedWidth(1290 / twipsPerPixel() + 10);
    // The tool tabs keep room for every tool button; the overview and the quick-pick panel
    // below give way instead (fitDiePage).
    sst0_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(sst0_, &QTabWidget::currentChanged, this, [this](int i) {
        if (!syncing_)
            controller_.SetSST0(i);
    });
    left->addWidget(sst0_);
    left->addWidget(buildNavPad(), 0, Qt::AlignHCenter);
    world_ = new QLabel(page);
    world_->setObjectName(QStringLiteral("WorldX"));
    world_->setFixedSize(1290 / twipsPerPixel() + 10, 1290 / twipsPerPixel());
    world_->setStyleSheet(QStringLiteral("background: black; border: 1px solid #444;"));
    left->addWidget(world_);
    quickPanel_ = new QWidget(page);
    quickPanel_->setObjectName(QStringLiteral("P"));
    auto *qp = new QVBoxLayout(quickPanel_);
    qp->setContentsMargins(0, 0, 0, 0);
    qp->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(quickPanel_);
        l->setObjectName(QStringLiteral("QuickPick%1").arg(i));
        QFont f(QStringLiteral("Courier New"));
        f.setPointSizeF(8.25);
        l->setFont(f);
        l->setCursor(Qt::PointingHandCursor);
        quickPick_[size_t(i)] = l;
        qp->addWidget(l);
    }
    // Its full height when there is room, less (clipped) when not.
    quickPanel_->setMinimumHeight(1);
    left->addWidget(quickPanel_);
    left->addStretch(1);
    h->addLayout(left);
    diePage_ = page;

    h->addWidget(buildToolbar(QStringLiteral("TB5"), Qt::Vertical), 0, Qt::AlignTop);

    dieHost_ = new QWidget(page);
    dieHost_->setObjectName(QStringLiteral("DieP"));
    dieHost_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    dieStack_ = new QStackedLayout(dieHost_);
    // A plain black surface until the die view itself is hosted.
    auto *placeholder = new QWidget(dieHost_);
    placeholder->setAutoFillBackground(true);
    QPalette pal = placeholder->palette();
    pal.setColor(QPalette::Window, Qt::black);
    placeholder->setPalette(pal);
    dieStack_->addWidget(placeholder);
    dieView_ = placeholder;

    // The rotation controls over the die view, shown only while the die is rotated.
    rot_ = new QSlider(Qt::Horizontal, dieHost_);
    rot_->setObjectName(QStringLiteral("Rot"));
    rot_->setRange(-18000, 18000);
    rot_->setSingleStep(10);
    rot_->setPageStep(100);
    connect(rot_, &QSlider::valueChanged, this, [this](int v) {
        if (!syncing_)
            controller_.RotationSliderChanged(v);
    });
    for (int i = 0; i < 2; ++i) {
        rotBton_[size_t(i)] = new QPushButton(controller_.rotBtonCaption[size_t(i)], dieHost_);
        rotBton_[size_t(i)]->setObjectName(QStringLiteral("RotBton%1").arg(i));
        rotBton_[size_t(i)]->setFixedSize(1695 / twipsPerPixel(), 315 / twipsPerPixel() + 4);
        connect(rotBton_[size_t(i)], &QPushButton::clicked, this, [this, i] { controller_.RotateDieFinish(i); });
    }
    rotVal_ = new QLineEdit(dieHost_);
    rotVal_->setObjectName(QStringLiteral("RotVal"));
    rotVal_->setFixedSize(1215 / twipsPerPixel(), 285 / twipsPerPixel() + 4);
    rotVal_->setAlignment(Qt::AlignCenter);
    // What is typed is the box's value at once: a refresh between two keys shows it as typed.
    connect(rotVal_, &QLineEdit::textEdited, this, [this](const QString &text) { controller_.rotValText = text; });
    connect(rotVal_, &QLineEdit::returnPressed, this, [this] {
        QString text = rotVal_->text();
        controller_.RotationAngleEntry(text);
    });
    h->addWidget(dieHost_, 1);
    return page;
}

void MainWindow::setOverview(QWidget *overview)
{
    if (!overview || overview == world_)
        return;
    delete world_->parentWidget()->layout()->replaceWidget(world_, overview);
    world_->hide();
    world_->deleteLater();
    overview->setObjectName(QStringLiteral("WorldX"));
    overview->setFixedWidth(sst0_->width());
    world_ = overview;
    fitDiePage();
}

void MainWindow::fitDiePage()
{
    // Under the tool tabs and the navigation pad: the overview while it fits with 100 twips
    // to spare, then the quick-pick panel while at least 100 twips are left for it.
    const QWidget *nav = toolbarWidgets_.value(QStringLiteral("NavTB"));
    if (!diePage_ || !nav || !world_ || !quickPanel_)
        return;
    const QLayout *l = diePage_->layout();
    const int gap = 4;
    const int spare = 100 / twipsPerPixel();
    const int avail = diePage_->height() - (l ? l->contentsMargins().top() + l->contentsMargins().bottom() : 0);
    int used = sst0_->sizeHint().height() + gap + nav->sizeHint().height();
    // The overview takes the die view's shape, which the view itself learns only later.
    const int worldH = world_->hasHeightForWidth() && dieHost_ && dieHost_->width() > 0
                           ? int(std::lround(double(sst0_->width()) * dieHost_->height() / dieHost_->width()))
                           : world_->height();
    const bool worldFits = used + gap + worldH + spare <= avail;
    world_->setVisible(worldFits);
    if (worldFits)
        used += gap + worldH;
    quickPanel_->setVisible(avail - used - gap >= spare);
}

void MainWindow::setStatus(const QString &x, const QString &y)
{
    statusX_->setText(x);
    statusY_->setText(y);
}

void MainWindow::setDieView(QWidget *view)
{
    if (!view)
        return;
    if (dieView_ && dieView_ != view) {
        dieStack_->removeWidget(dieView_);
        dieView_->deleteLater();
    }
    view->setParent(dieHost_);
    // The view takes the room the window gives it; it never sizes the window.
    view->setMinimumSize(0, 0);
    view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    dieStack_->addWidget(view);
    dieStack_->setCurrentWidget(view);
    dieView_ = view;
}

QToolButton *MainWindow::toolButton(const QString &toolbar, int button) const
{
    const auto list = buttons_.value(toolbar);
    if (button < 1 || button > list.size())
        return nullptr;
    return list[button - 1];
}

void MainWindow::popupMenu(const QString &name, const QPoint &globalPos)
{
    if (QMenu *m = menus_.value(name)) {
        sync();
        m->popup(globalPos);
    }
}

// ---- Sync -----------------------------------------------------------------------------------

void MainWindow::modelChanged()
{
    // While a script replays, the window catches up when events are let through, so replay
    // is not bound by refreshing menus and toolbars after every line.
    if (controller_.state().ScriptRunning) {
        if (!syncQueued_) {
            syncQueued_ = true;
            QMetaObject::invokeMethod(this, [this] {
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
    if (tlog_->text() != controller_.tlogText)
        tlog_->setText(controller_.tlogText);
    tlog_->setToolTip(controller_.tlogToolTip);
    tcmd_->setToolTip(controller_.tcmdToolTip);
    vsb_->setRange(0, controller_.vsbMax);
    vsb_->setValue(controller_.vsbValue);
    const auto &tab = controller_.state().NetListTab;
    QStringList items;
    for (int i = 0; i < parts_->count(); ++i)
        items << parts_->itemText(i);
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
    if (rotVal_->text() != controller_.rotValText)
        rotVal_->setText(controller_.rotValText);
    for (QWidget *r : {static_cast<QWidget *>(rot_), static_cast<QWidget *>(rotBton_[0]),
                       static_cast<QWidget *>(rotBton_[1]), static_cast<QWidget *>(rotVal_)}) {
        r->setVisible(controller_.rotationShown);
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
        for (int n = 1; n <= model->count() && n <= buttons.size(); ++n) {
            QToolButton *b = buttons[n - 1];
            if (!b)
                continue;
            const ToolButton &mb = model->button(n);
            const bool visible = mb.visible && mb.style != ButtonStyle::Separator;
            if (acts[n - 1])
                acts[n - 1]->setVisible(visible);
            else
                b->setVisible(visible);
            b->setEnabled(mb.enabled);
            const bool checkable = mb.style == ButtonStyle::Check || mb.style == ButtonStyle::ButtonGroup;
            b->setCheckable(checkable);
            if (checkable)
                b->setChecked(mb.value);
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

void MainWindow::placeRotationControls()
{
    const int w = dieHost_->width();
    const int h = dieHost_->height();
    rot_->setGeometry(0, h / 2, std::max(10, w - 70 / twipsPerPixel()), rot_->sizeHint().height());
    const int top = h / 2 + rot_->height() + 1;
    rotBton_[0]->move(w / 2 - rotBton_[0]->width() - 1, top);
    rotBton_[1]->move(w / 2 + 1, top);
    rotVal_->move(w / 2 - rotVal_->width() / 2 + 1, top + rotBton_[0]->height());
}

// ---- MainView -----------------------------------------------------------------------------------

void MainWindow::focusCommandBox()
{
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

void MainWindow::registerToolWindow(const QString &form, ToolWindowFactory factory)
{
    toolFactories_.insert(form, std::move(factory));
}

bool MainWindow::hasToolWindow(const QString &form) const
{
    return toolFactories_.contains(form);
}

void MainWindow::toolWindowChanged(ToolWindowController &tool)
{
    // A tool window is made once and kept until the main window goes: closing only hides it.
    // Destroyed on close, it could go while Qt still held it as the window last active or
    // focused (an activation under way, with a nested event loop that runs the deletion).
    QDialog *d = toolWindows_.value(tool.form());
    if (!tool.loaded) {
        if (d && !closedToolWindows_.contains(tool.form())) {
            closedToolWindows_.insert(tool.form());
            d->hide();
        }
        return;
    }
    if (!tool.visible)
        return;
    QWidget *const owner = tool.owned ? this : nullptr;
    if (!d) {
        const ToolWindowFactory factory = toolFactories_.value(tool.form());
        if (!factory) {
            // The window itself is not built yet: nothing to show.
            beep();
            return;
        }
        d = factory(tool, owner);
        toolWindows_.insert(tool.form(), d);
    } else if (closedToolWindows_.remove(tool.form())) {
        if (d->parentWidget() != owner)
            d->setParent(owner, d->windowFlags());
        if (auto *frame = qobject_cast<ToolWindowFrame *>(d))
            frame->reopen();
    }
    d->show();
    d->raise();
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

bool MainWindow::printDialog()
{
    if (!printPdf_.isEmpty()) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(printPdf_);
        return true;
    }
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindow::printerSetupDialog()
{
    if (!printPdf_.isEmpty())
        return true;
    QPageSetupDialog dialog(&printer_, this);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    return dialog.exec() == QDialog::Accepted;
}

bool MainWindow::printRichTextFile(const QString &path)
{
    QString text;
    if (!tess::ReadTextFile(path, text))
        return false;
    QTextDocument doc;
    if (Qt::mightBeRichText(text))
        doc.setHtml(text);
    else
        doc.setPlainText(text);
    doc.print(&printer_);
    return true;
}

bool MainWindow::printPlainText(const QString &text)
{
    QTextDocument doc;
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(9);
    doc.setDefaultFont(f);
    doc.setPlainText(text);
    doc.print(&printer_);
    return true;
}

bool MainWindow::startProgram(const QString &program, const QStringList &args)
{
    return QProcess::startDetached(program, args);
}

void MainWindow::drawDieData()
{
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
}

void MainWindow::processEvents()
{
    QCoreApplication::processEvents();
}

void MainWindow::beep()
{
    ++beeps_;
    QApplication::beep();
}

// ---- Events -------------------------------------------------------------------------------------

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
    if (!isMinimized() && isVisible())
        controller_.LayOutMainWindow();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !controller_.unloaded())
        controller_.FormActivate();
}

bool MainWindow::handleKey(QKeyEvent *e, bool press)
{
    const int code = keyCode(e);
    const int shift = shiftState(e->modifiers());
    if (!press) {
        // Esc is seen everywhere; Shift only over the die view, its own key.
        const bool dieViewKey = dieView_ && QApplication::focusWidget() == dieView_;
        if (!e->isAutoRepeat() && (code == 27 || (code == 16 && dieViewKey)))
            controller_.KeyUp(code, shift);
        return false;
    }
    // Ctrl+U and the redo character run their command lines.
    if ((shift & MainController::CtrlMod) && e->key() == Qt::Key_U) {
        controller_.KeyPress(21);
        return true;
    }
    if (code >= 113 && code <= 123 && shift == 0) {
        controller_.KeyDown(code, shift);
        return true;
    }
    if (code)
        controller_.KeyDown(code, shift);
    return false;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The menus' shortcuts come before the command box's own editing keys.
        if (w && w->window() == this) {
            auto *ke = static_cast<QKeyEvent *>(event);
            const QKeySequence seq(ke->modifiers() | ke->key());
            for (QAction *a : std::as_const(actions_))
                if (!a->shortcut().isEmpty() && a->shortcut() == seq) {
                    event->ignore();
                    return true;
                }
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Seen once, at the widget that has the focus (or the window itself).
        if (w && w->window() == this && !controller_.unloaded()
            && (w == QApplication::focusWidget() || (w == this && !QApplication::focusWidget())))
            return handleKey(static_cast<QKeyEvent *>(event), event->type() == QEvent::KeyPress);
        break;
    case QEvent::MouseMove:
        // Over the window's own surface or the tab strip the wheel no longer zooms the view.
        if (watched == this || watched == sst1_ || watched == sst1_->tabBar() || watched == sst0_->tabBar())
            controller_.state().MouseOverDie = false;
        break;
    case QEvent::Resize:
        if (watched == dieHost_)
            placeRotationControls();
        if (watched == dieHost_ || watched == diePage_)
            fitDiePage();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == sst1_->tabBar()) {
            QMetaObject::invokeMethod(this, [this] { controller_.SST1MouseUp(); }, Qt::QueuedConnection);
        } else if (watched == sst0_->tabBar()) {
            QMetaObject::invokeMethod(this, [this] { controller_.SST0MouseUp(); }, Qt::QueuedConnection);
        } else if (nl_ && watched == nl_->viewport() && controller_.actions.netListClick) {
            // The net list view's click: the clicked line is selected and its net or pad marked.
            const auto sel = controller_.actions.netListClick(nl_->textCursor().position());
            QTextCursor c = nl_->textCursor();
            c.setPosition(sel.first);
            c.setPosition(sel.first + sel.second, QTextCursor::KeepAnchor);
            nl_->setTextCursor(c);
        } else {
            for (int i = 0; i < 4; ++i)
                if (watched == quickPick_[size_t(i)])
                    controller_.OpenQuickPick(i);
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tess
