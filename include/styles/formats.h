/* Character, paragraph and page formats: the conversions between the stored formats (TypePrefs, ParPrefs) and
 * the text engine's runs and paragraphs, and the Type Specs, Paragraph and Page Setup dialogs. */
#ifndef SB_STYLES_FORMATS_H
#define SB_STYLES_FORMATS_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct te;
struct TextAttr;
struct TextPara;
struct TypePrefs;
struct ParPrefs;

/* ---- character formats (styles/charfmt.cpp, styles/typedlg.cpp) ------------------------------ */

/* ApplyOptions: the attribute kinds a character format applies, in the order of the dialog's boxes.
 * TypePrefs.tp_NotApplied holds the kinds NOT applied: ~set & APPLY_ALL. */
#define APPLY_TYPEFACE 0x001
#define APPLY_COLOUR   0x002
#define APPLY_SIZE     0x004
#define APPLY_LEADING  0x008
#define APPLY_WIDTH    0x010
#define APPLY_OBLIQUE  0x020
#define APPLY_POSITION 0x040
#define APPLY_CASE     0x080
#define APPLY_STYLE    0x100
#define APPLY_ALL      0x1FF
#define APPLY_KINDS    9

/* The ChangeFSS part mask of each ApplyOptions bit (bit = 1 << attribute kind of ctm_ChangeFSS). */
extern const UWORD cf_ApplyMask[APPLY_KINDS];

/* The Type Specs style boxes, as a bit set: Plain, Underline, Double Underline, Strike-Thru, Bold, Italic. */
#define SBOX_PLAIN  0x01
#define SBOX_ULINE  0x02
#define SBOX_DOUBLE 0x04
#define SBOX_STRIKE 0x08
#define SBOX_BOLD   0x10
#define SBOX_ITALIC 0x20

/* The Position choice lists Normal, Superscript, Subscript; the stored tp_Script is 0, 2, 1. */
extern const UWORD cf_PositionOfChoice[3];

/* A run from a format for the text edit te (its font table and styled variants). */
void cf_FormatToAttr(struct te *te, const struct TypePrefs *format, struct TextAttr *attr);
/* The character fields of a format from a run; the font's name and path from te's font table (the default
 * font's when the run's id is not in it). The format's font id and tp_NotApplied are not written. */
void cf_AttrToFormat(const struct TextAttr *attr, struct te *te, struct TypePrefs *format);
/* Stores the ChangeFSS mask of an ApplyOptions set in ad_ChangeMask and answers it. */
WORD cf_StyleFlagsToMask(struct CTAppData *ad, UWORD applyOptions);
UWORD cf_StyleToButtons(UWORD style);     /* style bits -> SBOX_ set */
UWORD cf_ButtonsToStyle(UWORD buttons);   /* SBOX_ set -> style bits */
/* Makes a format's font usable in the document and stores its id in tp_Font: FALSE when it cannot be opened
 * or added (the user was told). Only the font name is touched. */
BOOL sty_OpenStyleFont(struct WinContext *wc, struct CTAppData *ad, struct TypePrefs *format);
/* The Type Specs dialog on a record (NULL: the current text, leaving ad_TypeSpecsAttr and ad_ChangeMask for
 * command 182). showApply 0 shows the Apply Options group disabled. -1: cancelled. */
LONG cf_DoTypeSpecsDialog(struct WinContext *wc, struct TypePrefs *target, WORD showApply);

/* ---- paragraph formats (styles/parafmt.cpp, styles/paradlg.cpp) ------------------------------ */

/* tpFlags of each pp_Align and pp_Spacing value; what pf_SetParaFormat keeps of tpFlags */
extern const UWORD pf_AlignFlags[4];
extern const UWORD pf_SpacingFlags[4];
#define PF_KEPTFLAGS 0xFC30
/* The flags of a paragraph of this format: flags & PF_KEPTFLAGS with the format's alignment, spacing and
 * hyphenation bits (the window set-up's first paragraph takes pf_FormatFlags (0, default format)). */
UWORD pf_FormatFlags(UWORD flags, const struct ParPrefs *format);
/* The largest measurement the dialogs take: the formats keep indents, the hot zone and the page size in 16 bits. */
#define PF_MAX_UNITS 32767

/* The caret paragraph of ad_CurTE (NULL: none); *last (when given) the same one, or te_CaretTo's paragraph
 * while a selection is made. */
struct TextPara *pf_CurrentPara(struct CTAppData *ad, struct TextPara **last);
void pf_GetParaFormat(const struct TextPara *para, struct ParPrefs *format);
/* Writes a format into para (NULL: the current paragraph); indents 1 writes the indents and hot zone too.
 * The caller lays the text out again. */
void pf_SetParaFormat(struct TextPara *para, struct CTAppData *ad, const struct ParPrefs *format, WORD indents);
/* The Paragraph dialog on a record (NULL: the caret paragraph). -1: cancelled. */
LONG pf_DoParagraphDialog(struct WinContext *wc, struct ParPrefs *target);

/* ---- page format (styles/pagesetup.cpp) ----------------------------------------------------- */

/* The Page Setup dialog on the document's PgePrefs. -1: cancelled. */
LONG pgs_DoPageSetup(struct WinContext *wc);

PLAT_EXTERN_C_END

#endif
