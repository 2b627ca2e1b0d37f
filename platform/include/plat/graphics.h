/* graphics: bitmaps, raster ports and their primitives, bitmap fonts, regions, colour maps and the display
 * database. Plain C records; everything not in a record (chunky formats, the pen state of colour maps) is kept by
 * the layer in its own tables. Coordinates of the calls are 32-bit so that far-off values clip instead of wrapping. */
#ifndef PLAT_GRAPHICS_H
#define PLAT_GRAPHICS_H

#include "plat/types.h"
#include "plat/exec.h"
#include "plat/utility.h"

PLAT_EXTERN_C_BEGIN

struct Layer;
struct Layer_Info;

/* ---- geometry and regions ---------------------------------------------------------------------- */

struct Point {
    WORD x, y;
};

struct Rectangle {   /* inclusive on all four sides */
    WORD MinX, MinY, MaxX, MaxY;
};
PLAT_STATIC_ASSERT(sizeof(struct Rectangle) == 8, "Rectangle is 8 bytes");

struct RegionRectangle {
    struct RegionRectangle *Next;
    struct RegionRectangle *Prev;
    struct Rectangle        bounds;   /* relative to the region's bounds.MinX/MinY */
};

/* A set of disjoint rectangles. bounds encloses them all (all zero for an empty region). */
struct Region {
    struct Rectangle        bounds;
    struct RegionRectangle *RegionRectangle;
};

/* ---- bitmaps ----------------------------------------------------------------------------------- */

/* The classic 72-byte record. A planar bitmap of more than 8 planes is a larger block whose plane pointers continue
 * past Planes[7] (AllocBitMap makes such blocks; code that builds a deep bitmap itself provides the room: see
 * BITMAP_SIZE). Chunky bitmaps (no BMF_STANDARD) have BytesPerRow = pitch, Rows = height, Depth 8 (LUT8) or 24
 * (XRGB8888) and Planes[0] = the pixel buffer; their width and format are kept by the layer. */
struct BitMap {
    UWORD    BytesPerRow;
    UWORD    Rows;
    UBYTE    Flags;
    UBYTE    Depth;
    UWORD    pad;
    PLANEPTR Planes[8];
};
PLAT_STATIC_ASSERT(sizeof(struct BitMap) == 72, "BitMap is 72 bytes");

/* Bytes of a BitMap block with room for the given number of plane pointers. */
#define BITMAP_SIZE(depth) (sizeof(struct BitMap) + ((depth) > 8 ? ((depth) - 8) * sizeof(PLANEPTR) : 0))
#define RASSIZE(w, h) ((ULONG)(h) * ((((ULONG)(w) + 15) >> 3) & ~1UL))

/* AllocBitMap flags (also answered by GetBitMapAttr BMA_FLAGS) */
#define BMB_CLEAR       0
#define BMB_DISPLAYABLE 1
#define BMB_INTERLEAVED 2
#define BMB_STANDARD    3
#define BMB_MINPLANES   4
#define BMF_CLEAR       (1 << BMB_CLEAR)
#define BMF_DISPLAYABLE (1 << BMB_DISPLAYABLE)
#define BMF_INTERLEAVED (1 << BMB_INTERLEAVED)
#define BMF_STANDARD    (1 << BMB_STANDARD)   /* planar; without it a chunky friend gives a chunky bitmap */
#define BMF_MINPLANES   (1 << BMB_MINPLANES)
/* Ask for a chunky bitmap without a friend: BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_...), depth ignored. */
#define BMF_SPECIALFMT  (1 << 7)
#define SHIFT_PIXFMT(fmt) ((ULONG)(fmt) << 24)

/* Pixel formats of chunky bitmaps (also cybergraphics' CYBRMATTR_PIXFMT) */
#define PIXFMT_LUT8     0
#define PIXFMT_XRGB8888 9    /* one ULONG per pixel, 0x00RRGGBB in host order */

