/* What the rest of the program asks of the story frames: the commands that make frames, the text engine's
 * frame questions (through a te's story object), the Frame settings and the page-number fields in frames.
 * Results of the commands: 0 done, 1 failed (nothing made). */
#ifndef SB_STORIES_STORYCMDS_H
#define SB_STORIES_STORYCMDS_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct te;
struct TextLine;
struct CTAppData;
struct StoryPrefs;
struct Rect32;
struct DocObject;

/* a frame with a new flow: x, y, width -1 for the defaults; tool 0 activates it for typing */
LONG stg_NewFlow(struct CTAppData *ad, struct StoryPrefs *prefs, LONG x, LONG y, LONG width, WORD tool);
struct DocObject *stg_NewStoryObject(struct CTAppData *ad, struct StoryPrefs *prefs, struct te *te, LONG x, LONG y,
                                     LONG width);
/* placement 0 the default place, 1 at y across the columns, 2 at x, y, width; link 0 after the active frame,
 * 1 before it */
LONG stg_AddFrame(struct CTAppData *ad, LONG x, LONG y, LONG width, WORD link, WORD placement);
ULONG stg_LastNewFrame(struct CTAppData *ad);   /* the id of the frame the last command made (0: none) */
WORD stg_IsLastFrame(struct te *te, UWORD frame);   /* 1: that live frame is the last of the flow */
void stg_SetFrame(struct te *te, UWORD frame);
LONG stg_FindFrame(struct te *te, LONG x, LONG y);   /* document units; -1: no frame there */
LONG stg_FramePage(struct te *te, UWORD frame);      /* 0 without a story */
void stg_CheckFit(struct te *te, struct TextLine *last);
LONG stg_SelectionHasStory(struct CTAppData *ad);
void stg_GetStoryParams(struct CTAppData *ad, struct StoryPrefs *prefs, struct Rect32 *rect);
void stg_SetStoryParams(struct CTAppData *ad, const struct StoryPrefs *prefs, const struct Rect32 *rect);
WORD stg_ActiveStoryAttr3(struct CTAppData *ad);     /* 0: no story text is being edited */
void stg_ActivateFirstFrame(struct CTAppData *ad);
void stg_SetAllFlag400(struct CTAppData *ad);
void stg_RefreshPageFields(struct CTAppData *ad, struct te *te);
void stg_SetPageFields(struct te *te, LONG page);

/* the macro table's entries 41 and 42 (stories/storymacros.cpp): the new frame's id, 0 none made */
ULONG mft_NewFrame(struct CTAppData *ad, LONG x, LONG y, LONG width);
ULONG mft_AttachNewFrame(struct CTAppData *ad, LONG x, LONG y, LONG width);

/* the text-flow code of the settings and a frame's wrap mode */
WORD stg_FlowToWrapOnCreate(WORD flow);   /* 1->1, 3->2, 4->0, other->1 */
WORD stg_FlowToWrapOnApply(WORD flow);    /* 1->1, 3->2, other->0 */
WORD stg_WrapToFlow(WORD wrap);           /* bit 0 -> 1, bit 1 -> 3, else 4 */

PLAT_EXTERN_C_END

#endif
