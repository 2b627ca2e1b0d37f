/* The ruler guides: two sorted lists of positions (ad_GuideLists: 0 horizontal, y within the page; 1 vertical,
 * x from the page's left; 1/720 inch), their hit test and the commands 322-325. */
#ifndef SCRIBORA_STYLES_GUIDES_H
#define SCRIBORA_STYLES_GUIDES_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct PrefList;
struct Node;

/* the most guides a list holds (its count is 16 bits) */
#define SG_MAXGUIDES 32767

/* the position of a guide node */
LONG sg_GuidePosition(const struct Node *node);
/* 1 inserted in order, 0 not (already there: *already 1; no memory or a full list: 0) */
WORD sg_InsertGuide(struct PrefList *list, LONG position, WORD *already);
/* unlinks and frees the node; a marked one (ad_HitGuide) is forgotten with its bits */
void sg_RemoveGuideNode(struct CTAppData *ad, struct PrefList *list, struct Node *node);
/* a shown guide within 2 pixels of the document point: marked in ad_HitGuide and GUIDEF_HITDIR, TRUE */
BOOL sg_HitGuide(struct CTAppData *ad, LONG x, LONG y);

/* commands 322-325 */
LONG sg_ToggleSnap(struct WinContext *wc, struct CTAppData *ad);
LONG sg_ToggleShow(struct WinContext *wc, struct CTAppData *ad);
LONG sg_AddGuide(struct WinContext *wc, struct CTAppData *ad, WORD direction, LONG position);
LONG sg_RemoveGuide(struct WinContext *wc, struct CTAppData *ad, WORD direction, LONG number);

PLAT_EXTERN_C_END

#endif
