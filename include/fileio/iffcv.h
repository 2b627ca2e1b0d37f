/* Stored records: 16- and 32-bit fields big-endian, no gaps, fixed NUL-padded texts. A structure descriptor
 * maps the stored form onto the native record; one interpreter reads and writes every record kind. */
#ifndef SB_FILEIO_IFFCV_H
#define SB_FILEIO_IFFCV_H

#include "plat/utility.h"
#include "plat/iffparse.h"

/* element codes (the program uses these; the others of the format are not offered) */
#define IFFCV_END   0
#define IFFCV_BYTE  1   /* offset; count fields in a row (0 = 1) */
#define IFFCV_U16   2
#define IFFCV_U32   3
#define IFFCV_EMBED 7   /* offset, sub-descriptor; count records in a row */
#define IFFCV_SKIP  9   /* count stored bytes, none in the native record */
#define IFFCV_RAW   15  /* offset, count bytes as they are */

struct IffcvDesc;
struct IffcvElem {
    UBYTE                   code;
    UWORD                   offset;
    UWORD                   count;
    const struct IffcvDesc *sub;
};
struct IffcvDesc {
    UWORD                   size;      /* native record size */
    UWORD                   stored;    /* stored size (the sum of the elements) */
    const struct IffcvElem *elems;     /* ended by IFFCV_END */
};

/* The memory stream: a cursor with an end. Reading past the end gives 0. */
struct IffcvCursor {
    UBYTE *cur;
    UBYTE *end;
};
#define IFFCV_CMD_READ    0
#define IFFCV_CMD_WRITE   1
#define IFFCV_CMD_ADVANCE 2
struct IffcvMemMsg {
    ULONG cmd;
    IPTR  data;
};

PLAT_EXTERN_C_BEGIN

void iffcv_InitMemHook(struct Hook *hook);
IPTR iffcv_MemStreamHook(struct Hook *hook, APTR cursor, APTR message);

/* Reads `length` stored bytes into the native record: a field is converted only when the stored bytes cover
 * it whole; the others keep their values. Non-zero on success, 0 on a descriptor beyond its record or nesting
 * too deep. */
LONG iffcv_ReadStruct(struct Hook *hook, APTR native, CONST_APTR stored, const struct IffcvDesc *desc, LONG length);
/* Writes the stored form into out (capacity bytes); the number of bytes written, 0 on failure. */
LONG iffcv_WriteStruct(struct Hook *hook, APTR out, CONST_APTR native, const struct IffcvDesc *desc, LONG capacity);

/* Converts one collected preference chunk by id into its native record; size = the bytes to take. */
void iffcv_ConvertChunk(struct Hook *hook, LONG id, const struct CollectionItem *item, APTR native, LONG size);
/* The descriptor a chunk id is stored with, NULL for guarded or unknown ids. */
const struct IffcvDesc *iffcv_ChunkDesc(LONG id);
/* Writes a record in the stored form of its chunk id; bytes written, 0 when the id has no stored form. */
LONG iffcv_StoreChunk(struct Hook *hook, LONG id, CONST_APTR native, APTR out, LONG capacity);

/* descriptors of the shared groups and of the stored records */
extern const struct IffcvDesc iffcv_FontName, iffcv_TypePrefs, iffcv_ParPrefs, iffcv_TabStop, iffcv_LineFillSpec,
    iffcv_CellFormat, iffcv_SectionPrefs, iffcv_NewStyle, iffcv_RTFFont, iffcv_ACEntry, iffcv_OldPrnt,
    iffcv_OldPage, iffcv_OldDisp, iffcv_DocPrefs, iffcv_DispPrefs, iffcv_PrtPrefs, iffcv_PgePrefs, iffcv_SplPrefs,
    iffcv_HyPrefs, iffcv_AsciiPrefs, iffcv_StartPrefs, iffcv_SColPrefs, iffcv_PalettePrefs, iffcv_ColorPrefs,
    iffcv_PicPrefs, iffcv_LinePrefs, iffcv_GarPrefs, iffcv_SectPrefs, iffcv_IdxPrefs, iffcv_TOCPrefs,
    iffcv_OutlinePrefs, iffcv_BibPrefs, iffcv_TOIPrefs, iffcv_ENOPrefs, iffcv_TBlkPrefs, iffcv_HFPrefs,
    iffcv_PNPrefs, iffcv_GrammarPrefs, iffcv_StoryPrefs, iffcv_TablePrefs, iffcv_FTPSPrefs, iffcv_ACFlags,
    iffcv_DocSavePrefs;
/* the document's own stored forms: DINF, STGP, a guide, SHD1, a stream marker, RULE, ATTR, DOC2 */
extern const struct IffcvDesc iffcv_DocInfo, iffcv_GuideFlags, iffcv_Guide, iffcv_SectionHeader, iffcv_Marker,
    iffcv_Rule, iffcv_TextAttr, iffcv_Doc2;
/* the object record (GINF, objects/objrecord.h) */
extern const struct IffcvDesc iffcv_GinfRecord;

/* the normalisers of records whose text fields must come out clean (n = the bytes the caller has) */
void unpack_ScrColorPrefs(APTR rec, LONG n);
void unpack_PalettePrefs(APTR rec, LONG n);
void unpack_TablePrefs(APTR rec, LONG n);
void unpack_StoryPrefs(APTR rec, LONG n);
void unpack_NewStyle(APTR rec, LONG n);
void unpack_HFPrefs(APTR rec, LONG n);
void unpack_PNPrefs(APTR rec, LONG n);
void unpack_LinePrefs(APTR rec, LONG n);
void unpack_TBlkPrefs(APTR rec, LONG n);
void pack_ScrColorPrefs(APTR rec, LONG n);
void pack_PalettePrefs(APTR rec, LONG n);
void pack_TablePrefs(APTR rec, LONG n);
void pack_StoryPrefs(APTR rec, LONG n);
void pack_NewStyle(APTR rec, LONG n);
void pack_HFPrefs(APTR rec, LONG n);
void pack_PNPrefs(APTR rec, LONG n);
void pack_LinePrefs(APTR rec, LONG n);
void pack_TBlkPrefs(APTR rec, LONG n);
/* the normaliser of a chunk id (unpack: after reading; pack: on a copy before writing), or nothing */
void iffcv_Unpack(LONG id, APTR rec, LONG n);
void iffcv_Pack(LONG id, APTR rec, LONG n);

PLAT_EXTERN_C_END

#endif
