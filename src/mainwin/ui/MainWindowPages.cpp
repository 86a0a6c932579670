// The two pages under the outer tabs: the net list page, and the die page with its tool tabs,
// navigation pad, overview, quick-pick panel, die view and rotation controls.

#include "mainwin/ui/MainWindow.h"

#include "core/ProgramState.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tess {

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
    // The labels keep their height in a box of their own, which the panel cuts off at its foot
    // when short of room: squeezed, each label would draw its text over its neighbour's.
    auto *picks = new QWidget(quickPanel_);
    auto *qp = new QVBoxLayout(picks);
    qp->setContentsMargins(0, 0, 0, 0);
    qp->setSpacing(2);
    qp->setSizeConstraint(QLayout::SetFixedSize);
    auto *panel = new QVBoxLayout(quickPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(picks, 0, Qt::AlignTop | Qt::AlignLeft);
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(picks);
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

} // namespace tess
