// Stand-ins for the paragraph and character formats and their dialogs: the dialogs are cancelled, nothing is
// set or copied.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct TextPara;
struct TextAttr;
struct ParPrefs;
struct TypePrefs;
LONG pgs_DoPageSetup(struct WinContext *window);                                   /* -1: cancelled */
LONG pf_DoParagraphDialog(struct WinContext *window, WORD flag);                   /* -1: cancelled */
/* the character settings requester on prefs (NULL: the current text), -1: cancelled */
LONG cf_DoTypeSpecsDialog(struct WinContext *window, struct TypePrefs *prefs, WORD flag);
/* a tab stop into the paragraph: -1 no memory (the only answer), 1 already there, else set */
LONG rul_InsertTabStop(struct WinContext *window, struct CTAppData *ad, struct TextPara *para, LONG position,
                       WORD kind, WORD flag, WORD index);
struct TextPara *pf_CurrentPara(struct WinContext *window);                         /* NULL: none */
void pf_SetParaFormat(struct TextPara *para, struct CTAppData *ad, const struct ParPrefs *format, WORD indents);
void cf_AttrToFormat(const struct TextAttr *attr, struct TypePrefs *format);         /* nothing */
PLAT_EXTERN_C_END
