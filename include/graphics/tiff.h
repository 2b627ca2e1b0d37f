/* TIFF pictures: our own reader of the file's header, its chain of image file directories and their tags, the
 * choice of image and transparency mask, and the strips (uncompressed, PackBits, LZW, the horizontal predictor)
 * decoded row by row into the planes of a standard planar bitmap. It reads a qvshell stream from a base offset
 * or a block in memory; every offset, count and size is checked against what the source holds before it is
 * used or allocated. All memory comes from the render context's pool. */
#ifndef SCRIBORA_GRAPHICS_TIFF_H
#define SCRIBORA_GRAPHICS_TIFF_H

#include "graphics/offscreen.h"
#include "graphics/render.h"

#include "plat/exec.h"
#include "plat/iffparse.h"

PLAT_EXTERN_C_BEGIN

struct ShellStream;
struct PictureInstance;
struct TiffIfd;
struct TiffReader;

/* Tag groups: bit n of tf_Present / tf_OutOfLine. */
#define TIFFG_SIZE          0    /* ImageWidth (256), ImageLength (257) */
#define TIFFG_RESOLUTION    1    /* XResolution (282), YResolution (283) */
#define TIFFG_NEWSUBFILE    2
#define TIFFG_SUBFILE       3
#define TIFFG_BITS          4
#define TIFFG_COMPRESSION   5
#define TIFFG_PHOTOMETRIC   6
#define TIFFG_SAMPLES       8
#define TIFFG_ROWSPERSTRIP  9
#define TIFFG_PLANAR        10
#define TIFFG_GRAYUNIT      11
#define TIFFG_GRAYCURVE     12
#define TIFFG_RESUNIT       13
#define TIFFG_COLORUNIT     15
#define TIFFG_TRANSFER      16
#define TIFFG_BYTECOUNTS    17
#define TIFFG_OFFSETS       18
#define TIFFG_COLORMAP      19
#define TIFFG_PREDICTOR     20
#define TIFFG_WHITEPOINT    21
#define TIFFG_CHROMATICITY  22
#define TIFF_HAS(ifd, g)    (((ifd)->tf_Present >> (g)) & 1)

/* A 12-byte directory entry as our own record, its numbers in host order (tiff_ReverseEntry). te_Value holds
 * what fits in the entry: a LONG or an offset as one 32-bit value, SHORTs as 16-bit values from its start,
 * BYTEs as they came. te_Data is the block of values loaded by tiff_EntryData, or NULL. */
struct TiffEntry {
    UWORD te_Tag;
    UWORD te_Type;
    ULONG te_Count;
    UBYTE te_Value[4];
    APTR  te_Data;        /* pool block of te_DataSize bytes in the file's byte order, or NULL */
    ULONG te_DataSize;
};

/* Kept entries of a directory */
#define TIFFE_OFFSETS     0
#define TIFFE_BYTECOUNTS  1
#define TIFFE_BITS        2
#define TIFFE_GRAYCURVE   3
#define TIFFE_TRANSFER    4
#define TIFFE_COLORMAP    5
#define TIFFE_WHITEPOINT  6
#define TIFFE_CHROMATIC   7
#define TIFFE_COUNT       8

struct TiffLzw;

