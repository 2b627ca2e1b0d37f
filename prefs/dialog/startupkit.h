// What the Startup page and the stand-alone screen-mode requester share: slots, texts, the state's hooks.
#pragma once

#include "pagekit.h"

#include "prefs/startup.h"

namespace stprf {

enum : WORD { S_TYPE = 1, S_MODES, S_DEPTH, S_COLOURS, S_DEPTHROW, S_OPTIONS, S_MAIN, S_COUNT };
// section "T" of ScreenModeStrings
enum : WORD {
    T_PROGRAM = 0, T_TITLE, T_SCREENTYPE, T_USEWB, T_NEWSCREEN, T_ASK, T_OPTIONS, T_MODE, T_LACED, T_NONLACED,
    T_SAMEASWB, T_COLOURS
};

const struct TemplateEntry *Template();
// The state of the object's form: the page's, or the stand-alone requester's data block.
struct StartupPage *StateOf(struct RequesterObject *object);
// Points the state at the options and fills the mode list and the Workbench depths; false without memory.
bool Setup(struct StartupPage *st, struct StartPrefs *prefs);
// The item hook of both forms; allMade once every object exists.
IPTR ObjectHook(struct StartupPage *st, struct ItemHookMsg *m, bool allMade, struct ObjectGroup *g);
void Store(struct StartupPage *st, struct ObjectGroup *g);

} // namespace stprf