/* GetBitMapAttr */
#define BMA_HEIGHT 0
#define BMA_DEPTH  4
#define BMA_WIDTH  8
#define BMA_FLAGS  12

/* ---- colour maps and the view port ------------------------------------------------------------- */

/* Colours are 0x00RRGGBB. The pen state (free, shared with a count, exclusive) is kept by the layer. */
struct ColorMap {
    UBYTE            Flags;
    UBYTE            Type;
    UWORD            Count;          /* number of entries */
    ULONG           *ColorTable;     /* Count colours 0x00RRGGBB */
    struct ViewPort *cm_vp;
    APTR             cm_Private;
};

struct RasInfo {
    struct RasInfo *Next;
    struct BitMap  *BitMap;
    WORD            RxOffset, RyOffset;
};

/* Modes */
#define HIRES     0x8000
#define LACE      0x0004
#define SUPERHIRES 0x0020

struct ViewPort {
    struct ViewPort *Next;
    struct ColorMap *ColorMap;
    struct RasInfo  *RasInfo;
    WORD             DWidth, DHeight;
    WORD             DxOffset, DyOffset;
    UWORD            Modes;
    UWORD            SpritePriorities;
    ULONG            ModeID;          /* the display id the view port was opened with */
};

/* ObtainBestPenA tags, precisions and ObtainPen flags */
#define OBP_Precision 0x84000000UL
#define OBP_FailIfBad 0x84000001UL
#define PRECISION_EXACT (-1)
#define PRECISION_IMAGE 0
#define PRECISION_ICON  16
#define PRECISION_GUI   32
#define PEN_EXCLUSIVE    (1 << 0)
#define PEN_NO_SETCOLOR  (1 << 1)

/* VideoControl tags (accepted and ignored) */
#define VTAG_BORDERBLANK_SET (TAG_USER + 0x2000 + 16)
#define VTAG_BORDERBLANK_CLR (TAG_USER + 0x2000 + 17)
#define VTAG_IMMEDIATE       (TAG_USER + 0x2000 + 45)

/* ---- area fill and scratch raster -------------------------------------------------------------- */

struct TmpRas {
    BYTE *RasPtr;
    LONG  Size;
};

/* InitArea(buffer, n): the buffer holds 5 bytes per vertex (two WORDs and a flag byte). */
struct AreaInfo {
    WORD *VctrTbl;
    WORD *VctrPtr;
    BYTE *FlagTbl;
    BYTE *FlagPtr;
    WORD  Count;
    WORD  MaxCount;
    WORD  FirstX, FirstY;
};

/* ---- fonts ------------------------------------------------------------------------------------- */

/* The graphics font attribute (the name TextAttr belongs to the program). */
struct FontAttr {
    STRPTR ta_Name;
    UWORD  ta_YSize;
    UBYTE  ta_Style;
    UBYTE  ta_Flags;
};

/* ta_Style / tf_Style / AlgoStyle */
#define FS_NORMAL       0
#define FSF_UNDERLINED  (1 << 0)
#define FSF_BOLD        (1 << 1)
#define FSF_ITALIC      (1 << 2)
#define FSF_EXTENDED    (1 << 3)
#define FSF_COLORFONT   (1 << 6)
#define FSF_TAGGED      (1 << 7)

/* ta_Flags / tf_Flags */
#define FPF_ROMFONT      (1 << 0)
#define FPF_DISKFONT     (1 << 1)
#define FPF_REVPATH      (1 << 2)
#define FPF_TALLDOT      (1 << 3)
#define FPF_WIDEDOT      (1 << 4)
#define FPF_PROPORTIONAL (1 << 5)
#define FPF_DESIGNED     (1 << 6)
#define FPF_REMOVED      (1 << 7)

