/*
 * Points the host's callbacks at the stacked device editor, so picks and prompts from the die view
 * change its lists, texts and modes.
 */
#include "editors/StackedPicks.h"

#include "editing/DieTools.h"
#include "editors/StackedController.h"

namespace tess {

void ConnectStackedPicks(DieToolHost &host, StackedController &editor)
{
    // The lambdas copy this pointer, so the editor must outlive any use of the callbacks.
    StackedController *c = &editor;
    host.tickPin = [c](int list, const QString &name) { return c->TickPin(list, name); };
    host.loadPins = [c] { c->LoadPins(); };
    host.placePicked = [c] { c->PlacePickedPads(); };
    host.pickPlacePrompt = [c](const QString &text) {
        c->PnPtxt = text;
        c->Changed();
    };
    host.stitchPrompt = [c](const QString &text) {
        c->StchTxt = text;
        c->Changed();
    };
    host.stitchModeOff = [c] { c->StitchModeOff(); };
    host.showStackedPin = [c](const QString &name) {
        c->SyncPins();
        // Ticks the lines bearing the name and unticks the rest.
        for (PinLine &l : c->Pins[0])
            l.ticked = l.text == name;
        c->Changed();
    };
}

} // namespace tess