struct TiffIfd {
    struct MinNode   tf_Node;
    struct TiffReader *tf_Reader;
    ULONG            tf_Present;        /* tag groups present */
    ULONG            tf_OutOfLine;      /* tag groups whose values did not fit in the entry */
    ULONG            tf_Offset;         /* where the directory was read */
    ULONG            tf_Width, tf_Height;
    ULONG            tf_Depth;          /* planes of the bitmap (tiff_BuildImage) */
    ULONG            tf_NewSubfileType;
    UWORD            tf_SubfileType, tf_Compression, tf_Predictor, tf_Photometric;
    struct TiffEntry tf_Entries[TIFFE_COUNT];
    UWORD            tf_Samples;        /* SamplesPerPixel, default 1 */
    UBYTE            tf_Bits[3];        /* bits per sample, default 1 */
    UBYTE            tf_Rgb;            /* decoded as red, green and blue into 12 planes */
    ULONG            tf_PixelBits;      /* bits of all samples of a pixel (chunky) */
    ULONG            tf_XRes, tf_YRes;  /* the values' offsets, then whole dots per inch */
    UWORD            tf_ResUnit, tf_Planar, tf_GrayUnit, tf_ColorUnit;
    ULONG            tf_RowsPerStrip;   /* default 0x7FFFFFFF, clamped to 1..height */
    ULONG            tf_StripsPerPlane; /* default 1 */
    LONG             tf_CurRow, tf_CurStrip;
    /* the decoder of the compression */
    BOOL  (*tf_StripStart)(struct TiffIfd *ifd);
    BOOL  (*tf_DecodeRow)(struct TiffIfd *ifd, UBYTE *row, ULONG n);
    BOOL  (*tf_SkipRows)(struct TiffIfd *ifd, ULONG rows);
    void  (*tf_Finish)(struct TiffIfd *ifd);
    struct TiffLzw  *tf_Lzw;
    ULONG            tf_RowBytes;
    UBYTE           *tf_StripBuf;       /* file sources: the strip read whole (pool) */
    ULONG            tf_StripSize, tf_StripCap;
    const UBYTE     *tf_ReadPtr;
    ULONG            tf_Left;           /* bytes left in the strip */
    const UBYTE     *tf_StripStartPtr;  /* the strip's first byte */
    UWORD           *tf_Values;         /* while reading: one row's pixel values (pool) */
};

/* tr_Flags */
#define TIFFR_BIGENDIAN 0x1
#define TIFFR_MEMORY    0x2

struct TiffReader {
    struct RenderContext *tr_Render;
    struct ShellStream   *tr_Stream;     /* a file source */
    const UBYTE          *tr_Memory;     /* a memory source: the TIFF's first byte */
    LONG                  tr_Base;       /* file sources: the TIFF's start in the stream */
    LONG                  tr_MemPos, tr_MemLength;
    ULONG                 tr_Length;     /* bytes of the TIFF (memory: tr_MemLength; file: to the end) */
    UWORD                 tr_ByteOrder, tr_Magic;
    ULONG                 tr_FirstIfd;
    UWORD                 tr_Flags;      /* TIFFR_ */
    UWORD                 tr_IfdCount;
    CONST_STRPTR          tr_FileName;   /* the picture's file name, or NULL */
    struct TiffIfd       *tr_Image, *tr_Mask;
    struct MinList        tr_Ifds;       /* in file order */
};

/* Limits of what is read: at most 64 directories, no block of values or strip above 256 MiB. */
#define TIFF_MAX_IFDS  64
#define TIFF_MAX_BLOCK (256UL << 20)

/* ---- the picture's call-backs: the picture's bitmap (locked), or NULL with the picture left without one ---- */
/* The TIFF at offset of the stream; the picture keeps no bytes (saving copies the file). */
struct OffscreenBitmap *tiff_LoadFile(struct PictureInstance *pic, struct ShellStream *stream, LONG offset);
/* The current chunk read whole into a pool block that becomes the picture's data (replacing the old one), then
 * decoded from it. A chunk that cannot be read whole gives NULL and keeps the old data. */
struct OffscreenBitmap *tiff_LoadChunk(struct PictureInstance *pic, struct IFFHandle *iff);
/* The picture's kept data (pi_Data) decoded again, after its bitmap was purged. */
struct OffscreenBitmap *tiff_LoadKept(struct PictureInstance *pic);

/* ---- the memory reader (also the DOS EPS previews'):
 *     struct TiffReader *r = tiff_NewReader(rc);
 *     r->tr_Flags |= TIFFR_MEMORY; r->tr_Memory = data + previewOffset; r->tr_MemLength = previewLength;
 *     r->tr_FileName = name (or NULL);
 *     if (tiff_Open(pic, r) == 0) bitmap = tiff_SetPictureInfo(r, pic);   (a cleared header made first)
 *     tiff_FreeReader(r);
 * The block must hold tr_MemLength bytes and outlive the reader; the caller checks that the preview lies within
 * its data. Nothing is read outside 0 .. tr_MemLength - 1. tiff_SetPictureInfo hands the bitmap (locked) to the
 * picture; the reader may then be freed. ---- */
