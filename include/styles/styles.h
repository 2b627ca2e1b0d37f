/* Paragraph styles: finding a style in a list, applying it to paragraphs, re-applying styles whose definition
 * changed, building a style from the text at the caret, and the walk over a section's text edits. */
#ifndef SB_STYLES_STYLES_H
#define SB_STYLES_STYLES_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct Section;
struct te;
struct TextPara;
struct NewStyle;
struct PrefList;
struct MinNode;
struct TypePrefs;

/* ---- finding (styles/stylefind.cpp) ---------------------------------------------------------- */

/* how a style is looked for */
#define STYFIND_KEY      0   /* the first whose ns_FKey is the value */
#define STYFIND_NUMBER   1   /* the first whose ns_Number is the value (0 finds none) */
#define STYFIND_POSITION 2   /* the value-th of the list, from 1 (0 finds none) */

struct NewStyle *sty_FindInList(struct PrefList *list, WORD value, WORD how);
/* In the current section's style list. */
struct NewStyle *sty_FindStyle(struct WinContext *wc, WORD value, WORD how);
/* From the first node of a style list on; number 0 finds none. */
struct NewStyle *sty_FindByNumber(struct MinNode *first, WORD number);
/* The macro table's slot 9: the 0-based place of the first style of the current section's list with that
 * name (CompareStrings), 0xFFFF none. */
UWORD mft_FindStyle(struct WinContext *wc, CONST_STRPTR name);

/* ---- applying (styles/styleapply.cpp, styles/styleask.cpp) ---------------------------------- */

/* A style's parts into one paragraph (ns_Parts: paragraph format, character format of every run, tab stops).
 * FALSE only when the tab stops could not be stored: the paragraph keeps its old stops, the user was told. */
BOOL sty_ApplyToPara(struct WinContext *wc, struct TextPara *para, const struct NewStyle *style);
/* The style sty_FindStyle gives for value and how into the caret's or the selected paragraphs; a style not
 * found unstyles them and leaves their look. FALSE when the style's font could not be made usable (nothing
 * touched) or tab stops could not be stored. */
LONG sty_ApplyStyle(struct WinContext *wc, WORD value, WORD how);
/* The Apply Style list requester: 1 and the chosen place (0 "No Style", n the n-th style of the current
 * section's list); 0 when cancelled or out of memory. */
LONG sty_AskStyle(struct WinContext *wc, WORD *position);
/* Re-applies the styles of every paragraph marked TPF_RESTYLE in the sections of that style kind, clears the
 * marks and brings the view up to date. FALSE when an application failed. */
LONG sty_ReapplyChanged(struct WinContext *wc, WORD kind);

/* ---- building and comparing (styles/stylefrom.cpp) ------------------------------------------ */

#define STY_FRESHMASK 0x0FFFFFFFUL   /* every field inherited */
#define STY_MASKBITS  24             /* only bits 0..23 of ns_ChangeMask are read */

/* A style from the caret (command 306: a new style with the smallest free main number; 308: the caret
 * paragraph's own style rebuilt). FALSE (record untouched past zeroing) when 306 finds no free number. */
BOOL sty_StyleFromPara(struct WinContext *wc, struct NewStyle *style, LONG command);
/* The ns_ChangeMask bits (0..23) of the fields in which two styles differ; the character fields only
 * (bits 11..20) with charOnly. */
ULONG sty_CompareStyles(const struct NewStyle *a, const struct NewStyle *b, BOOL charOnly);
/* Two font records the same: the name with case ignored, the path as the font check normalises it. */
BOOL sty_SameFont(const struct TypePrefs *a, const struct TypePrefs *b);
/* Every field whose bit is set in derived->ns_ChangeMask copied from base. */
void sty_InheritFromBase(struct NewStyle *derived, const struct NewStyle *base);

/* ---- the walk over a section's text edits (styles/stylewalk.cpp) ----------------------------- */

/* The state of a walk, zeroed by the caller but for tw_Doc, tw_Section and TWF_MAINONLY. */
struct TextEditWalk {
    struct CTAppData *tw_Doc;
    struct Section   *tw_Section;
    struct MinNode   *tw_Member;   /* cursor in the layer's page view's members */
    APTR              tw_View;     /* the layer's page view */
    WORD              tw_Layer;    /* 0 body, 1 right master, 2 left master, 3 finished */
    UBYTE             tw_Flags;    /* TWF_ */
};
#define TWF_RETURNED 0x01   /* the layer's own text edit was returned */
#define TWF_MAINONLY 0x02   /* the body and its story flows only */

/* The next text edit: each layer's own, then each story flow of its page view once (TEF_WALKED marks the
 * flows returned until the layer is left). NULL: the walk is over. */
struct te *sty_NextTextEdit(struct TextEditWalk *walk);

PLAT_EXTERN_C_END

#endif