/* A bitmap font. tf_Message.mn_Node.ln_Name is the font's name ("topaz.font"). Glyph c (tf_LoChar..tf_HiChar) is
 * the bit run tf_CharLoc[c - lo] = (bit offset << 16) | bit width in every row of tf_CharData (one plane, tf_Modulo
 * bytes per row, tf_YSize rows, most significant bit first); entry hi - lo + 1 is the glyph for characters outside
 * the range. tf_CharSpace (advance) and tf_CharKern (offset before the image) are WORD arrays of the same length,
 * or NULL for a fixed font (advance tf_XSize, kern 0). tf_Accessors counts OpenFont/CloseFont. */
struct TextFont {
    struct Message tf_Message;
    UWORD  tf_YSize;
    UBYTE  tf_Style;
    UBYTE  tf_Flags;
    UWORD  tf_XSize;
    UWORD  tf_Baseline;    /* row of the baseline, counted from the top */
    UWORD  tf_BoldSmear;
    UWORD  tf_Accessors;
    UBYTE  tf_LoChar;
    UBYTE  tf_HiChar;
    APTR   tf_CharData;
    UWORD  tf_Modulo;
    APTR   tf_CharLoc;     /* ULONG [hi - lo + 2] */
    APTR   tf_CharSpace;   /* WORD  [hi - lo + 2] or NULL */
    APTR   tf_CharKern;    /* WORD  [hi - lo + 2] or NULL */
};

struct TextExtent {
    UWORD            te_Width;    /* advance */
    UWORD            te_Height;
    struct Rectangle te_Extent;   /* ink box relative to the pen position (y 0 = baseline) */
};

/* ---- the raster port --------------------------------------------------------------------------- */

/* DrawMode */
#define JAM1       0
#define JAM2       1
#define COMPLEMENT 2
#define INVERSVID  4

/* RastPort Flags */
#define FRST_DOT    0x01
#define ONE_DOT     0x02
#define DBUFFER     0x04
#define AREAOUTLINE 0x08
#define NOCROSSFILL 0x20
#define RPF_RGBPENS 0x8000   /* RPTAG_PenMode FALSE: FgColor/BgColor draw on chunky bitmaps */

/* A RastPort holds all its state in the record, so a structure copy is a working RastPort. Pens are pen numbers
 * (the value written to planar/LUT8 data); FgColor/BgColor are the RGB pens used after RPTAG_PenMode FALSE. */
struct RastPort {
    struct Layer    *Layer;
    struct BitMap   *BitMap;
    const UWORD     *AreaPtrn;
    struct TmpRas   *TmpRas;
    struct AreaInfo *AreaInfo;
    APTR             GelsInfo;
    ULONG            Mask;         /* write mask: one bit per plane */
    ULONG            FgPen;
    ULONG            BgPen;
    ULONG            AOlPen;
    UBYTE            DrawMode;
    BYTE             AreaPtSz;     /* AreaPtrn has 1 << AreaPtSz rows */
    BYTE             linpatcnt;    /* bit of LinePtrn for the next dot (15 = most significant) */
    BYTE             dummy;
    UWORD            Flags;
    UWORD            LinePtrn;
    LONG             cp_x, cp_y;
    struct TextFont *Font;
    UBYTE            AlgoStyle;
    UBYTE            TxFlags;
    UWORD            TxHeight;
    UWORD            TxWidth;
    UWORD            TxBaseline;
    WORD             TxSpacing;
    UWORD            rp_pad;
    APTR            *RP_User;
    ULONG            FgColor;      /* 0x00RRGGBB */
    ULONG            BgColor;
    APTR             rp_Private;
};

#define SetDrPt(rp, p) do { (rp)->LinePtrn = (UWORD)(p); (rp)->Flags |= FRST_DOT; (rp)->linpatcnt = 15; } while (0)
#define SetAfPt(rp, p, n) do { (rp)->AreaPtrn = (p); (rp)->AreaPtSz = (BYTE)(n); } while (0)
#define SetWrMsk(rp, m) ((void)SetWriteMask((rp), (m)))

