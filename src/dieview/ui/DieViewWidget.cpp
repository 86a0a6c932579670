/*
 * Connects the die view and its overview to Qt: mouse and wheel events become calls to the
 * navigation functions, and paint events show what those left in the shared state. The die view
 * turns pixels into view units before passing a position on, while the overview works in pixels.
 * Navigation asks for redraws through the hooks handed over by services(), which lead back into
 * the view; these requests mostly set flags, and the work waits for the next paint. The background
 * layer is rebuilt by whichever of the two widgets needs it first.
 */
#include "dieview/ui/DieViewWidget.h"

#include "core/ProgramState.h"
#include "core/Services.h"
#include "core/TextHelpers.h"
#include "dieview/DieCanvas.h"
#include "dieview/DieDraw.h"
#include "dieview/Navigation.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace tess {

// The view's own redraws, everything else passed on to the main window.
class DieViewWidget::Hooks : public ViewHooks {
public:
    // Holds references only, so it can be made while the view is still under construction; the
    // main window's hooks must outlive the view.
    Hooks(DieViewWidget &w, ViewHooks &main) : w_(w), main_(main) {}
    void drawDieData() override { w_.drawDieData(); }
    void drawBackgroundLayer() override { w_.drawBackgroundLayer(); }
    void loadPropertiesForm() override { main_.loadPropertiesForm(); }
    void updateMenus() override { main_.updateMenus(); }
    void historyAdded(int number, const QString &line) override { main_.historyAdded(number, line); }
    void processEvents() override { main_.processEvents(); }
    void beep() override { main_.beep(); }

private:
    DieViewWidget &w_;
    ViewHooks &main_;
};

