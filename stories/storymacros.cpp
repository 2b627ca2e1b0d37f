// The macro table's frame entries: a frame with a new flow at a place, and a frame at a place attached after
// the active frame. Each answers the new frame's id, 0 when none was made.
#include "stories/storycmds.h"

#include "app/window.h"

#include "plat/calllog.h"

ULONG mft_NewFrame(struct CTAppData *ad, LONG x, LONG y, LONG width) {
    rt_ReportCall("mft_NewFrame", 0, IPTR(ad), IPTR(x), IPTR(y));
    if (!ad) return 0;
    return stg_NewFlow(ad, &ad->ad_Prefs.dp_StoryPrefs, x, y, width, 1) == 0 ? stg_LastNewFrame(ad) : 0;
}

ULONG mft_AttachNewFrame(struct CTAppData *ad, LONG x, LONG y, LONG width) {
    rt_ReportCall("mft_AttachNewFrame", 0, IPTR(ad), IPTR(x), IPTR(y));
    if (!ad) return 0;
    return stg_AddFrame(ad, x, y, width, 0, 2) == 0 ? stg_LastNewFrame(ad) : 0;
}
