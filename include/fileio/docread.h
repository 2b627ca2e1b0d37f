/* The document reader: a FORM QVRT file (DocPath) read into a document window, its settings, lists, fonts,
 * sections and their texts; and the paragraph chunk readers the story and table readers share. */
#ifndef SB_FILEIO_DOCREAD_H
#define SB_FILEIO_DOCREAD_H

#include "plat/iffparse.h"
#include "fileio/prefsfile.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct te;
struct TextPara;
struct TextAttr;

#define ID_QVRT MAKE_ID('Q', 'V', 'R', 'T')

/* the document tags, by index */
#define DOCTAG_OLDEST 1   /* "VLOPY" */
#define DOCTAG_V2     2   /* "VLOP2" */
#define DOCTAG_V3     3   /* "VLOP3" */
#define DOCTAG_CLIP   4   /* "VLLIP" */

/* load groups of ds_LoadGroups beyond those always taken */
#define DOCLOAD_STRIPS   1
#define DOCLOAD_SETTINGS 2
#define DOCLOAD_MACROS   4
#define DOCLOAD_STYLES   8

/* the most texts a list takes from a file */
#define DOCLIST_MAXENDNOTES 32767
#define DOCLIST_MAXENTRIES  65535

/* Reads DocPath into the window: TRUE when the document was read. On failure the window holds Main section 0
 * alone with an empty text and no document fonts (out of memory is told first); records already taken keep
 * what was read. */
BOOL vlio_OpenDoc(struct WinContext *wc);
/* The steps of a read on an opened IFF handle: 0 or -1 success, -4 memory, -5 not a document, a positive
 * count for a chunk shorter than its fixed part or a section refused, else the parser's code. */
LONG vlio_DoIFFOpen(struct WinContext *wc, struct CTAppData *ad, struct IFFHandle *iff);
LONG vlio_ReadDocProps(struct IFFHandle *iff, struct WinContext *wc, struct CTAppData *ad);
LONG vlio_ReadDocBody(struct IFFHandle *iff, struct WinContext *wc, struct CTAppData *ad);
/* Declares a document's collected chunks and body chunks on an IFF handle: 0 or the parser's code. */
LONG vlio_DeclareDocChunks(struct IFFHandle *iff);
/* The parser on to the next body chunk: 0 there, IFFERR_EOC at the end of the document's form (its collected
 * chunks still there), else the parser's code. */
LONG vlio_ScanDoc(struct IFFHandle *iff);
/* The slots of a document window's records for the load groups given (the DINF row is the reader's). */
void vlio_PrefsDestTable(struct CTAppData *ad, struct PrefSlotTable *slots, UWORD groups);
/* Takes the last chunk of a string list (IDXL, BIBL or ENDL) into the document's list: 0 or -4. */
LONG vlio_ReadStringList(struct IFFHandle *iff, struct CTAppData *ad, LONG id);

/* The paragraph chunks of the chunk the parser stopped at. 0, -4 out of memory, or the bytes read when the
 * chunk is shorter than its fixed part. A run's length is what its CHRS bring (a number field: one "*"). */
LONG vlio_ReadRule(struct IFFHandle *iff, struct ContextNode *cn, struct TextPara *para);
LONG vlio_ReadTabs(struct IFFHandle *iff, struct ContextNode *cn, struct TextPara *para);
LONG vlio_ReadAttrs(struct IFFHandle *iff, struct ContextNode *cn, struct TextPara *para, struct TextAttr *last);
LONG vlio_ReadChars(struct IFFHandle *iff, struct ContextNode *cn, struct TextPara *para, struct TextAttr *last);
/* Brings a read paragraph to the text model's rules: runs add up to the text, no empty run beside others, at
 * least one run (the document's character format), every field in range (a font the table lacks is 0), tab
 * stops ascending. FALSE without memory. */
BOOL vlio_MendPara(struct CTAppData *ad, struct TextPara *para);
/* Appends the pending paragraph (mended) to the text edit, or frees it without one: 0, or -4 (freed). */
LONG vlio_FlushPara(struct WinContext *wc, struct te *te, struct TextPara *para);
/* One empty paragraph in the document's formats at the end of a text edit: 0 or -4. */
LONG vlio_AddEmptyMasterPara(struct CTAppData *ad, struct te *te);
/* Frees the paragraphs and lines of the current section's three text edits. */
void vlio_FreeDocText(struct CTAppData *ad);
/* Main section 0 alone, current, its text empty, no document fonts, status new. */
void vlio_ResetDoc(struct WinContext *wc, struct CTAppData *ad);

/* Passes over one run of object chunks (from GINF: its records, class chunks, tables with their cells and
 * paragraph chunks, nested forms) and leaves the parser on the chunk after it; the kinds left out are added to
 * *left (bits DOCOBJ_). 0, or the parser's code. */
#define DOCOBJ_DRAWINGS 0x1   /* lines, boxes, ellipses, drawings, text blocks */
#define DOCOBJ_PICTURES 0x2
#define DOCOBJ_TABLES   0x4
#define DOCOBJ_FRAMES   0x8
LONG vlio_SkipObjectRun(struct IFFHandle *iff, ULONG *left);
/* What a read left out: the kinds (DOCOBJ_ bits) and how many objects of each the objects' reader counted
 * (dl_Count[n] for bit n; the pass-over counts none). */
struct DocLeftOut {
    ULONG dl_Kinds;
    ULONG dl_Count[4];
};

PLAT_EXTERN_C_END

#endif
