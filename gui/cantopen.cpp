// The message shown when a font file or a style's font cannot be opened.
#include "gui/msgreq.h"

#include "app/loctables.h"

#include "plat/calllog.h"

extern "C" void crsec_CantOpenMsg(struct WinContext *wc) {
    rt_ReportCall("crsec_CantOpenMsg", 0, IPTR(wc), 0, 0);
    const CONST_STRPTR section = reinterpret_cast<CONST_STRPTR>("CANTOPENMSG");
    rq_EasyRequest(wc, 1, 1, 1, 1, FontMsgStrings, section, section, 1, 0);
}
