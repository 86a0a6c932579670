#pragma once

#include <QString>
#include <QStringList>

namespace tess {

// Redraws and window refreshes that logic asks for. The main window implements it;
// the default does nothing, which is what a run without windows wants.
class ViewHooks {
public:
    virtual ~ViewHooks() = default;
    virtual void drawDieData() {}
    virtual void drawBackgroundLayer() {}
    virtual void loadPropertiesForm() {}  // LoadForm of the Properties window
    virtual void updateMenus() {}         // caption and enabled states
    virtual void historyAdded(int /*number*/, const QString & /*line*/) {}
    virtual void processEvents() {}       // let pending window events through
    virtual void beep() {}
    virtual void showSnapSet() {}         // the wire-bond sub-toolbar with the snap buttons
};

// Records the calls, for tests.
class RecordingViewHooks : public ViewHooks {
public:
    void drawDieData() override { calls << QStringLiteral("DrawDieData"); }
    void drawBackgroundLayer() override { calls << QStringLiteral("DrawBackgroundLayer"); }
    void loadPropertiesForm() override { calls << QStringLiteral("LoadForm"); }
    void updateMenus() override { calls << QStringLiteral("UpdateMenus"); }
    void historyAdded(int number, const QString &line) override
    {
        calls << QStringLiteral("History %1 %2").arg(number).arg(line);
    }
    void beep() override { calls << QStringLiteral("Beep"); }
    QStringList calls;
};

} // namespace tess
