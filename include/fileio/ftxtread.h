/* Reading transferred text into the text edit that has the caret: a FORM FTXT from clipboard unit 0 or from a
 * text clip file, plain text from a file or from inside the program; the font and style maps the story and
 * table readers take too, and the bracket that puts a paragraph back after a failed insertion. */
#ifndef SB_FILEIO_FTXTREAD_H
#define SB_FILEIO_FTXTREAD_H

#include "plat/iffparse.h"
#include "plat/qvshell.h"
#include "text/textmodel.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct te;
struct TextPara;
struct CollectionItem;

/* ftxt_Read flags */
#define FTXT_FILE  0x1   /* a text clip file: the clip header is required */
#define FTXT_CLIP  0x2   /* clipboard unit 0 */
#define FTXT_PLAIN 0x4   /* no clip header: another program's text, inserted like typed text */
#define FTXT_TABS  0x8   /* a paragraph format was applied: tab stops are taken */

/* ftxt_Read's own codes beside iffparse's */
#define FTXT_ERR_MISSING (-8)    /* a required chunk is missing */
#define FTXT_ERR_VERSION (-99)   /* the clip header's version is not 0 */

/* Read clipboard unit 0 / a text clip file and insert it at the caret of the window's current text edit
 * (a selection is replaced). Non-zero when it failed: the text is as it was, the screen flashed (not when the
 * clipboard or the file could not be opened). */
LONG ftxt_PasteClip(struct WinContext *window);
BOOL ftxt_InsertFile(struct WinContext *window, CONST_STRPTR path);
/* The window's selection as a FORM FTXT into `bytes` (a stream the caller made and frees) and onto unit 0 as
 * its new clip. TRUE when either failed (the unit then keeps the clip it had). An operation that puts the
 * clip back into the text inserts these bytes (ftxt_PasteBytes), never the shared unit again: another
 * program may have written it meanwhile. */
BOOL ftxt_CopySelectionKept(struct WinContext *window, struct DataStream *bytes);
/* Clip bytes in memory read into the text as a paste of unit 0 would; the codes of ftxt_PasteClip. */
LONG ftxt_PasteBytes(struct WinContext *window, const struct DataStream *bytes);
/* Tests: called after ftxt_CopySelectionKept has put its clip on unit 0 (NULL: nothing). */
void ftxt_SetClipWrittenSeam(void (*seam)(void));

/* The reading and insertion from an opened handle: 0, an iffparse code, -4, FTXT_ERR_MISSING, FTXT_ERR_VERSION. */
LONG ftxt_Read(struct WinContext *window, struct IFFHandle *iff, ULONG flags);

/* The whole form walked without touching any text: its header, its font header and the order and sizes of
 * its paragraph chunks. 0 when ftxt_Read can take it, else the code ftxt_Read would stop with; Paste and Insert
 * Clip check a clip so before the selection is replaced. */
LONG ftxt_CheckClip(struct IFFHandle *iff, ULONG flags);

/* A font map: the first bytes of the info chunk (bytes 6-7 the record count) and the records present, in a
 * stream on a pool. fm_Count is the number of records the stream really holds. */
struct FtxtFontMap {
    UBYTE             fm_Info[32];
    UWORD             fm_Count;
    struct DataStream fm_Records;   /* FontName records */
};
/* Fills a map from a pair of collected chunks: FTXT_ERR_MISSING without the info chunk, IFFERR_NOMEM. The
 * caller frees fm_Records. */
LONG ftxt_ReadFontMap(struct IFFHandle *iff, struct MemPool *pool, struct FtxtFontMap *map, LONG type, LONG infoId,
                      LONG dataId);

/* The style map of a reading: per style index of the source section type, the document style to use. */
struct FtxtStyleMapping {
    struct te *sm_TE;
    LONG       sm_SourceType, sm_DestType;
    UBYTE      sm_Default;   /* the caret paragraph's style */
};
struct FtxtStyleMap {
    UBYTE sm_Default;
    UBYTE sm_Known[32];      /* a bit per index that had a style record */
    UBYTE sm_Number[256];
};
/* From the collected style records (count -1: all); NULL without memory. Freed with FreePoolMem on the te's
 * pool. */
struct FtxtStyleMap *ftxt_MapStyles(const struct FtxtStyleMapping *mapping, const struct CollectionItem *first,
                                    LONG count);
/* The document style of a stored style number: 0 stays 0; an index outside the map, a style without a record
 * or a type that is none give the default style. */
UBYTE ftxt_MapId(const struct FtxtStyleMap *map, LONG type, LONG stored);

/* The bracket around a risky insertion at the caret: what it needs to put the caret's paragraph back as it
 * was, with the paragraphs split off it removed. The caller initialises is_Runs on the te's pool before and
 * frees it after. */
struct FtxtInsertState {
    struct DataStream is_Runs;      /* the paragraph's runs, then its tab stops */
    struct TextCaret  is_Caret;
    struct TextPara  *is_Para, *is_Next;
    LONG              is_Length, is_Tail;
    ULONG             is_RunBytes, is_TabBytes;
    LONG              is_Left, is_Right, is_First;
    WORD              is_HotZone;
    UWORD             is_Flags;
    UBYTE             is_Zero, is_StyleId;
};
/* TRUE when the paragraph was saved (FALSE: no memory, nothing changed). */
BOOL ftxt_BeginInsert(struct FtxtInsertState *state, struct te *te);
/* Puts the caret's paragraph back: its characters, runs, format and tab stops, the caret; the paragraphs
 * between it and its saved successor are removed. Needs no memory. */
void ftxt_EndInsert(struct FtxtInsertState *state, struct te *te);

/* Plain characters at the caret of a text edit, the display brought up to date: 0 done, 1 failed. */
LONG ftxt_InsertText(struct WinContext *window, struct CTAppData *ad, struct te *te, CONST_STRPTR bytes, LONG count);
/* Insert Text File: a file chosen in the text clip directory, inserted as plain text. 1 inserted; 0 cancelled
 * or failed (the screen flashed). */
LONG ftxt_InsertTextFile(struct WinContext *window, struct CTAppData *ad);

PLAT_EXTERN_C_END

#endif
