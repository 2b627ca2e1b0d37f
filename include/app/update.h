/* A changed settings part brought into a window: one handler per part that needs an update. */
#ifndef SB_APP_UPDATE_H
#define SB_APP_UPDATE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;

/* the six words of an update; their meaning is the part's (word 0 is never read) */
struct UpdRecord {
    IPTR ur_Words[6];
};
#define UPD_PARTS 46

typedef void (*UpdHandler)(struct WinContext *wc, const struct UpdRecord *args);
/* the handler of a part, NULL for an empty slot or a part outside 0..45 */
UpdHandler upd_Handler(WORD part);
void upd_Dispatch(struct WinContext *wc, WORD part, WORD busyPointer, struct UpdRecord *args);

/* document item options: 1 force, 2 old DocPrefs, 3 new, 4 redraw, 5 old HyPrefs */
void upd_DocPrefs(struct WinContext *wc, const struct UpdRecord *args);
/* display settings: 2 old, 3 new (the document's, given back as it was when the new scale cannot be had) */
void upd_DispPrefs(struct WinContext *wc, const struct UpdRecord *args);
/* hyphenation: 1 redraw, 2 old HyPrefs, 3 new */
void upd_HyPrefs(struct WinContext *wc, const struct UpdRecord *args);
void upd_SplPrefs(struct WinContext *wc, const struct UpdRecord *args);
void upd_ColorPrefs(struct WinContext *wc, const struct UpdRecord *args);
void upd_ScreenColors(struct WinContext *wc, const struct UpdRecord *args);
void upd_MacroPrefs(struct WinContext *wc, const struct UpdRecord *args);
void upd_FontPrefs(struct WinContext *wc, const struct UpdRecord *args);
/* page setup: every section's text edits take the page and section settings (words unused) */
void upd_PgePrefs(struct WinContext *wc, const struct UpdRecord *args);
/* button strips: 3 a strip set to take in place of the document's (or the document's own, or 0) */
void upd_ToolStrip(struct WinContext *wc, const struct UpdRecord *args);
/* tool-window placements: 2 old PalettePrefs, 3 new */
void upd_ToolWindows(struct WinContext *wc, const struct UpdRecord *args);
/* table settings: 1 action (0 new table from 2; 2 or 3 apply 3 with the rectangle 4 to the selected table) */
void upd_TablePrefs(struct WinContext *wc, const struct UpdRecord *args);
/* text frame settings: 1 action (2 or 3 apply 3 with the rectangle 4 to the selected frames) */
void upd_StoryPrefs(struct WinContext *wc, const struct UpdRecord *args);

PLAT_EXTERN_C_END

#endif
