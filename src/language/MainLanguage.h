#pragma once

#include "language/LanguageFile.h"

#include <QString>
#include <QVector>

namespace tess {

// A text for one control of the main window. Controls are named as the window names them:
// menu items by name ("DoFile"), control-array members and toolbar buttons with their index
// in brackets ("NLopt(0)", "SST1(1)", "F(0)", "TB(12)", "TB5(7)", "NavTB(3)"), and the text
// boxes by name ("Tlog", "Tcmd", "RotVal").
struct ControlText {
    QString control;
    QString text;
};

// The captions that the label table gives the main window, in table order (apply them in
// order: a later entry for the same control wins). Frame captions carry their trailing blank.
QVector<ControlText> mainWindowLabels(const std::vector<LanguageEntry> &labelTable);

// The tool tips that the tool-tip table gives the main window, in table order.
QVector<ControlText> mainWindowToolTips(const std::vector<LanguageEntry> &toolTipTable);

// Every main-window control that takes a label, with its built-in caption, and the label key.
struct MainLabelKey {
    const char *key;     // upper case, as the table matches it
    const char *control;
    const char *builtIn;
};
const QVector<MainLabelKey> &mainLabelKeys();

// Every main-window control that takes a tool tip from the tool-tip table, with its key.
struct MainToolTipKey {
    const char *key;
    const char *control;
};
const QVector<MainToolTipKey> &mainToolTipKeys();

// The sub-toolbar tool-tip keys (looked up with GetTT when a tool fills TB2 or TB4).
QStringList subToolbarToolTipKeys();

} // namespace tess
