/* Text between windows and programs as an IFF FORM FTXT: clipboard unit 0 (copy, cut, paste), text clip
 * files, plain text inserted at the caret. */
#ifndef SB_FILEIO_CLIPBOARD_H
#define SB_FILEIO_CLIPBOARD_H

#include "plat/iffparse.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct te;
struct TextPara;
struct TextAttr;
struct TextCaret;

#define ID_FTXT MAKE_ID('F', 'T', 'X', 'T')
#define ID_CHRS MAKE_ID('C', 'H', 'R', 'S')

/* Writes clipboard unit 0: the string (a FORM FTXT holding one CHRS of its characters, no NUL) or, for NULL,
 * the window's selection. TRUE when it failed; the unit then keeps the clip it had. */
BOOL ftxt_CopyToClip(struct WinContext *window, CONST_STRPTR text);
/* FORM FTXT with one CHRS chunk of the string's bytes; the iffparse code (0 written). */
LONG ftxt_WriteString(struct IFFHandle *iff, CONST_STRPTR text);

/* The window's selection as a whole FORM FTXT; the iffparse code. An insertion point is not copied
 * (IFFERR_WRITE, nothing written). */
LONG ftxt_WriteSelection(struct WinContext *window, struct IFFHandle *iff);
/* The chunk groups of the form, each answering the iffparse code: the clip header; the font header and one
 * record per font the selection uses; one style record per style of the paragraphs (form FTXT: the
 * selection's; any other form type: the text edit's whole list), the number written through count; the texts
 * of the selection's endnotes; the paragraphs with their formats, tab stops and covered runs. */
LONG ftxt_WriteHeader(struct IFFHandle *iff, struct CTAppData *ad);
LONG ftxt_WriteFonts(struct IFFHandle *iff, struct CTAppData *ad);
LONG ftxt_WriteStyles(struct IFFHandle *iff, struct CTAppData *ad, struct te *te, ULONG *count, LONG type);
LONG ftxt_WriteEndnotes(struct IFFHandle *iff, struct CTAppData *ad);
LONG ftxt_WriteParas(struct IFFHandle *iff, struct CTAppData *ad);
/* The runs of a paragraph inside the selection from..to: their number, the first through runs, how many
 * characters of the first and of the last are covered. A paragraph the selection starts at the end of still
 * gives its last run with nothing covered (its paragraph break is selected). */
LONG ftxt_SelRuns(const struct TextCaret *from, const struct TextCaret *to, struct TextPara *para,
                  struct TextAttr **runs, LONG *firstCount, LONG *lastCount);
/* Marks the fonts of the selection's runs as used (fileio/fontmarks.h). */
void ftxt_MarkSelFonts(struct CTAppData *ad, struct te *te);
/* Save Text Clip: the selection as a text clip file `name` in `directory` (replace: the user agreed to replace
 * an existing one), through the one write path, a backup kept with -B. The save status: 0 saved, 1 a write,
 * close or replace failed (or no such directory), 3 no memory, 4 the file could not be made. */
#define FTXT_SAVE_NOMEM 3
LONG ftxt_SaveClipFile(struct WinContext *window, struct CTAppData *ad, WORD replace, CONST_STRPTR directory,
                       CONST_STRPTR name);
/* The selection's form written to a new file at path: the save status as above. */
LONG ftxt_WriteClipFile(struct WinContext *window, CONST_STRPTR path);
/* A style's index within the group of its section type (number minus the group's base); -1 for a type
 * that is none. */
LONG ftxt_StyleIndex(LONG type, LONG number);

PLAT_EXTERN_C_END

#endif
