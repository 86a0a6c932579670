#pragma once

#include "core/ui/ToolWindowFrame.h"
#include "properties/PropController.h"

#include <QHash>
#include <QStringList>

#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QSplitter;

namespace tess {

// The Properties window: the tree of topics and the grid of the chosen page, with the page's
// editors laid over their value cells. Everything it shows comes from its controller; every
// change goes to the controller's handlers.
class PropWindow : public ToolWindowFrame {
    Q_OBJECT
public:
    PropWindow(PropController &controller, QWidget *parent, int twipsPerPixel);
    ~PropWindow() override;

    // Shows the controller's tree and page again when they changed.
    void refresh() override;
    QTreeWidget *tree() const { return tree_; }
    QTableWidget *grid() const { return grid_; }
    // The text box of a page (nullptr when the page does not show it).
    QLineEdit *box(PropBox box, int index) const;
    // The option button, check box and "..." button of a page (nullptr when not shown).
    QRadioButton *option(int index) const { return options_.value(index, nullptr); }
    QCheckBox *check(int index) const { return checks_.value(index, nullptr); }
    QToolButton *button(int index) const { return buttons_.value(index, nullptr); }

protected:
    void reopened() override;
    void toolActivated() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuildTree();
    // Widens the tree's pane to a column of that width (up to half the window).
    void fitTreePane(int columnWidth);
    void rebuildPage();
    void showPageValues();
    void paintCell(QTableWidgetItem *item, int row, int col) const;
    void fitColumns();
    QWidget *makeEditor(const PropEditor &e);
    void focusNext(PropBox box, int index);
    void showChoices();
    void markSelection();
    void showCurrentNode();

    PropController &c_;
    QSplitter *split_ = nullptr;
    QTreeWidget *tree_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QHash<QString, QTreeWidgetItem *> items_;
    QHash<int, QLineEdit *> boxes_; // key: box kind * 100 + index
    QHash<int, QRadioButton *> options_;
    QHash<int, QCheckBox *> checks_;
    QHash<int, QToolButton *> buttons_;
    int treeRevision_ = -1;
    int pageRevision_ = -1;
    bool refreshing_ = false;
    // Let go first when the window closes: the tree torn down may still move its current node.
    QObject *follower_ = nullptr;
    int focusKey_ = -1;
    // The shape of the page the grid shows: a page of the same shape keeps its editors.
    int shownRows_ = -1, shownCols_ = -1;
    std::vector<PropEditor> shownEditors_;
    std::optional<QStringList> markedKeys_; // the nodes the tree was last told to mark
    bool keepCurrent_ = false; // the node the keys went to stays current while the page's node is marked
    std::array<bool, 66> shownOpt0_{}; // the choices the page's buttons were last set to
    std::array<bool, 5> shownCk_{};
};

} // namespace tess
