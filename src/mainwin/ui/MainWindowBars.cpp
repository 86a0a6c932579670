// The menus, the toolbars and the navigation pad, and the drawn pictures they start with.

#include "mainwin/ui/MainWindow.h"

#include "mainwin/ui/MainWindowPictures.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace tess {

namespace drawn {

// Pictures of the navigation toolbar, drawn: 1 up, 2 right, 3 down, 4 left, 5 zoom in,
// 6 zoom out, 7 zoom all, 8 pan, 9 zoom window.
QIcon navPicture(int n)
{
    // Every picture is drawn on a transparent 16 by 16 pixmap, the size the buttons show, so
    // nothing is scaled. A number without a case returns this blank pixmap as its icon.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 140), 1.6));
    p.setBrush(QColor(70, 120, 210));
    // Draws an upward arrow around the origin, moved to the centre and turned clockwise. With 90
    // the tip (0, -6) lands at (6, 0), which is pixel (14, 8), pointing right. The save and
    // restore pair lets a second call start from unturned axes, as case 8 needs.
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
        // Two opposite arrows over each other make one double-headed arrow, with tips at y 2 and y
        // 14.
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
    // The hue steps 47 degrees per number and wraps at 360, so neighbours differ clearly: 1 gives
    // 47, 8 gives 376 - 360 = 16. Fixed saturation and brightness keep the black mark readable on
    // every tile.
    const QColor base = QColor::fromHsv((n * 47) % 360, 110, 215);
    p.setPen(base.darker(160));
    p.setBrush(base);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QString mark = marks.value(n);
    // These eleven numbers are marked by counting from 2: 97 shows "2" and 107 shows "12".
    if (n >= 97 && n <= 107)
        mark = QString::number(n - 95);
    // A number with neither a table entry nor a place in that range shows itself, so no tile stays
    // unmarked: 6 shows "6".
    if (mark.isEmpty())
        mark = QString::number(n);
    QFont f = p.font();
    // Marks of three or more characters, such as "Run" or ".000", need the smaller type to fit the
    // 16 pixel tile.
    f.setPixelSize(mark.size() > 2 ? 6 : 8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, mark);
    return QIcon(pm);
}

} // namespace drawn

// ---- Building -----------------------------------------------------------------------------

void MainWindow::buildMenus()
{
    const MenuModel &m = controller_.menus;
    for (const QString &name : m.children(QString())) {
        const MenuItem &it = m.item(name);
        // Popup menus are tested first and kept off the menu bar. They go into menus_ only, where
        // popupMenu finds them; menuAction returns null for their names.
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
            // The menu's own action is filed beside the plain items, so menuAction finds a top
            // menu by name too.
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

// Fills one menu from the model's children of parent and calls itself for each submenu, so the
// model's parent links must not form a loop. Every entry, separators included, is filed in
// actions_ under its model name, which has to be unique across all menus or a later entry replaces
// an earlier one.
void MainWindow::buildMenu(QMenu *menu, const QString &parent)
{
    static const QStringList checkables{"DoOriginDieCenter", "DoClickAndDrag", "DoDynamicSnapToTier", "Do0_0",
                                        "Do0_00", "Do0_000", "DoLoadLastProjectOnStart", "DoEnableToolTips",
                                        "DoPadColorCode", "DoToolsAlwaysOnTop", "DoViewDieAttachPad",
                                        "DoViewPinNumbers", "DoViewSBPNumbers", "DoViewPadsAndPins"};
    const MenuModel &m = controller_.menus;
    // Each menu level has its own connection. The controller goes first, so that whatever it
    // changes in the model reaches the widgets through sync before the menu appears.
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
                // eventFilter compares key presses with this same shortcut through actions_, so
                // that the menu gets the key even while a text box has the focus.
                a->setShortcut(QKeySequence(it.shortcut));
                a->setShortcutContext(Qt::WindowShortcut);
                addAction(a); // shortcuts work while the menu is closed
            }
            actions_.insert(name, a);
            connect(a, &QAction::triggered, this, [this, name] { controller_.MenuClick(name); });
        }
    }
}

// Builds one bar and returns it for the caller to place. Buttons are numbered from 1 as in the
// model, and both lists hold button n at index n - 1.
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
        // Only TB gets real separators; in other bars such an entry becomes an ordinary button.
        // The null keeps the numbering: with a separator at 3, toolButton returns null for 3 and
        // button 4 is still at index 3.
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
            // The button is split: its face still sends ToolbarClick, and only the arrow part
            // opens the menu.
            tbtn->setPopupMode(QToolButton::MenuButtonPopup);
            // The list is rebuilt at every opening from the controller's present items, looked up
            // afresh by name and number, so it can change after the bar is built.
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
        // A widget in a QToolBar is shown or hidden through the action addWidget returns, not
        // through the widget itself, so that action is kept.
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
        // The provider is called at once, so it must be set before the pad is built; calling an
        // empty std::function throws.
        b->setIcon(navIconProvider_(model.button(n).image));
        b->setIconSize(QSize(16, 16));
        connect(b, &QToolButton::clicked, this, [this, n] { controller_.ToolbarClick(QStringLiteral("NavTB"), n); });
        // Fills rows of three from the left: button 1 goes to row 0, column 0, and button 6 to row
        // 1, column 2.
        grid->addWidget(b, (n - 1) / 3, (n - 1) % 3);
        buttons << b;
        // Buttons in a grid have no toolbar action. The nulls keep this list as long as the button
        // list, and its readers must allow for them.
        acts << nullptr;
    }
    toolbarWidgets_.insert(QStringLiteral("NavTB"), pad);
    buttons_.insert(QStringLiteral("NavTB"), buttons);
    buttonActions_.insert(QStringLiteral("NavTB"), acts);
    return pad;
}

QToolButton *MainWindow::toolButton(const QString &toolbar, int button) const
{
    // An unknown toolbar gives an empty list, so it returns null just as a number out of range
    // does.
    const auto list = buttons_.value(toolbar);
    if (button < 1 || button > list.size())
        return nullptr;
    return list[button - 1];
}

void MainWindow::popupMenu(const QString &name, const QPoint &globalPos)
{
    if (QMenu *m = menus_.value(name)) {
        // An unknown name does nothing. The widgets are brought up to date before the menu is
        // placed; popup then returns without waiting for a choice, which arrives later through
        // MenuClick.
        sync();
        m->popup(globalPos);
    }
}

} // namespace tess