/* SetRPAttrsA / GetRPAttrsA */
#define RPTAG_Font       0x80000000UL
#define RPTAG_APen       0x80000002UL
#define RPTAG_BPen       0x80000003UL
#define RPTAG_DrMd       0x80000004UL
#define RPTAG_OutlinePen 0x80000005UL
#define RPTAG_WriteMask  0x80000006UL
#define RPTAG_MaxPen     0x80000007UL
#define RPTAG_DrawBounds 0x80000008UL   /* get: struct Rectangle * filled with the clipped drawing area */
#define RPTAG_PenMode    0x80000080UL   /* FALSE: draw with FgColor/BgColor on chunky bitmaps */
#define RPTAG_FgColor    0x80000081UL
#define RPTAG_BgColor    0x80000082UL

/* ---- blitter records --------------------------------------------------------------------------- */

struct BitScaleArgs {
    UWORD bsa_SrcX, bsa_SrcY;
    UWORD bsa_SrcWidth, bsa_SrcHeight;
    UWORD bsa_XSrcFactor, bsa_YSrcFactor;
    UWORD bsa_DestX, bsa_DestY;
    UWORD bsa_DestWidth, bsa_DestHeight;   /* set by BitMapScale */
    UWORD bsa_XDestFactor, bsa_YDestFactor;
    struct BitMap *bsa_SrcBitMap;
    struct BitMap *bsa_DestBitMap;
    ULONG bsa_Flags;
    UWORD bsa_XDDA, bsa_YDDA;
    LONG  bsa_Reserved1, bsa_Reserved2;
};

/* BltClear flags */
#define BLTCLEAR_ROWS 0x2   /* byteCount is (rows << 16) | bytes per row */

/* ---- the display database ---------------------------------------------------------------------- */

typedef APTR DisplayInfoHandle;
#define INVALID_ID 0xFFFFFFFFU

/* Display ids of the planar modes; the chunky modes are listed by NextDisplayInfo. */
#define HIRES_KEY      0x00008000UL   /* 640 x 256 */
#define HIRESLACE_KEY  0x00008004UL   /* 640 x 512 */
#define SUPERLACE_KEY  0x00008024UL   /* 1280 x 512 */
#define VGAPRODUCT_KEY 0x00039024UL   /* 640 x 480 */

#define DTAG_DISP 0x80000000UL
#define DTAG_DIMS 0x80001000UL
#define DTAG_MNTR 0x80002000UL
#define DTAG_NAME 0x80003000UL

struct QueryHeader {
    ULONG StructID;
    ULONG DisplayID;
    ULONG SkipID;
    ULONG Length;   /* in 8-byte units */
};

#define DIPF_IS_LACE      0x00000001UL
#define DIPF_IS_DUALPF    0x00000002UL
#define DIPF_IS_HAM       0x00000008UL
#define DIPF_IS_WB        0x00000100UL   /* usable for the Workbench / public screens */
#define DIPF_IS_DRAGGABLE 0x00000200UL
#define DIPF_IS_FOREIGN   0x00080000UL   /* chunky */

/* NotAvailable */
#define DI_AVAIL_NOCHIPS   0x0001
#define DI_AVAIL_NOMONITOR 0x0002

struct DisplayInfo {
    struct QueryHeader Header;
    UWORD        NotAvailable;     /* 0 = available */
    UWORD        pad0;
    ULONG        PropertyFlags;    /* DIPF_ */
    struct Point Resolution;
    UWORD        PixelSpeed;
    UWORD        NumStdSprites;
    UWORD        PaletteRange;
    struct Point SpriteResolution;
    UBYTE        RedBits, GreenBits, BlueBits;
    UBYTE        pad1[5];
    ULONG        reserved[2];
};

struct DimensionInfo {
    struct QueryHeader Header;
    UWORD            MaxDepth;
    UWORD            MinRasterWidth, MinRasterHeight;
    UWORD            MaxRasterWidth, MaxRasterHeight;
    struct Rectangle Nominal;
    struct Rectangle MaxOScan;
    struct Rectangle VideoOScan;
    struct Rectangle TxtOScan;
    struct Rectangle StdOScan;
    UBYTE            pad[14];
    ULONG            reserved[2];
};

