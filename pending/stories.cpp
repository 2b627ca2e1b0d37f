/*
 * Logs the story frame calls and answers as if there were a single frame that cannot be added to.
 */
#include "pending/stories.h"
#include "pending/report.h"

// Whatever the number, the answer is 1, the last frame, so a walk that stops at the last frame
// ends at once.
WORD stg_FrameByNumber(struct te *a1, UWORD a2) {
    pnd_Report("stg_FrameByNumber", 0, IPTR(a1), IPTR(a2));
    return 1;
}
void stg_SetFrame(struct te *a1, UWORD a2) { pnd_Report("stg_SetFrame", 0, IPTR(a1), IPTR(a2)); }
void stg_CheckFit(struct te *a1, struct TextLine *a2) { pnd_Report("stg_CheckFit", 0, IPTR(a1), IPTR(a2)); }
void stg_SetPageFields(struct te *a1, LONG a2) { pnd_Report("stg_SetPageFields", 0, IPTR(a1), IPTR(a2)); }
WORD stg_ActiveStoryAttr3(struct CTAppData *a1) {
    pnd_Report("stg_ActiveStoryAttr3", 0, IPTR(a1));
    return 0;
}
void stg_ActivateFirstFrame(struct CTAppData *a1) { pnd_Report("stg_ActivateFirstFrame", 0, IPTR(a1)); }
LONG stg_FindFrame(struct te *a1, LONG a2, LONG a3) {
    pnd_Report("stg_FindFrame", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    // -1 rather than 0, which could be read as a frame number.
    return -1;
}
LONG stg_NewFlow(struct CTAppData *a1, struct StoryPrefs *a2, LONG a3, LONG a4, LONG a5, WORD a6) {
    // Position and width take the three words, so the other arguments are only cast to void.
    pnd_Report("stg_NewFlow", 0, IPTR(a3), IPTR(a4), IPTR(a5));
    (void)a1;
    (void)a2;
    (void)a6;
    return 1;
}
LONG stg_AddFrame(struct CTAppData *a1, LONG, LONG, LONG, WORD a5, WORD a6) {
    pnd_Report("stg_AddFrame", 0, IPTR(a1), IPTR(a5), IPTR(a6));
    // 1 means failed, so a caller must not expect a new frame.
    return 1;
}
void stg_SetStoryParams(struct CTAppData *a1, const struct StoryPrefs *a2, const struct Rect32 *a3) {
    pnd_Report("stg_SetStoryParams", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
