#pragma once

#include "core/ui/ToolWindowFrame.h"
#include "properties/PropController.h"

#include <QHash>

class QLineEdit;
class QTableWidget;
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

protected:
    void reopened() override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuildTree();
    void rebuildPage();
    QWidget *makeEditor(const PropEditor &e);
    void focusNext(PropBox box, int index);

    PropController &c_;
    QSplitter *split_ = nullptr;
    QTreeWidget *tree_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QHash<QString, QTreeWidgetItem *> items_;
    QHash<int, QLineEdit *> boxes_; // key: box kind * 100 + index
    int treeRevision_ = -1;
    int pageRevision_ = -1;
    bool refreshing_ = false;
    int focusKey_ = -1;
};

} // namespace tess
