#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace tess {

// One entry of the main window's menus: a menu header, a command item or a separator.
// Items are addressed by their control name ("DoSave", "DoLoad0", "Do1").
struct MenuItem {
    QString name;
    QString parent;      // control name of the enclosing menu; empty for the menu bar's own entries
    QString caption;
    QString shortcut;    // portable key text, e.g. "Ctrl+S"
    int picture = 0;     // IL1 picture number, 0 = none
    bool separator = false;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    bool isMenu = false; // has children (submenu or top-level menu)
};

// The menu bar with its hidden pop-up menus, in display order.
class MenuModel {
public:
    MenuModel();

    MenuItem &item(const QString &name);
    const MenuItem &item(const QString &name) const;
    bool has(const QString &name) const { return index_.contains(name); }

    // Direct children of a menu, in order; "" gives the menu bar's entries.
    QStringList children(const QString &parent) const;
    const std::vector<MenuItem> &items() const { return items_; }

    // The hidden pop-up menus (not part of the menu bar).
    static QStringList popupNames();

private:
    struct Standard {};
    explicit MenuModel(Standard);
    void add(const QString &parent, const QString &name, const QString &caption, int picture = 0,
             const QString &shortcut = {});
    void sep(const QString &parent, const QString &name);
    void menu(const QString &parent, const QString &name, const QString &caption);

    std::vector<MenuItem> items_;
    QHash<QString, int> index_;
    MenuItem dummy_;
};

enum class ButtonStyle { Default, Check, ButtonGroup, Separator, DropDown };

struct DropItem {
    QString key;
    QString text;
};

struct ToolButton {
    QString key;
    ButtonStyle style = ButtonStyle::Default;
    int image = 0;        // picture number in the toolbar's image list, 0 = none
    bool value = false;   // pressed
    bool visible = true;
    bool enabled = true;
    QString toolTip;
    std::vector<DropItem> items; // drop-down list
};

struct Toolbar {
    QString name;
    bool visible = true;
    bool enabled = true;
    std::vector<ToolButton> buttons; // button n is buttons[n - 1]

    ToolButton &button(int n) { return buttons.at(static_cast<size_t>(n - 1)); }
    const ToolButton &button(int n) const { return buttons.at(static_cast<size_t>(n - 1)); }
    int count() const { return static_cast<int>(buttons.size()); }
    // 1-based number of the first button with that key; 0 when none.
    int find(const QString &key) const;
    // Presses button n; a button-group button releases the toolbar's other group buttons.
    void press(int n);
    void release(int n) { button(n).value = false; }
    // Hides the toolbar and makes every button hidden, released and of the default style.
    void reset();
};

// The seven toolbars of the main window as they are designed.
struct Toolbars {
    Toolbars();
    Toolbar TB, TB1, TB2, TB3, TB4, TB5, NavTB;

    Toolbar *byName(const QString &name);
    std::vector<Toolbar *> all() { return {&TB, &TB1, &TB2, &TB3, &TB4, &TB5, &NavTB}; }
};

} // namespace tess
