/* A document window's frame parts drawn, and its gadgets taken off before a size change and put back after it. */
#ifndef SB_APP_WINFACE_H
#define SB_APP_WINFACE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct IntuiMessage;

/* the strip box, panel frame, rulers, tab strip and text; nothing while the window must not redraw */
void ctm_DrawMain(struct WinContext *wc);
/* once before a size change (the message is not read): the bars' bands kept by placeholders, gadgets off */
void ctm_SizePrepare(struct WinContext *wc, struct IntuiMessage *message);
/* after a prepared size change: laid out for the new size, the gadgets back, what changed drawn */
void ctm_SizeWin(struct WinContext *wc);

PLAT_EXTERN_C_END

#endif
