/* datatypes: the picture class. Pictures in PNG, JPEG, GIF, BMP, PNM and IFF ILBM are read from a file or a block of
 * memory (the format is found by content, never by name), in the file's own colours or remapped to a screen; an
 * empty "jpeg" object takes rows and writes a JPEG file. Plain C calls of the built-in datatypes.library (version
 * 45). The names follow the interface the program uses; values and layouts are this layer's own.
 *
 * A memory source (DTST_MEMORY) is borrowed, not copied: the block must stay alive until DisposeDTObject.
 * Each object belongs to the process that uses it; nothing is shared between objects but read-only tables. */
#ifndef PLAT_DATATYPES_H
#define PLAT_DATATYPES_H

#include "plat/types.h"
#include "plat/exec.h"
#include "plat/utility.h"
#include "plat/graphics.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

struct Window;
struct Requester;
struct Screen;
struct GadgetInfo;

/* A datatypes object (opaque). */
typedef struct DTObject Object;

/* ---- attributes -------------------------------------------------------------------------------- */

#define DTA_Dummy         (TAG_USER + 0x1000)
#define DTA_SourceType    (DTA_Dummy + 1)    /* DTST_ */
#define DTA_Handle        (DTA_Dummy + 2)
#define DTA_DataType      (DTA_Dummy + 3)    /* get: struct DataType * */
#define DTA_NominalHoriz  (DTA_Dummy + 4)    /* get: the picture's width */
#define DTA_NominalVert   (DTA_Dummy + 5)    /* get: the picture's height */
#define DTA_ObjName       (DTA_Dummy + 6)
#define DTA_BaseName      (DTA_Dummy + 7)    /* "jpeg" with DTST_RAM: an empty writable JPEG object */
#define DTA_GroupID       (DTA_Dummy + 8)
#define DTA_SourceAddress (DTA_Dummy + 9)    /* DTST_MEMORY: the block (borrowed) */
#define DTA_SourceSize    (DTA_Dummy + 10)   /* DTST_MEMORY: its size in bytes */

/* DTA_SourceType */
#define DTST_RAM       1
#define DTST_FILE      2   /* the name is a platform path */
#define DTST_CLIPBOARD 3
#define DTST_MEMORY    4

/* DTA_GroupID */
#define GID_PICTURE 0x70696374UL   /* "pict" */

#define PDTA_Dummy            (DTA_Dummy + 200)
#define PDTA_ModeID           (PDTA_Dummy + 1)    /* the ILBM CAMG, else 0 */
#define PDTA_BitMapHeader     (PDTA_Dummy + 2)    /* get: struct BitMapHeader * */
#define PDTA_BitMap           (PDTA_Dummy + 3)    /* get: the planar bitmap of the file's own values, or NULL */
#define PDTA_ColorRegisters   (PDTA_Dummy + 4)    /* get: struct ColorRegister * (PDTA_NumColors entries) */
#define PDTA_CRegs            (PDTA_Dummy + 5)    /* get: ULONG * of 3 left-justified 32-bit values per colour */
#define PDTA_NumColors        (PDTA_Dummy + 6)    /* get: the file's palette length */
#define PDTA_Remap            (PDTA_Dummy + 7)    /* TRUE (default): remap to PDTA_Screen at layout */
#define PDTA_Screen           (PDTA_Dummy + 8)
#define PDTA_FreeSourceBitMap (PDTA_Dummy + 9)    /* accepted */
#define PDTA_DestBitMap       (PDTA_Dummy + 10)   /* get: the picture remapped to the screen, or NULL */
#define PDTA_UseFriendBitMap  (PDTA_Dummy + 11)   /* accepted */
#define PDTA_MaskPlane        (PDTA_Dummy + 12)   /* get: PLANEPTR of an ILBM's mask plane (masking 1), or NULL */
#define PDTA_DestMode         (PDTA_Dummy + 13)   /* PMODE_ */
#define PDTA_DitherQuality    (PDTA_Dummy + 14)   /* accepted */
#define PDTA_AlphaChannel     (PDTA_Dummy + 15)   /* get: TRUE when a deep picture carries alpha */

/* PDTA_DestMode */
#define PMODE_V42 0
#define PMODE_V43 1

/* ---- records ----------------------------------------------------------------------------------- */

/* bmh_Masking */
#define mskNone                0
#define mskHasMask             1   /* a mask plane besides the colour planes */
#define mskHasTransparentColor 2   /* bmh_Transparent is fully transparent */
#define mskHasLasso            3

/* bmh_Compression */
#define cmpNone     0
#define cmpByteRun1 1

/* The 20-byte ILBM header as the ILBM standard has it: bmh_Depth counts the colour planes (24 for pictures deeper
 * than 8 bits per pixel); a mask plane (masking 1) is besides them. Host byte order in memory. */
struct BitMapHeader {
    UWORD bmh_Width;
    UWORD bmh_Height;
    WORD  bmh_Left;
    WORD  bmh_Top;
    UBYTE bmh_Depth;
    UBYTE bmh_Masking;
    UBYTE bmh_Compression;
    UBYTE bmh_Pad;
    UWORD bmh_Transparent;
    UBYTE bmh_XAspect;
    UBYTE bmh_YAspect;
    WORD  bmh_PageWidth;
    WORD  bmh_PageHeight;
};
PLAT_STATIC_ASSERT(sizeof(struct BitMapHeader) == 20, "BitMapHeader is 20 bytes");
PLAT_STATIC_ASSERT(offsetof(struct BitMapHeader, bmh_Depth) == 8, "bmh_Depth");
PLAT_STATIC_ASSERT(offsetof(struct BitMapHeader, bmh_Transparent) == 12, "bmh_Transparent");
PLAT_STATIC_ASSERT(offsetof(struct BitMapHeader, bmh_PageWidth) == 16, "bmh_PageWidth");

