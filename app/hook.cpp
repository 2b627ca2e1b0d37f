// ops_init: every call-back the program hands the shell is a Hook filled here.
#include "app/window.h"

void ops_init(struct Hook *hook, HOOKFUNC function, APTR data) {
    hook->h_Entry = function ? rt_HookEntry : nullptr;
    hook->h_SubEntry = function;
    hook->h_Data = data;
}
