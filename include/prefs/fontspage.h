/* The Fonts page of the Preferences dialog: the list of fonts every document preloads (FontPrefs). */
#ifndef SB_PREFS_FONTSPAGE_H
#define SB_PREFS_FONTSPAGE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct TabPage;
struct Node;

/* The page's init hook: 1, also without memory (an empty page). */
ULONG fntp_InitPage(struct TabPage *page);

/* New list nodes come from AllocNode, or from this seam (tests make it fail); NULL restores it. */
typedef struct Node *(*FntpNodeFunc)(ULONG payload);
void fntp_SetNodeSeam(FntpNodeFunc fn);

PLAT_EXTERN_C_END

#endif
