// Stand-ins for the story frames: one frame, which is the last.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct te;
struct TextLine;
WORD stg_FrameByNumber(struct te *te, UWORD frame);   /* 1: the last frame */
void stg_SetFrame(struct te *te, UWORD frame);        /* nothing */
void stg_CheckFit(struct te *te, struct TextLine *last);
void stg_SetPageFields(struct te *te, LONG page);   /* nothing */
struct CTAppData;
WORD stg_ActiveStoryAttr3(struct CTAppData *ad);     /* 0: no story text is being edited */
void stg_ActivateFirstFrame(struct CTAppData *ad);
struct StoryPrefs;
LONG stg_FindFrame(struct te *te, LONG x, LONG y);   /* -1: no frame there */
/* 0 done, 1 failed: 1, no frame is made */
LONG stg_NewFlow(struct CTAppData *ad, struct StoryPrefs *prefs, LONG x, LONG y, LONG width, WORD tool);
LONG stg_AddFrame(struct CTAppData *ad, LONG x, LONG y, LONG width, WORD link, WORD placement);
struct Rect32;
void stg_SetStoryParams(struct CTAppData *ad, const struct StoryPrefs *prefs, const struct Rect32 *rect);   /* nothing */
PLAT_EXTERN_C_END
