// The pointer's colour bar (screen pen 17) and pointer shape, which the Colors page and the chooser set.
#pragma once

#include "prefs/dialog.h"

struct ViewPort;

#define CLR_POINTER_PEN 17
#define CLR_POINTER_SHAPE 4

void clr_SetPen(struct ViewPort *viewPort, LONG pen, ULONG rgb);
// shape 0: the normal pointer
void clr_SetPointerShape(struct WinContext *requester, LONG shape);
struct ViewPort *clr_ViewOf(struct WinContext *window);
