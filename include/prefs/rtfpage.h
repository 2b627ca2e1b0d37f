/* The font substitution page ("RTF") of the Preferences dialog: which RTF font name stands for which document
 * font (RTFFontPrefs). Command 318 shows it alone with a FontMapPreset (prefs/fontmap.h) as its argument. */
#ifndef SB_PREFS_RTFPAGE_H
#define SB_PREFS_RTFPAGE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct TabPage;
struct Node;

/* The page's init hook: 1, also without memory (an empty page). Its user data is command 318's preset or
 * NULL. */
ULONG fmap_InitPage(struct TabPage *page);

/* New mappings come from AllocNode, or from this seam (tests make it fail); NULL restores it. */
typedef struct Node *(*FmapNodeFunc)(ULONG payload);
void fmap_SetNodeSeam(FmapNodeFunc fn);

PLAT_EXTERN_C_END

#endif