#define DISPLAYNAMELEN 32
struct NameInfo {
    struct QueryHeader Header;
    UBYTE Name[DISPLAYNAMELEN];
    ULONG reserved[2];
};

/* BestModeIDA tags */
#define BIDTAG_Dummy         TAG_USER
#define BIDTAG_DIPFMustHave  (BIDTAG_Dummy + 1)
#define BIDTAG_DIPFMustNotHave (BIDTAG_Dummy + 2)
#define BIDTAG_ViewPort      (BIDTAG_Dummy + 3)
#define BIDTAG_NominalWidth  (BIDTAG_Dummy + 4)
#define BIDTAG_NominalHeight (BIDTAG_Dummy + 5)
#define BIDTAG_DesiredWidth  (BIDTAG_Dummy + 6)
#define BIDTAG_DesiredHeight (BIDTAG_Dummy + 7)
#define BIDTAG_Depth         (BIDTAG_Dummy + 8)
#define BIDTAG_MonitorID     (BIDTAG_Dummy + 9)
#define BIDTAG_SourceID      (BIDTAG_Dummy + 10)

/* ---- the library base -------------------------------------------------------------------------- */

struct GfxBase {
    struct Library LibNode;         /* lib_Version 45 */
    struct List    TextFonts;       /* fonts added with AddFont */
    UWORD          NormalDisplayRows;
    UWORD          NormalDisplayColumns;
    UWORD          MaxDisplayRow;
    UWORD          MaxDisplayColumn;
    struct TextFont *DefaultFont;   /* set by whoever supplies the default font */
};

/* ---- calls ------------------------------------------------------------------------------------- */

/* bitmaps */
void           InitBitMap(struct BitMap *bm, LONG depth, LONG width, LONG height);
struct BitMap *AllocBitMap(ULONG width, ULONG height, ULONG depth, ULONG flags, const struct BitMap *friendBitMap);
void           FreeBitMap(struct BitMap *bm);
ULONG          GetBitMapAttr(const struct BitMap *bm, ULONG attr);
PLANEPTR       AllocRaster(ULONG width, ULONG height);
void           FreeRaster(PLANEPTR p, ULONG width, ULONG height);

/* Layer call: the colours of a bitmap (pens on chunky bitmaps, planar -> chunky blits, composition). Intuition sets
 * a screen bitmap's; AllocBitMap gives a bitmap its friend's. */
void rt_SetBitMapColorMap(struct BitMap *bm, struct ColorMap *cm);
struct ColorMap *rt_BitMapColorMap(const struct BitMap *bm);

/* raster ports */
void  InitRastPort(struct RastPort *rp);
void  DeinitRastPort(struct RastPort *rp);
struct RastPort *CloneRastPort(struct RastPort *rp);   /* a copy; free it with FreeRastPort */
void  FreeRastPort(struct RastPort *rp);
void  SetAPen(struct RastPort *rp, ULONG pen);
void  SetBPen(struct RastPort *rp, ULONG pen);
ULONG SetOutlinePen(struct RastPort *rp, ULONG pen);   /* answers the previous pen */
void  SetDrMd(struct RastPort *rp, ULONG mode);
ULONG SetWriteMask(struct RastPort *rp, ULONG mask);   /* answers TRUE */
ULONG GetAPen(struct RastPort *rp);
ULONG GetBPen(struct RastPort *rp);
ULONG GetDrMd(struct RastPort *rp);
ULONG GetOutlinePen(struct RastPort *rp);
void  SetRPAttrsA(struct RastPort *rp, const struct TagItem *tags);
void  GetRPAttrsA(struct RastPort *rp, const struct TagItem *tags);   /* ti_Data points at an IPTR to fill */
void  InitTmpRas(struct TmpRas *tr, APTR buffer, LONG size);
void  InitArea(struct AreaInfo *ai, APTR buffer, LONG maxVectors);