struct TiffReader *tiff_NewReader(struct RenderContext *rc);
void  tiff_FreeReader(struct TiffReader *r);
/* The previous position; mode -1 from the start, 0 from the current position, 1 from the end. */
LONG  tiff_Seek(struct TiffReader *r, LONG offset, LONG mode);
LONG  tiff_Read(struct TiffReader *r, APTR buffer, LONG n);
/* 0 decoded, -1 not TIFF (or no image), 1 a structure error or an image that cannot be read. */
LONG  tiff_Open(struct PictureInstance *pic, struct TiffReader *r);
LONG  tiff_ReadIFDs(struct TiffReader *r);
/* raw: the 12 bytes as they stand in the file; out: the entry in host order. */
void  tiff_ReverseEntry(const struct TiffReader *r, const UBYTE *raw, struct TiffEntry *out);
/* The entry's values (count x size bytes: the entry's own bytes when they fit, else the loaded block), or NULL. */
const UBYTE *tiff_EntryData(struct TiffReader *r, struct TiffEntry *e);
/* Value i of an entry of type BYTE, SHORT or LONG (0 for others or past the count). */
ULONG tiff_EntryValue(struct TiffReader *r, struct TiffEntry *e, ULONG i);
void  tiff_FreeIFD(struct TiffIfd *ifd);
/* kind 0 the image, 1 the transparency mask, 2 a reduced image, 3 a reduced mask. */
struct TiffIfd *tiff_ChooseIFD(struct TiffReader *r, LONG kind);

/* ---- decoding ---- */
/* The directory's layout checked (sizes, samples, bits, planar configuration, compression, whether its strips
 * can hold its rows) and its strips counted, RowsPerStrip clamped to 1..height. */
BOOL  tiff_PrepareIFD(struct TiffReader *r, struct TiffIfd *ifd, BOOL rgb);
/* 0, -1 no image directory, 1 unsupported or failed (the picture has no bitmap then). */
LONG  tiff_BuildImage(struct PictureInstance *pic, struct TiffReader *r);
void  tiff_ReadResolution(struct TiffReader *r, struct TiffIfd *ifd);
/* Bytes of one decoded row; 0 when it would not fit 32 bits. */
ULONG tiff_RowBytes(const struct TiffIfd *ifd);
LONG  tiff_ReadImage(struct TiffReader *r, struct TiffIfd *ifd, struct BitMap *bm);
BOOL  tiff_SetCompression(struct TiffIfd *ifd, UWORD code);
BOOL  tiff_SeekRow(struct TiffIfd *ifd, ULONG row, ULONG plane);
BOOL  tiff_LoadStrip(struct TiffIfd *ifd, ULONG strip);
BOOL  tiff_EnterStrip(struct TiffIfd *ifd, ULONG strip);
/* 1, or -1 when the row cannot be had. */
LONG  tiff_ReadRow(struct TiffIfd *ifd, UBYTE *buffer, ULONG row, ULONG plane);
/* One decoded row into the planes of a standard planar bitmap (plane: the sample plane of separate planes). */
void  td_MoveBitsToPlanes(const struct TiffIfd *ifd, const UBYTE *data, ULONG row, struct BitMap *bm, ULONG plane);
/* The results to the picture: header, size, natural size and its bitmap (locked), or NULL. */
struct OffscreenBitmap *tiff_SetPictureInfo(struct TiffReader *r, struct PictureInstance *pic);

/* The decoders (tiffcodec.cpp) */
BOOL  tiff_LzwStart(struct TiffIfd *ifd);
BOOL  tiff_LzwRow(struct TiffIfd *ifd, UBYTE *row, ULONG n);
void  tiff_LzwFinish(struct TiffIfd *ifd);
BOOL  tiff_PackBitsRow(struct TiffIfd *ifd, UBYTE *row, ULONG n);
void  tiff_Predict(const struct TiffIfd *ifd, UBYTE *row, ULONG n);

PLAT_EXTERN_C_END

#endif
