#pragma once

#include <QObject>
#include <QString>

namespace tess {

class CommandInterpreter;

// The command box below the die view: the typed line, history recall with Up and Down and
// "!n", and the focus flag that keeps the die view's keyboard tools quiet while the person
// types. The window binds a line edit to it.
class CommandBoxController : public QObject {
    Q_OBJECT
public:
    explicit CommandBoxController(CommandInterpreter &interp, QObject *parent = nullptr);
    ~CommandBoxController() override;

    QString text() const { return text_; }
    void setText(const QString &text);
    void requestFocus() { emit focusRequested(); }

    // Focus flag: true while the command box has the keyboard focus. Both values live in the
    // program state (HistoryIndex), where the die view's key handling reads the flag.
    bool hasFocus() const;
    void setFocusFlag(bool focused);

    // Recall index: 0 = the newest history entry, k = k places before it.
    int recallIndex() const;

    // Keys of the command box. Each returns true when the key was consumed.
    void recallOlder();   // Up
    void recallNewer();   // Down
    void clearBox();      // Ctrl+Backspace
    void showTab(int n);  // Ctrl+1 (net list), Ctrl+2 (die pads), Ctrl+3 (bond pads)
    // Enter (on key up): "!n" recall, then execute. Result of the command.
    bool enter();

signals:
    void textChanged(const QString &text);
    void focusRequested();
    // Ctrl+1..3: 1 net list tab, 2 die view with the die pad tab, 3 with the bond pad tab.
    void tabRequested(int n);
    // "!n" recalled history entry n: the history box shows it.
    void historyShown(int n);

private:
    int historyCount() const;
    QString historyEntry(int n) const;

    int &recall();

    CommandInterpreter &interp_;
    QString text_;
};

} // namespace tess