namespace {

int buttonValue(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// A move reports the buttons held, as a mask.
int heldButtons(Qt::MouseButtons b)
{
    // Buttons held together add up: left and right give 3.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int shiftValue(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

DieViewWidget::DieViewWidget(ProgramState &state, Prompter &prompter, ViewHooks &mainHooks, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_prompter(prompter),
      m_hooks(std::make_unique<Hooks>(*this, mainHooks)),
      m_renderer(state),
      m_overview(new OverviewWidget(*this, state))
{
    setObjectName(QStringLiteral("DiePic"));
    // Qt doesn't clear the widget before painting, so paintEvent has to cover its whole area; it
    // does so with a frame of the widget's size. Mouse tracking below delivers moves with no
    // button held, which the read-outs and a box drawn by two clicks depend on.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 64);
}

DieViewWidget::DieViewWidget(const Services &main, QWidget *parent)
    : DieViewWidget(main.state, main.prompter, main.view, parent)
{
}

DieViewWidget::~DieViewWidget()
{
    // Qt deletes child widgets along with their parent, so the overview is deleted here only while
    // it has none.
    if (m_overview && !m_overview->parent())
        delete m_overview;
}

Services DieViewWidget::services() { return Services{m_state, m_prompter, *m_hooks}; }

// The fallback also keeps the result above zero, since the painting code divides by it.
int DieViewWidget::twipsPerPixel() const { return m_state.TwipsPerPixelX > 0 ? m_state.TwipsPerPixelX : 15; }

void DieViewWidget::drawDieData()
{
    // A flip-chip redraw returns the view to the die tab.
    if (m_state.Technology && m_state.DieView.Tab != 0 && !m_state.SuppressRedraw) {
        if (selectDieTab)
            selectDieTab();
        else
            m_state.DieView.Tab = 0;
    }
    // A redraw of the die data drops the pads drawn on top and marks the kept frame as outdated.
    // update() only schedules a paint, so several requests in a row cost one.
    m_padsOver = false;
    m_frameStale = true;
    update();
    if (m_overview)
        m_overview->update();
}

void DieViewWidget::drawAllDiePads()
{
    // The next drawDieData clears this flag again, so the call has to come after such a redraw,
    // not before it.
    m_padsOver = true;
    update();
}

void DieViewWidget::drawBackgroundLayer(bool writeFlag)
{
    // What the layer stores it stores now, as a layer drawn at once would; its picture may
    // wait for the next paint, which changes nothing.
    StoreBackgroundLayerScales(m_state);
    renderBackground(writeFlag);
}

void DieViewWidget::renderBackground(bool writeFlag)
{
    // With writeFlag the layer is rebuilt at once, which also settles a rebuild still waiting.
    // Otherwise it is only noted, and any number of requests before the next paint lead to a
    // single rebuild.
    if (writeFlag) {
        m_backgroundPending = false;
        m_renderer.rebuildBackground(true);
    } else {
        m_backgroundPending = true;
    }
    drawDieData();
}

void DieViewWidget::ensureBackground()
{
    if (!m_backgroundPending)
        return;
    m_backgroundPending = false;
    m_renderer.rebuildBackground(false);
}

QPointF DieViewWidget::pictureMouse(const QPointF &pos) const
{
    // With 15 units per pixel and the picture's corner at 300, pixel 100 becomes 1200. The result
    // changes when the picture moves, so a position taken before a move no longer fits after it.
    const int tpp = twipsPerPixel();
    return {pos.x() * tpp - m_state.DieView.PicLeft, pos.y() * tpp - m_state.DieView.PicTop};
}

void DieViewWidget::paintMarks(QPainter &p)
{
    if (m_padsOver) {
        DieCanvas c(p, m_state);
        DrawAllDiePads(c);
    }
    // The rubber band of the zoom window or the pan drag.
    const DieViewState &v = m_state.DieView;
    const QString &nav = m_state.NavMode;
    if ((nav == QLatin1String("2") || nav == QLatin1String("22")) && m_state.Zoom != 0) {
        const int tpp = twipsPerPixel();
        // The reverse of pictureMouse, with Zoom put back in: a box corner at 600, Zoom 2, the
        // picture at 300 and 15 units per pixel give pixel 100.
        const QPointF a((m_state.Zoom * v.ZoomBoxX1 + v.PicLeft) / tpp, (m_state.Zoom * v.ZoomBoxY1 + v.PicTop) / tpp);
        const QPointF b((m_state.Zoom * v.ZoomBoxX2 + v.PicLeft) / tpp, (m_state.Zoom * v.ZoomBoxY2 + v.PicTop) / tpp);
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The one-character mode is the zoom window. Its corners are sorted only when the drag
        // ends, so the rectangle is normalized for a box drawn to the left or upwards.
        if (nav.size() == 1)
            p.drawRect(QRectF(a, b).normalized());
        else
            p.drawLine(a, b);
    }
    if (paintOverlay)
        paintOverlay(p);
}

void DieViewWidget::paintEvent(QPaintEvent *)
{
    // Runs before any drawing, as both ways below build on the background layer.
    ensureBackground();
    QPainter w(this);
    if (m_state.NavMode == QLatin1String("22") && m_state.Zoom != 0) {
        // A pan drag: the last frame moved by the drag, drawn anew only where it comes into
        // view; the marks go over it on the screen, so that the kept frame stays clean for the
        // next step. A frame that no longer shows the state is drawn whole first.
        if (m_frameStale || !m_renderer.hasFrame(size())) {
            m_renderer.renderFrame(size());
            m_frameStale = false;
        }
        const DieViewState &v = m_state.DieView;
        const int tpp = twipsPerPixel();
        // The drag is turned into whole pixels: a distance of 300 at Zoom 2 with 15 units per
        // pixel moves the frame by 40. The state's picture corner changes only when the drag is
        // finished.
        w.drawImage(0, 0, m_renderer.movedFrame(int(std::lround((v.ZoomBoxX2 - v.ZoomBoxX1) * m_state.Zoom / tpp)),
                                                int(std::lround((v.ZoomBoxY2 - v.ZoomBoxY1) * m_state.Zoom / tpp))));
        paintMarks(w);
        return;
    }
    QImage &frame = m_renderer.renderFrame(size());
    {
        // The block ends this painter before the frame is drawn to the screen, so the image is not
        // read while it is still being painted on.
        QPainter p(&frame);
        paintMarks(p);
    }
    // The marks are in the kept frame now: a pan drag draws it again before it moves it.
    m_frameStale = true;
    w.drawImage(0, 0, frame);
}

void DieViewWidget::resizeEvent(QResizeEvent *)
{
    const int tpp = twipsPerPixel();
    // The view size must be set before ScaleWorld, which derives the overview's proportions from
    // it.
    SetDieViewSize(m_state, float(width() * tpp), float(height() * tpp));
    ScaleWorld(m_state, m_state.DiePicFile);
    // A new size comes from the window system, at no fixed point of a session: the layer is
    // drawn again for it, and the program's scales stay as the requests left them.
    renderBackground(false);
}

void DieViewWidget::afterNavigation()
{
    setCursor(m_state.DieView.NavPointer ? Qt::SizeAllCursor : Qt::ArrowCursor);
    update();
    if (m_overview)
        m_overview->update();
}

void DieViewWidget::releaseNavButtons()
{
    // The flags are cleared before the callback, so whoever listens already sees the released
    // state.
    DieViewState &v = m_state.DieView;
    v.ZoomWindowPressed = false;
    v.PanPressed = false;
    v.NavPointer = false;
    if (navButtonsChanged)
        navButtonsChanged();
}

void DieViewWidget::mousePressEvent(QMouseEvent *e)
{
    const QPointF pos = pictureMouse(e->position());
    const int button = buttonValue(e->button());
    DieViewState &v = m_state.DieView;
    // The middle button centres in whatever mode is active. The right button cancels navigation
    // and still reaches the tool, and the left one belongs to navigation as long as a mode is set.
    // Without a picture the middle button goes to the tool like an ordinary press.
    if (button == 4 && m_state.Zoom != 0) {
        CenterOnMousePoint(services());
    } else if (button == 2) {
        m_state.NavMode.clear();
        releaseNavButtons();
        if (toolMouseDown)
            toolMouseDown(button, shiftValue(e->modifiers()), float(pos.x()), float(pos.y()));
    } else if (button == 1 && !m_state.NavMode.isEmpty()) {
        ZoomPanStart(services(), float(pos.x()), float(pos.y()));
    } else if (toolMouseDown) {
        toolMouseDown(button, shiftValue(e->modifiers()), float(pos.x()), float(pos.y()));
    }
    afterNavigation();
}

void DieViewWidget::mouseMoveEvent(QMouseEvent *e)
{
    const QPointF pos = pictureMouse(e->position());
    // The position is recorded before anything else, so the read-outs and the wheel know it
    // whether navigation or a tool takes the move.
    DieViewMouseMoved(m_state, float(pos.x()), float(pos.y()));
    emit statusChanged(m_state.DieView.StatusX, m_state.DieView.StatusY);
    // A drag needs a die size; without one the move goes to the tool even though a mode is set.
    if (m_state.Zoom != 0 && !m_state.NavMode.isEmpty() && TextToNumber(m_state.DieWidth) != 0
        && TextToNumber(m_state.DieHeight) != 0) {
        ZoomPanDrag(services(), float(pos.x()), float(pos.y()));
        update();
    } else if (toolMouseMove) {
        toolMouseMove(heldButtons(e->buttons()), shiftValue(e->modifiers()), float(pos.x()), float(pos.y()));
    }
}

void DieViewWidget::mouseReleaseEvent(QMouseEvent *e)
{
    const QPointF pos = pictureMouse(e->position());
    if (m_state.Zoom != 0 && !m_state.NavMode.isEmpty()) {
        ZoomPanFinish(services(), float(pos.x()), float(pos.y()));
        // The measure tool takes one zoom window or pan at a time.
        if (m_state.EditMode == QLatin1String("Measure") && m_state.NavMode.isEmpty())
            releaseNavButtons();
        afterNavigation();
    } else if (toolMouseUp) {
        toolMouseUp(buttonValue(e->button()), shiftValue(e->modifiers()), float(pos.x()), float(pos.y()));
    }
}

void DieViewWidget::wheelEvent(QWheelEvent *e)
{
    const QPointF pos = pictureMouse(e->position());
    DieViewMouseMoved(m_state, float(pos.x()), float(pos.y()));
    // One step is 120 units and the remainder is kept: a wheel that sends 40 at a time acts on
    // every third event, and 300 at once makes two steps and leaves 60.
    m_wheelRest += e->angleDelta().y();
    bool acted = false;
    while (m_wheelRest >= 120 || m_wheelRest <= -120) {
        if (m_wheelRest > 0) {
            WheelZoomIn(services());
            m_wheelRest -= 120;
        } else {
            WheelZoomOut(services());
            m_wheelRest += 120;
        }
        acted = true;
        // Further steps zoom about the same point, now at the view centre.
        DieViewMouseMoved(m_state, m_state.DieView.ViewWidth / 2 - m_state.DieView.PicLeft,
                          m_state.DieView.ViewHeight / 2 - m_state.DieView.PicTop);
    }
    if (acted) {
        // The die point that was under the mouse now lies at the view centre, so the pointer is
        // moved there to stay on it.
        QCursor::setPos(mapToGlobal(QPoint(width() / 2, height() / 2)));
        afterNavigation();
    }
    e->accept();
}

// ---- Overview ----------------------------------------------------------------------------

OverviewWidget::OverviewWidget(DieViewWidget &view, ProgramState &state, QWidget *parent)
    : QWidget(parent), m_view(view), m_state(state)
{
    setObjectName(QStringLiteral("WorldX"));
    setMouseTracking(true);
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

QSize OverviewWidget::sizeHint() const { return QSize(160, heightForWidth(160)); }

int OverviewWidget::heightForWidth(int w) const
{
    const DieViewState &v = m_state.DieView;
    // Until the view has a size the overview assumes 4:3, so a width of 160 gives a height of 120.
    // The result is at least 1, which keeps a very flat view from yielding no height.
    const double a = v.ViewWidth > 0 ? double(v.ViewHeight) / v.ViewWidth : 0.75;
    return std::max(1, int(std::lround(w * a)));
}

QPointF OverviewWidget::imagePos(const QPointF &p) const
{
    // Takes off the margin around the image, as the overview functions expect positions relative
    // to the image and add the margin back themselves.
    return {p.x() - m_state.DieView.ImageLeft, p.y() - m_state.DieView.ImageTop};
}

void OverviewWidget::resizeEvent(QResizeEvent *)
{
    // The width must be stored first, because ScaleWorld computes the box and the image from it.
    SetOverviewWidth(m_state, float(width()));
    ScaleWorld(m_state, m_state.DiePicFile);
}

void OverviewWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const DieViewState &v = m_state.DieView;
    const QRectF image(v.ImageLeft, v.ImageTop, v.ImageWidth, v.ImageHeight);
    if (v.Tab == 1) {
        // A waiting rebuild is done before the key is compared, so the key describes the layer
        // that will be shown.
        m_view.ensureBackground();
        DieViewRenderer &r = m_view.renderer();
        // The view as it shows under its drawing: the background layer and the die picture
        // over it, so the overview matches the view instead of a bare black layer.
        const auto key = [&] {
            return QList<qint64>{r.backgroundBuilds(), r.lateRenders(), m_state.DiePicture.cacheKey(),
                                 qint64(v.PicLeft), qint64(v.PicTop), qint64(v.PicWidth), qint64(v.PicHeight),
                                 m_view.width(), m_view.height()};
        };
        // Rendering and shrinking the whole view is costly, so the result is kept until the layer,
        // the die picture, its place or the view's size changes. The overview's own size is not in
        // the key and is compared separately.
        if (key() != m_layerKey || m_layerPicture.size() != image.size().toSize()) {
            // At least one pixel each way, as a painter cannot work on an empty image.
            QImage shot(m_view.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            {
                QPainter sp(&shot);
                r.paintLayers(sp, shot.size());
            }
            m_layerPicture = shot.scaled(image.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The key is taken again after painting, so if paintLayers itself raises a count, the
            // next paint doesn't render the same picture once more.
            m_layerKey = key();
        }
        p.drawImage(image.topLeft(), m_layerPicture);
    } else if (!v.OverviewFile.isEmpty() && !m_state.DiePicture.isNull()) {
        p.drawImage(image, m_state.DiePicture);
    }
    if (v.Tab == 0) {
        p.setPen(QPen(Qt::yellow, 2));
        p.drawRect(image);
    }
    // The frame has a meaning only once ScaleWorld has set a reference width.
    if (m_state.Zoom != 0 && v.RefPicWidth != 0) {
        p.setPen(QPen(Qt::red, 2));
        p.drawRect(QRectF(QPointF(v.FrameLeft, v.FrameTop), QPointF(v.FrameRight, v.FrameBottom)));
    }
}

void OverviewWidget::mousePressEvent(QMouseEvent *e)
{
    const QPointF p = imagePos(e->position());
    OverviewMouseDown(m_view.services(), buttonValue(e->button()), float(p.x()), float(p.y()));
    update();
}

void OverviewWidget::mouseMoveEvent(QMouseEvent *e)
{
    const QPointF p = imagePos(e->position());
    OverviewMouseMove(m_view.services(), 0, float(p.x()), float(p.y()));
    update();
}

void OverviewWidget::mouseReleaseEvent(QMouseEvent *e)
{
    const QPointF p = imagePos(e->position());
    OverviewMouseUp(m_view.services(), buttonValue(e->button()), float(p.x()), float(p.y()));
}

void OverviewWidget::mouseDoubleClickEvent(QMouseEvent *)
{
    OverviewDoubleClick(m_view.services());
    update();
}

void OverviewWidget::wheelEvent(QWheelEvent *e)
{
    // The wheel over the overview zooms about the die point under the mouse there.
    const QPointF p = imagePos(e->position());
    // Translates the overview position into the die point that the wheel functions centre on. That
    // point is kept in picture units at zoom 1, so further steps of the same event aim at the same
    // spot without setting it again.
    OverviewMouseMove(m_view.services(), 0, float(p.x()), float(p.y()));
    m_wheelRest += e->angleDelta().y();
    bool acted = false;
    while (m_wheelRest >= 120 || m_wheelRest <= -120) {
        if (m_wheelRest > 0) {
            WheelZoomIn(m_view.services());
            m_wheelRest -= 120;
        } else {
            WheelZoomOut(m_view.services());
            m_wheelRest += 120;
        }
        acted = true;
    }
    if (acted) {
        QCursor::setPos(mapToGlobal(e->position().toPoint()));
        update();
    }
    e->accept();
}

} // namespace tess
