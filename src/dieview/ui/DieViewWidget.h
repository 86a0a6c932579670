#pragma once

// The die view on the screen, and the overview picture beside it.
//
// Hosting it (main window), in place of a plain drawing host:
//   auto *view = new DieViewWidget(state, prompter, controller);  // controller: the main ViewHooks
//   window.setDieView(view);                        // the die view tab's drawing surface
//   someLayout->addWidget(view->overview());        // the overview box under the navigation pad
//   wireDieView(controller, *view);                 // the window's zoom, pan, NavTBclk, Pan_Click,
//                                                   // ScaleWorld actions; keeps DieView.Tab and the
//                                                   // NavTB toggles 7 and 9 in step with the window
// and in the main window's ViewHooks:
//   drawDieData()         -> view->drawDieData();
//   drawBackgroundLayer() -> view->drawBackgroundLayer();
// The view knows nothing of the main window: it reports through mainHooks, statusChanged,
// selectDieTab and navButtonsChanged, which the window sets.
// The editing tools hook into toolMouseDown/Move/Up and paintOverlay. Before a move reaches
// them the view has already recorded it for the wheel (MouseOverDie, DieMouseX/Y,
// LastMouseX/Y) and updated the status read-outs, and a pending zoom window or pan drag
// takes the left button's press, moves and release instead of them.
// The status bar panels show statusChanged(x, y); the measure read-out is
// state.DieView.MeasureText. The tool tab index goes to state.DieView.Tab and the navigation
// toolbar's toggle buttons 7 and 9 to DieView.ZoomWindowPressed and DieView.PanPressed
// before NavTBclk("ZoomWindow") and NavTBclk("Pan").

#include "core/Services.h"
#include "core/ViewHooks.h"
#include "dieview/DieViewRenderer.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPainter;

namespace tess {

class OverviewWidget;
class Prompter;
struct ProgramState;

class DieViewWidget : public QWidget {
    Q_OBJECT
public:
    // mainHooks receives what the die view's own navigation logs and asks of the rest of
    // the window (history box, beeps); the view's redraws it handles itself.
    DieViewWidget(ProgramState &state, Prompter &prompter, ViewHooks &mainHooks, QWidget *parent = nullptr);
    // The same from the main window's services (state, prompter, its ViewHooks).
    explicit DieViewWidget(const Services &main, QWidget *parent = nullptr);
    ~DieViewWidget() override;

    // The redraw requests of the program (ViewHooks of the main window). The background
    // layer is rebuilt at the next paint, so a run of requests (a replayed script) costs one
    // rebuild; with the write flag (the KLD writer) it is rebuilt at once. The scales the
    // layer's ring drawing stores are stored at the request, never by a paint.
    void drawDieData();
    void drawBackgroundLayer(bool writeFlag = false);
    // DrawAllDiePads: every pad drawn again over the view as it is (rectangles filled, the
    // pads renumbered by hand yellow), until the next full redraw.
    void drawAllDiePads();
    // Rebuilds the background layer now if a request is pending.
    void ensureBackground();

    OverviewWidget *overview() const { return m_overview; }
    DieViewRenderer &renderer() { return m_renderer; }
    Services services();

    // The editing tools' mouse handling, called when no navigation tool is pending; x and
    // y are view units relative to the die picture's top-left corner.
    using MouseHandler = std::function<void(int button, int shift, float x, float y)>;
    MouseHandler toolMouseDown, toolMouseMove, toolMouseUp;
    // Rubber bands and drag previews of the editing tools: painted over the view at every
    // paint (for a preview, DrawDieData with DieView.Dragging set draws the selected pads).
    std::function<void(QPainter &)> paintOverlay;

    // Shows the die tab; a flip-chip design is always drawn there (set by wireDieView).
    std::function<void()> selectDieTab;
    // The view released the navigation toolbar's toggle buttons 7 and 9 itself (a right
    // click, or the end of a zoom window or pan drag taken in the measure tool): the window
    // shows DieView.ZoomWindowPressed and DieView.PanPressed again (set by wireDieView).
    std::function<void()> navButtonsChanged;

    // The screen's twips per pixel of this view.
    int twipsPerPixel() const;

signals:
    void statusChanged(const QString &x, const QString &y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    class Hooks;
    QPointF pictureMouse(const QPointF &widgetPos) const;
    void afterNavigation();
    void releaseNavButtons();
    // The background layer drawn again, at once with the write flag or at the next paint;
    // unlike a request of the program it stores nothing.
    void renderBackground(bool writeFlag);
    // What goes over the view's frame: pads drawn again, the rubber band, the tools' marks.
    void paintMarks(QPainter &p);

    ProgramState &m_state;
    Prompter &m_prompter;
    std::unique_ptr<Hooks> m_hooks;
    DieViewRenderer m_renderer;
    QPointer<OverviewWidget> m_overview;
    int m_wheelRest = 0;
    bool m_backgroundPending = false;
    bool m_padsOver = false;
    // The renderer's kept frame no longer shows the state (a redraw was asked for since).
    bool m_frameStale = true;
};

// The overview picture: the whole die (die tab) or the background layer (wire-bond tab),
// with the red frame of what the die view shows. Presses and drags move the die view.
class OverviewWidget : public QWidget {
    Q_OBJECT
public:
    OverviewWidget(DieViewWidget &view, ProgramState &state, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointF imagePos(const QPointF &widgetPos) const;
    DieViewWidget &m_view;
    ProgramState &m_state;
    // The view's layers as the overview shows them, kept until they change.
    QImage m_layerPicture;
    QList<qint64> m_layerKey;
    int m_wheelRest = 0;
};

} // namespace tess
