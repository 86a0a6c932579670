// The toolbar clicks, each passed to the handler of its concern, and the main toolbar's lists.

#include "mainwin/MainController.h"

#include "core/ProgramState.h"

#include <QHash>

namespace tess {

// Checks the click, updates the button's own state, then passes the click on by toolbar and key.
// The state changes first, so handlers see the button as it is after the click.
void MainController::ToolbarClick(const QString &toolbarName, int button)
{
    Toolbar *tb = bars.byName(toolbarName);
    // An unknown toolbar, a number outside 1 to count and a disabled bar are ignored without a
    // beep, as are disabled or hidden buttons below.
    if (!tb || button < 1 || button > tb->count() || !tb->enabled)
        return;
    ToolButton &b = tb->button(button);
    if (!b.enabled || !b.visible)
        return;
    if (b.style == ButtonStyle::Check)
        b.value = !b.value;
    else if (b.style == ButtonStyle::ButtonGroup)
        tb->press(button);
    const QString key = b.key;
    const QString name = tb->name;

    if (name == QLatin1String("TB")) {
        if (key == QLatin1String("RunSelect")) {
            // The button's picture is also its memory of the key last chosen in ToolbarDropDown.
            // Pictures 97 to 107 stand for F2 to F12, so 99 is F4 and runs FKeys[2]. The starting
            // picture, 108, lies outside the range and does nothing.
            const int p = b.image;
            if (p >= 97 && p <= 107) {
                if (actions.executeCommand)
                    actions.executeCommand(state_.FKeys[size_t(p - 97)]);
                else
                    beep();
            }
        } else if (key == QLatin1String("Run")) {
            run(actions.runScriptMenu);
        } else if (key == QLatin1String("New")) {
            run(actions.newProject);
        } else if (key == QLatin1String("Open")) {
            run(actions.openProject);
        } else if (key == QLatin1String("Save")) {
            run(actions.saveProject);
        } else if (key == QLatin1String("Properties")) {
            PropertiesCommand();
        } else if (key == QLatin1String("Print")) {
            PrintCommand();
        } else if (key == QLatin1String("Undo")) {
            KeyPress(21);
        } else if (key == QLatin1String("Redo")) {
            KeyPress(18);
        } else if (key == QLatin1String("Measure")) {
            // The value was already flipped above: the click that presses the button starts
            // measuring, and the next one cancels.
            if (b.value)
                MeasureCommand();
            else
                CommonCancel();
        } else if (key == QLatin1String("VZM")) {
            // The reverse of the table in ToolbarDropDown, and it must stay in step with it: the
            // picture on the button tells which view to repeat. A picture not listed gives an
            // empty name and no action.
            static const QHash<int, QString> byPicture{{49, "VZMAll"},     {51, "VZMWindow"},   {47, "VZMZIn"},
                                                       {48, "VZMZOut"},    {50, "VZMPan"},      {46, "VZMPanLeft"},
                                                       {44, "VZMPanRight"}, {43, "VZMPanUp"},   {45, "VZMPanDown"}};
            const QString item = byPicture.value(b.image);
            if (!item.isEmpty())
                MenuClick(item);
        }
    } else if (name == QLatin1String("TB1") || name == QLatin1String("TB2")) {
        dieToolbarClick(name, key);
    } else if (name == QLatin1String("TB3") || name == QLatin1String("TB4")) {
        wireBondToolbarClick(name, key);
    } else if (name == QLatin1String("TB5")) {
        // Passed on by position, not by key as for the other bars, so the order of the buttons on
        // TB5 matters.
        HandleOptionsToolbarButton(button);
    } else if (name == QLatin1String("NavTB")) {
        if (actions.navClick)
            actions.navClick(key);
        else
            beep();
    }
    changed();
}

// Handles a pick from the lists of the main toolbar: a function key or a view. The pick is carried
// out at once and its picture left on button 14 or 15, where a plain click repeats it.
void MainController::ToolbarDropDown(const QString &toolbarName, int button, const QString &key)
{
    if (toolbarName != QLatin1String("TB") || button < 1 || button > bars.TB.count())
        return;
    // toInt gives 0 for text that is not a number, so a key such as F1 or Fx fails the range test
    // and goes to the view lookup, which does not know it either.
    if (key.size() >= 2 && key.startsWith(QLatin1Char('F')) && key.mid(1).toInt() >= 2 && key.mid(1).toInt() <= 12) {
        const int n = key.mid(1).toInt();
        // F2 is stored at index 0 and F12 at index 10.
        const QString binding = state_.FKeys[size_t(n - 2)];
        if (!binding.isEmpty()) {
            if (actions.executeCommand)
                actions.executeCommand(binding);
            else
                beep();
            // F5 gives picture 100, which ToolbarClick turns back into index 100 - 97 = 3, the
            // same as n - 2 here. Change one of these offsets and the other must follow.
            bars.TB.button(14).image = 95 + n;
        } else {
            // A key with nothing bound to it resets the picture, so a later click on the button
            // does not run the key chosen before.
            bars.TB.button(14).image = 108;
        }
    } else {
        static const QHash<QString, int> pictures{{"VZMAll", 49},     {"VZMWindow", 51},   {"VZMZIn", 47},
                                                  {"VZMZOut", 48},    {"VZMPan", 50},      {"VZMPanLeft", 46},
                                                  {"VZMPanRight", 44}, {"VZMPanUp", 43},   {"VZMPanDown", 45}};
        // An unknown key leaves the picture alone and returns without reporting a change.
        if (!pictures.contains(key))
            return;
        bars.TB.button(15).image = pictures.value(key);
        // The list's keys double as menu item names, which addViewMenuItems registers.
        MenuClick(key);
    }
    changed();
}

} // namespace tess
