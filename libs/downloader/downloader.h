/* downloader.library inside: the base, the records of a conversion and the dl_ functions shared by its files.
 * Every helper reaches dos and the shell through the library-wide base dl_Base. */
#ifndef DOWNLOADER_DOWNLOADER_H
#define DOWNLOADER_DOWNLOADER_H

#include <stddef.h>

#include "plat/dos.h"
#include "plat/exec.h"
#include "plat/qvshell.h"

struct DownloaderBase {
    struct Library      db_Library;
    struct Library     *db_DOSBase;        /* NULL when it did not open */
    struct QvShellBase *db_QvShellBase;    /* NULL when it did not open */
};

PLAT_EXTERN_C_BEGIN
extern struct DownloaderBase *dl_Base;
PLAT_EXTERN_C_END

#define QVSHELL_BASE_VAR (dl_Base->db_QvShellBase)
#include "plat/stubs/qvshell.h"

#include "plat/downloader.h"
#define DL_LIB_NAME    DOWNLOADER_NAME
#define DL_LIB_VERSION DOWNLOADER_VERSION

/* ---- input kinds and the Type 1 copies ---------------------------------------------------------- */

enum {
    DL_KIND_NONE = 0,   /* shorter than the detection block: nothing to do */
    DL_KIND_OWN  = 1,   /* the system's own outline font */
    DL_KIND_PFB  = 2,   /* segmented binary Type 1 */
    DL_KIND_MAC  = 3,   /* Type 1 resources behind a 384-byte header */
    DL_KIND_PFA  = 4,   /* plain-text Type 1 */
};

#define DL_DETECT_SIZE  127
#define DL_MAC_START    384
#define DL_MAC_TEXT     390

LONG dl_DetectFontKind(struct ShellStream *input);
LONG dl_CopyPfbFont(BPTR output, struct ShellStream *input);
LONG dl_CopyMacFont(BPTR output, struct ShellStream *input);
LONG dl_CopyPfaFont(BPTR output, struct ShellStream *input);
LONG dl_DownloadOwnFont(BPTR output, struct ShellStream *input);

/* ---- outlines (one per glyph, from the font's pool) ----------------------------------------------- */

enum {
    DL_MOVETO = 1000, DL_LINETO = 1001, DL_CURVETO = 1002,
    DL_MOVEBY = 1003, DL_LINEBY = 1004, DL_CURVEBY = 1005,
    DL_CLOSEPATH = 1006, DL_COMPOSITE = 1007, DL_ENDCHAR = 1008, DL_CALLSUBR = 1009,
    DL_VSTEM = 2005, DL_HSTEM = 2006,
};

#define DLEF_COMPOSITE 0x01   /* element of a composite character */
#define DLEF_COVERED   0x02   /* hint covered by an earlier one */

/* An element with n argument pairs takes 4 * n + 20 bytes. Kinds without arguments carry one unused pair,
 * since the count is stored as count - 1. */
struct DLElement {
    struct MinNode pe_Node;
    WORD           pe_Kind;
    UBYTE          pe_Count1;      /* argument pairs - 1 */
    UBYTE          pe_Flags;       /* DLEF_ */
    WORD           pe_Args[];      /* x0, y0, x1, y1, ... */
};
PLAT_STATIC_ASSERT(offsetof(struct DLElement, pe_Args) == 20, "a path element is 4 * n + 20 bytes");
#define DL_ELEMENT_SIZE(pairs) (offsetof(struct DLElement, pe_Args) + 4 * (size_t)(pairs))

struct DLFont;

struct DLOutline {
    struct MemPool *ol_Pool;
    struct DLFont  *ol_Font;
    WORD            ol_SideBearing;   /* always 0 here */
    WORD            ol_Width;         /* 1/1000 em */
    WORD            ol_XMin, ol_YMin, ol_XMax, ol_YMax;
    struct MinList  ol_Path;
    struct MinList  ol_Hints;
};

APTR dl_PoolAlloc(struct MemPool *pool, IPTR size);
struct DLOutline *dl_NewOutline(struct DLFont *font);
void dl_FreeOutline(struct DLOutline *outline);
struct DLElement *dl_AddPathElement(struct DLOutline *outline, WORD kind, LONG count);
struct DLElement *dl_AddHintElement(struct DLOutline *outline, WORD kind, LONG count);
void dl_DropCoveredHints(struct DLOutline *outline);

/* ---- the output encoder -------------------------------------------------------------------------- */

#define DL_CHARSTRING_MAX 4096
#define DL_OUTBUF_SIZE    1024
#define DL_EEXEC_KEY      55665
#define DL_CHARSTRING_KEY 4330

enum { DL_MODE_PLAIN = 0, DL_MODE_EEXEC = 1, DL_MODE_CHARSTRING = 2 };