/* primitives (coordinates relative to the RastPort: window coordinates for a layer's RastPort) */
void Move(struct RastPort *rp, LONG x, LONG y);
void Draw(struct RastPort *rp, LONG x, LONG y);
void PolyDraw(struct RastPort *rp, LONG count, const WORD *xy);
void RectFill(struct RastPort *rp, LONG xMin, LONG yMin, LONG xMax, LONG yMax);
LONG WritePixel(struct RastPort *rp, LONG x, LONG y);   /* 0 drawn, -1 outside */
LONG ReadPixel(struct RastPort *rp, LONG x, LONG y);    /* pen number (chunky XRGB: the best pen), -1 outside */
void SetRast(struct RastPort *rp, ULONG pen);
void EraseRect(struct RastPort *rp, LONG xMin, LONG yMin, LONG xMax, LONG yMax);
void DrawEllipse(struct RastPort *rp, LONG xCenter, LONG yCenter, LONG a, LONG b);
LONG AreaMove(struct RastPort *rp, LONG x, LONG y);     /* 0 or -1 when the table is full */
LONG AreaDraw(struct RastPort *rp, LONG x, LONG y);
LONG AreaEllipse(struct RastPort *rp, LONG xCenter, LONG yCenter, LONG a, LONG b);
LONG AreaEnd(struct RastPort *rp);
void ScrollRaster(struct RastPort *rp, LONG dx, LONG dy, LONG xMin, LONG yMin, LONG xMax, LONG yMax);

/* blits */
void BltTemplate(const UBYTE *source, LONG srcX, LONG srcMod, struct RastPort *rp, LONG dstX, LONG dstY,
                 LONG sizeX, LONG sizeY);
void BltPattern(struct RastPort *rp, const UBYTE *mask, LONG xMin, LONG yMin, LONG xMax, LONG yMax, LONG maskBPR);
void BltClear(APTR memBlock, ULONG byteCount, ULONG flags);
LONG BltBitMap(const struct BitMap *src, LONG srcX, LONG srcY, struct BitMap *dst, LONG dstX, LONG dstY,
               LONG sizeX, LONG sizeY, ULONG minterm, ULONG mask, PLANEPTR tempA);   /* planes used */
void BltBitMapRastPort(const struct BitMap *src, LONG srcX, LONG srcY, struct RastPort *rp, LONG dstX, LONG dstY,
                       LONG sizeX, LONG sizeY, ULONG minterm);
void BltMaskBitMapRastPort(const struct BitMap *src, LONG srcX, LONG srcY, struct RastPort *rp, LONG dstX, LONG dstY,
                           LONG sizeX, LONG sizeY, ULONG minterm, const UBYTE *mask);
void ClipBlit(struct RastPort *srcRP, LONG srcX, LONG srcY, struct RastPort *dstRP, LONG dstX, LONG dstY,
              LONG sizeX, LONG sizeY, ULONG minterm);
void BitMapScale(struct BitScaleArgs *args);
UWORD ScalerDiv(ULONG factor, ULONG numerator, ULONG denominator);
void WaitBlit(void);

/* text */
LONG  Text(struct RastPort *rp, CONST_STRPTR string, ULONG count);
WORD  TextLength(struct RastPort *rp, CONST_STRPTR string, ULONG count);
void  TextExtent(struct RastPort *rp, CONST_STRPTR string, ULONG count, struct TextExtent *te);
ULONG TextFit(struct RastPort *rp, CONST_STRPTR string, ULONG strLen, struct TextExtent *te,
              const struct TextExtent *constrainingExtent, LONG strDirection, ULONG constrainingBitWidth,
              ULONG constrainingBitHeight);
