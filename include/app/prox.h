/* The speller engine record of a document window and the hyphenation set-up. */
#ifndef SB_APP_PROX_H
#define SB_APP_PROX_H

#include "text/te.h"

PLAT_EXTERN_C_BEGIN

/* 32 bytes from the window's pool. It starts with the text engine's HyphRec, so the line fitter and the
 * engine read the same language word. */
struct SpellEngine {
    struct HyphRec  se_Hyph;       /* hr_Language: the document's speller language */
    UWORD           se_Pad[3];
    struct MemPool *se_Pool;       /* the window's pool (ctm_ProxGlbInit) */
    APTR            se_Words[2];   /* the engine's own: [0] the hyphenation patterns (sbspell's handle, NULL
                                      without them), [1] the document's 8-byte language code that sah_init
                                      picks the patterns by */
};
PLAT_STATIC_ASSERT(sizeof(struct SpellEngine) == 32, "the engine record is 32 bytes");

void ctm_InitProx(struct WinContext *wc, struct CTAppData *ad);
void ctm_ProxGlbInit(struct WinContext *wc, struct SpellEngine *engine);
WORD ctm_InitSAHyph(struct WinContext *wc, struct CTAppData *ad);
void ctm_ExitSAHyph(struct WinContext *wc, struct CTAppData *ad);
void ctm_ExitProx(struct WinContext *wc, struct CTAppData *ad);

LONG top_init(struct SpellEngine *engine);
LONG top_exit(struct SpellEngine *engine);
LONG sah_init(WORD language, CONST_STRPTR dir, LONG method, struct SpellEngine *engine);
LONG sah_exit(struct SpellEngine *engine);

PLAT_EXTERN_C_END

#endif