struct DLEncoder {
    struct MemPool *en_Pool;
    BPTR            en_File;
    BOOL            en_Error;       /* a write fell short: everything after it is dropped */
    BOOL            en_Overflow;    /* the charstring did not fit its buffer: the glyph is left out */
    UWORD           en_EexecKey;
    UWORD           en_CharKey;
    UWORD           en_Mode;        /* DL_MODE_ */
    ULONG           en_Column;      /* hex digits on the current line */
    UBYTE          *en_CharBuf;     /* DL_CHARSTRING_MAX bytes */
    ULONG           en_CharPos;
    ULONG           en_OutFill;
    UBYTE           en_OutBuf[DL_OUTBUF_SIZE];
};

struct DLEncoder *dl_NewEncoder(struct DLFont *font, struct MemPool *pool);
void dl_FreeEncoder(struct DLEncoder *en);
void dl_ResetEncoder(struct DLEncoder *en);
void dl_PutCommand(struct DLEncoder *en, UBYTE command);
void dl_PutNumber(struct DLEncoder *en, LONG value);
LONG dl_BuildCharString(struct DLEncoder *en, struct DLOutline *outline);
void dl_PutChar(struct DLEncoder *en, UBYTE c);
void dl_PutText(struct DLEncoder *en, CONST_STRPTR text);
void dl_PutDecimal(struct DLEncoder *en, LONG value);
void dl_WriteBlock(struct DLEncoder *en, CONST_APTR data, LONG length);
LONG dl_WriteByte(struct DLEncoder *en, UBYTE c);
UBYTE dl_EexecByte(struct DLEncoder *en, UBYTE plain);
UBYTE dl_CharStringByte(struct DLEncoder *en, UBYTE plain);

/* ---- glyph names --------------------------------------------------------------------------------- */

struct DLNameRow {
    CONST_STRPTR nr_Name;
    WORD         nr_Code;       /* the font's glyph code */
    UBYTE        nr_Position;   /* encoding position (composite table: the standard code) */
};

#define DL_NAME_ROWS      217
#define DL_COMPOSITE_ROWS 27
extern const struct DLNameRow dl_NameTable[DL_NAME_ROWS];
extern const struct DLNameRow dl_CompositeTable[DL_COMPOSITE_ROWS];

const struct DLNameRow *dl_FindGlyphName(WORD code);
const struct DLNameRow *dl_FindSeacGlyph(WORD code);

/* ---- the own outline font ------------------------------------------------------------------------ */

#define DL_OWN_MAGIC0     0x00140E06UL
#define DL_OWN_MAGIC1     0x01140E06UL
#define DL_OFF_FAMILY     244
#define DL_OFF_WEIGHT     324
#define DL_OFF_NAME       404
#define DL_FIELD_SIZE     80
#define DL_OFF_NOTDEFW    586
#define DL_OFF_ULPOS      588
#define DL_OFF_ULTHICK    590
#define DL_OFF_COUNT      600
#define DL_OFF_CODES      608
#define DL_NAME_MAX       79
/* The largest own-format font file read: 256 glyphs of DL_CHARSTRING_MAX path elements stay well under it. */
#define DL_MAX_FONTFILE   (16L << 20)

/* Mode 1 names are stored as byte + key, the key starting here and growing by the step after each byte. */
#define DL_SCRAMBLE_START 0x5A
#define DL_SCRAMBLE_STEP  0x1D

struct DLGlyphSlot {
    const struct DLNameRow *gs_Row;
    struct DLOutline       *gs_Outline;
};
PLAT_STATIC_ASSERT(256 * sizeof(struct DLGlyphSlot) == 4096, "the glyph table is 4,096 bytes");

struct DLFont {
    struct MemPool      ft_Pool;      /* every outline, element and the encoder of the conversion */
    UBYTE              *ft_Image;     /* the whole file, exec memory */
    ULONG               ft_Size;
    UWORD               ft_Count;     /* glyphs whose code and offset lie inside the image */
    UWORD               ft_Pad;
    const UBYTE        *ft_Codes;     /* inside the image */
    const UBYTE        *ft_Offsets;
    struct DLGlyphSlot *ft_Glyphs;    /* 256 slots by encoding position */
};
PLAT_STATIC_ASSERT(sizeof(struct DLFont) == 48, "the font object is a 48-byte block");

struct DLFont *dl_NewFont(void);
BOOL dl_LoadFont(struct DLFont *font, struct ShellStream *input);
BOOL dl_CheckFont(struct DLFont *font);
BOOL dl_BuildGlyphs(struct DLFont *font);
struct DLOutline *dl_ReadGlyph(struct DLFont *font, ULONG offset);
void dl_FreeFont(struct DLFont *font);
void dl_FontName(const struct DLFont *font, char name[DL_NAME_MAX + 1]);
void dl_FontField(const struct DLFont *font, ULONG offset, char text[DL_NAME_MAX + 1]);
LONG dl_WriteType1(struct DLFont *font, BPTR output);

/* Little-endian reads of the image; the caller has checked that the bytes lie inside it. */
static inline WORD dl_Word(const UBYTE *p) { return (WORD)(UWORD)(p[0] | (p[1] << 8)); }
static inline ULONG dl_Long(const UBYTE *p) {
    return (ULONG)p[0] | ((ULONG)p[1] << 8) | ((ULONG)p[2] << 16) | ((ULONG)p[3] << 24);
}

#endif