struct ColorRegister {
    UBYTE red, green, blue;
};

/* What ObtainDataTypeA answers: dtn_Header->dth_Name is the format's name ("png", "jpeg", "gif", "bmp", "pnm",
 * "ilbm"). */
struct DataTypeHeader {
    STRPTR dth_Name;
    STRPTR dth_BaseName;
    STRPTR dth_Pattern;
    WORD  *dth_Mask;
    ULONG  dth_GroupID;
    ULONG  dth_ID;
    WORD   dth_MaskLen;
    WORD   dth_Pad;
    UWORD  dth_Flags;
    UWORD  dth_Priority;
};

struct DataType {
    struct Node            dtn_Node1;
    struct Node            dtn_Node2;
    struct DataTypeHeader *dtn_Header;
};

/* ---- methods: a ULONG method id, then the arguments in 8-byte slots ------------------------------ */

#define DTM_PROCLAYOUT       0x602
#define DTM_WRITE            0x650
#define PDTM_WRITEPIXELARRAY 0x660
#define PDTM_READPIXELARRAY  0x661

struct DTMethod {
    ULONG MethodID;
};
typedef struct DTMethod *Msg;

/* DTM_PROCLAYOUT: builds PDTA_BitMap (remapping off) or PDTA_DestBitMap (remapping on). */
struct gpLayout {
    ULONG              MethodID;
    struct GadgetInfo *gpl_GInfo;     /* NULL */
    IPTR               gpl_Initial;   /* 1 */
};
PLAT_STATIC_ASSERT(offsetof(struct gpLayout, gpl_GInfo) == 8, "gpLayout slots");

/* DTM_WRITE: DTWM_RAW writes a JPEG object as a JPEG file (quality 90) into the dos handle; without a handle it
 * only answers whether the object can be written. */
#define DTWM_IFF 0
#define DTWM_RAW 1
struct dtWrite {
    ULONG              MethodID;
    struct GadgetInfo *dtw_GInfo;
    BPTR               dtw_FileHandle;
    IPTR               dtw_Mode;
    struct TagItem    *dtw_AttrList;
};
PLAT_STATIC_ASSERT(offsetof(struct dtWrite, dtw_FileHandle) == 16, "dtWrite slots");

/* PDTM_READPIXELARRAY / PDTM_WRITEPIXELARRAY: rows of the rectangle (left, top, width, height), each row
 * pbpa_PixelArrayMod bytes after the last. ARGB rows have alpha 255 where the file has none. */
#define PBPAFMT_RGB  0   /* 3 bytes R, G, B */
#define PBPAFMT_RGBA 1
#define PBPAFMT_ARGB 2   /* 4 bytes A, R, G, B */
#define PBPAFMT_LUT8 3
#define PBPAFMT_GREY8 4
struct pdtBlitPixelArray {
    ULONG MethodID;
    APTR  pbpa_PixelData;
    IPTR  pbpa_PixelFormat;
    IPTR  pbpa_PixelArrayMod;
    IPTR  pbpa_Left;
    IPTR  pbpa_Top;
    IPTR  pbpa_Width;
    IPTR  pbpa_Height;
};
PLAT_STATIC_ASSERT(offsetof(struct pdtBlitPixelArray, pbpa_PixelData) == 8, "pdtBlitPixelArray slots");
PLAT_STATIC_ASSERT(sizeof(struct pdtBlitPixelArray) == 64, "pdtBlitPixelArray is 8 slots");

/* ---- limits of every decoder (shared with the picture code) ------------------------------------ */

#define DT_MAX_SIDE          16384            /* pixels of either side */
#define DT_MAX_DECODED_BYTES (256UL << 20)    /* of decoded pixels (1 byte per palette pixel, 4 per deep one) */

/* ---- calls ------------------------------------------------------------------------------------- */

/* A picture object, or NULL (no such file, an unknown format, a damaged or truncated file, a picture over the
 * limits). The picture is read when the object is made; unknown tags are ignored. */
Object *NewDTObjectA(APTR name, const struct TagItem *tags);
void    DisposeDTObject(Object *o);   /* frees what the object made, its pens included; NULL is ignored */
/* Each tag's ti_Data points at an IPTR that receives the value; answers the number of attributes filled. */
ULONG   GetDTAttrsA(Object *o, const struct TagItem *tags);
/* Answers the number of attributes taken (a JPEG object's PDTA_BitMapHeader; PDTA_Remap, PDTA_Screen). */
ULONG   SetDTAttrsA(Object *o, struct Window *win, struct Requester *req, const struct TagItem *tags);
IPTR    DoDTMethodA(Object *o, struct Window *win, struct Requester *req, Msg msg);
/* The type of a file (DTST_FILE, handle a dos lock) or a block (DTST_MEMORY, handle NULL, DTA_SourceAddress and
 * DTA_SourceSize in attrs); NULL when no format reads it. Release it with ReleaseDataType. */
struct DataType *ObtainDataTypeA(ULONG type, APTR handle, const struct TagItem *attrs);
void    ReleaseDataType(struct DataType *dt);

extern struct Library *DataTypesBase;

PLAT_EXTERN_C_END

#endif