LONG  SetFont(struct RastPort *rp, struct TextFont *font);
void  AskFont(struct RastPort *rp, struct FontAttr *ta);
ULONG SetSoftStyle(struct RastPort *rp, ULONG style, ULONG enable);   /* answers the new style */
ULONG AskSoftStyle(struct RastPort *rp);                              /* styles that can be set */
struct TextFont *OpenFont(const struct FontAttr *ta);
void  CloseFont(struct TextFont *tf);
void  AddFont(struct TextFont *tf);
void  RemFont(struct TextFont *tf);

/* Layer call: the supplier of fonts that are not on the font list (diskfont gives "topaz.font" this way). The
 * provider answers a font with tf_Accessors already counted for the caller, or NULL. */
typedef struct TextFont *(*rt_FontProvider)(const struct FontAttr *ta);
void rt_SetFontProvider(rt_FontProvider provider);
/* The font InitRastPort sets: GfxBase->DefaultFont, else "topaz.font" 8 opened once through OpenFont. */
struct TextFont *rt_DefaultFont(void);

/* regions */
struct Region *NewRegion(void);
void DisposeRegion(struct Region *r);
void ClearRegion(struct Region *r);
BOOL OrRectRegion(struct Region *r, const struct Rectangle *rect);
void AndRectRegion(struct Region *r, const struct Rectangle *rect);
BOOL XorRectRegion(struct Region *r, const struct Rectangle *rect);
BOOL ClearRectRegion(struct Region *r, const struct Rectangle *rect);
BOOL OrRegionRegion(const struct Region *src, struct Region *dst);
BOOL AndRegionRegion(const struct Region *src, struct Region *dst);
BOOL XorRegionRegion(const struct Region *src, struct Region *dst);

/* colour maps and pens (r, g, b of the 32-bit calls are left-justified 32-bit fractions) */
struct ColorMap *GetColorMap(LONG entries);
void  FreeColorMap(struct ColorMap *cm);
void  SetRGB4(struct ViewPort *vp, LONG n, ULONG r, ULONG g, ULONG b);
void  SetRGB4CM(struct ColorMap *cm, LONG n, ULONG r, ULONG g, ULONG b);
ULONG GetRGB4(struct ColorMap *cm, LONG n);              /* 0x0RGB, -1 for a bad entry */
void  LoadRGB4(struct ViewPort *vp, const UWORD *colors, LONG count);
void  SetRGB32(struct ViewPort *vp, ULONG n, ULONG r, ULONG g, ULONG b);
void  SetRGB32CM(struct ColorMap *cm, ULONG n, ULONG r, ULONG g, ULONG b);
void  GetRGB32(const struct ColorMap *cm, ULONG first, ULONG count, ULONG *table);
void  LoadRGB32(struct ViewPort *vp, const ULONG *table);  /* (count << 16 | first), r, g, b ..., 0 */
LONG  ObtainBestPenA(struct ColorMap *cm, ULONG r, ULONG g, ULONG b, const struct TagItem *tags);  /* -1 none */
LONG  ObtainPen(struct ColorMap *cm, LONG n, ULONG r, ULONG g, ULONG b, ULONG flags);  /* n -1: any free pen */
void  ReleasePen(struct ColorMap *cm, LONG n);
LONG  FindColor(struct ColorMap *cm, ULONG r, ULONG g, ULONG b, LONG maxPen);

/* display database */
ULONG NextDisplayInfo(ULONG lastID);   /* INVALID_ID starts and ends the list */
DisplayInfoHandle FindDisplayInfo(ULONG id);
ULONG GetDisplayInfoData(DisplayInfoHandle handle, APTR buf, ULONG size, ULONG tagID, ULONG id);  /* bytes */
ULONG GetVPModeID(const struct ViewPort *vp);
ULONG BestModeIDA(const struct TagItem *tags);
ULONG ModeNotAvailable(ULONG id);
ULONG VideoControl(struct ColorMap *cm, struct TagItem *tags);   /* 0 */

PLAT_EXTERN_C_END

#endif
