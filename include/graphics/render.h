/* The render context: one per document window, the record through which everything draws. Subsystem 8 makes and
 * frees it (and sets the resolution and the printing flag); the graphics code keeps its caches in it. */
#ifndef SCRIBORA_GRAPHICS_RENDER_H
#define SCRIBORA_GRAPHICS_RENDER_H

#include "graphics/geo.h"
#include "graphics/path.h"
#include "graphics/eps.h"

#include "plat/exec.h"
#include "plat/graphics.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct EdgeTable;
struct OffscreenBitmap;
struct Section;
struct te;

/* rc_Flags */
#define RC_PRINTING      0x1
#define RC_BUSY          0x2
#define RC_FIXEDPENS     0x80
#define RC_CUBEPENS      0x100
#define RC_PENSCHANGED   0x200
#define RC_CLIPTRANSFER  0x400
#define RC_LOADING       0x1000

/* One remembered run-around answer (the object code's): valid only while wsc_Valid is set, so a line at y 0 is a
 * line like any other. Whatever empties the cache clears the flag. */
struct WrapSpanCache {
    UWORD                   wsc_Valid;
    ULONG                   wsc_PageCode;
    LONG                    wsc_Y, wsc_Height;
    LONG                    wsc_Left, wsc_Right;         /* given */
    LONG                    wsc_AnsLeft, wsc_AnsRight;   /* answered */
    UWORD                   wsc_Result;
};

/* Fields in their order (the record is never stored). */
struct RenderContext {
    struct CTAppData       *rc_Document;
    struct WinContext      *rc_Window;
    APTR                    rc_DragState;
    WORD                    rc_XRes, rc_YRes;        /* device dots per inch drawn at */
    struct EdgeTable       *rc_EdgeTable;
    struct PathBuffer       rc_Path;                 /* the shared path under construction (rc_ResetPath) */
    struct MinList          rc_PenShapes;
    ULONG                   rc_PenUseCount;
    ULONG                  *rc_CubePens;             /* 4096 pens by 12-bit colour */
    ULONG                   rc_FixedPens[16];
    APTR                    rc_ScratchRow;
    ULONG                   rc_ScratchRowSize;
    APTR                    rc_Scratch2;
    ULONG                   rc_Scratch2Size;
    APTR                    rc_PenTablePicture;
    ULONG                   rc_Flags;
    struct MemPool          rc_Pool;
    struct WrapSpanCache    rc_WrapCache;
    WORD                    rc_PrinterXRes, rc_PrinterYRes;
    struct OffscreenBitmap *rc_Buffer;               /* the band double buffer */
    struct OffscreenBitmap *rc_Cache;                /* the cached area bitmap */
    struct Rect32           rc_CachedArea;           /* h 0: nothing cached */
    ULONG                   rc_CacheEpoch;           /* moves whenever what was drawn may look otherwise now
                                                        (every emptying of the caches) */
    APTR                    rc_LayerCache;           /* the look under the text (objects/display/layercache.cpp) */
    struct RastPort        *rc_DrawRP;               /* its bitmap is the buffer's */
    struct RastPort        *rc_XorRP;
    struct PathBuffer       rc_Path2;                /* the object classes' working path */
    struct OffscreenBitmap *rc_BandBitmap;           /* the printer band of band printing, or NULL */
    LONG                    rc_MarkPen;              /* the screen pen of the speller's marks ... */
    ULONG                   rc_MarkRGB;              /* ... obtained for this colour ... */
    BOOL                    rc_MarkHeld;             /* ... while this is set */
    APTR                    rc_DisposeObject;        /* parked by the story class; the window's event hook
                                                        disposes of it after the event */
    UWORD                   rc_CubeStep;             /* the walk the cube pens were obtained with */
    ULONG                   rc_FailAlloc;            /* tests: n > 0 fails the n-th rc_Alloc from now and
                                                        every later one, until cleared */
    /* the object layer's (objects/display/rcontext.cpp) */
    ULONG                   rc_IdCounter;            /* ids while objects are written, 0 before each write */
    ULONG                   rc_StoryLinkCounter;     /* cleared before a write, counted by the story reader */
    char                    rc_DocPath[260];         /* the document's path, for picture data read later */
    struct PsInterpParams   rc_Interp;
    APTR                    rc_BandData;             /* the print band's bitmap data, width and height */
    ULONG                   rc_BandWidth, rc_BandHeight;
    struct MinList         *rc_ReadList;             /* the objects read so far while a document is read */
    ULONG                   rc_EdgeTableSize;
    /* the path a macro draws (objects/macros/objmacpath.cpp): made on its first start, in the pool; relative to its
       origin */
    struct PathBuffer       rc_MacroPath;
    LONG                    rc_MacroOriginX, rc_MacroOriginY;
    UWORD                   rc_MacroPathOpen;
    UWORD                   rc_MacroSegments;        /* lines and curves after the start */
    struct MinList          rc_Illustrations;        /* the titled objects' walk (objects/document/illustrations.cpp);
                                                        its nodes are the pool's */
    /* the pictures a document save could not store (objects/classes/image.cpp): how many, the first names */
    ULONG                   rc_PicturesNotStored;
    char                    rc_PictureNames[200];    /* the first names, one a line */
};

/* 12 while printing (*out NULL); else the depth of the window's screen bitmap, which goes to *out when out is
 * given. 0 without a window. */
UBYTE rc_ScreenDepth(struct RenderContext *rc, struct BitMap **out);

/* The colour of document colour n (0x00RRGGBB), 0 for n outside 0..15 or without a document. */
ULONG rc_ColourRGB(struct RenderContext *rc, LONG n);
/* The same colour in 12 bits (0xRGB, the high nibble of each byte), 0 for n outside 0..15. */
ULONG rc_Colour12(struct RenderContext *rc, LONG n);

/* The screen pen of the speller's marks for a 24-bit colour, obtained once through the window's screen pens
 * and kept until the colour changes or rc_ReleaseMarkPen; -1 when none can be had. */
LONG rc_ObtainMarkPen(struct RenderContext *rc, ULONG rgb);
void rc_ReleaseMarkPen(struct RenderContext *rc);

/* The name field of document colour n (16 bytes, NUL-terminated only when shorter: copy at most 16), NULL for n
 * outside 0..15 or without a document. */
CONST_STRPTR rc_ColourName(struct RenderContext *rc, LONG n);
/* The first colour whose name is name, case ignored and compared within the 16-byte field; -1 when none. */
LONG rc_FindColour(struct RenderContext *rc, CONST_STRPTR name);

/* Memory of the render context's pool; RCMEM_CLEAR clears the block. rc_Free takes the size allocated. */
#define RCMEM_CLEAR 0x10000
APTR rc_Alloc(struct RenderContext *rc, ULONG size, ULONG flags);
void rc_Free(struct RenderContext *rc, APTR block, ULONG size);

/* Printing with a PostScript / PDF job open. */
BOOL rc_IsPrintingPS(struct RenderContext *rc);
BOOL rc_IsPrintingPDF(struct RenderContext *rc);

/* Grey shading of the display settings: 0 the NTSC weights, 1 light grey (the brightest component), any other
 * value the colour itself (2 without a document). */
UWORD rc_ShadingMode(struct RenderContext *rc);
ULONG rc_Grey(struct RenderContext *rc, ULONG rgb);
ULONG rc_Grey12(struct RenderContext *rc, ULONG rgb12);

/* Screen pens for document colours: the 16 fixed greys and the colour cube (rc_CubePens, by 12-bit colour).
 * rc_ObtainPens nests (only the outermost obtains) and answers whether any pen changed; rc_ReleasePens gives
 * them back at the outermost release; rc_FreePens gives back everything and frees the cube table. Without the
 * window's pen information nothing is obtained. */
BOOL rc_ObtainPens(struct RenderContext *rc);
void rc_ReleasePens(struct RenderContext *rc);
void rc_FreePens(struct RenderContext *rc);
BOOL rc_ObtainFixedPens(struct RenderContext *rc);
void rc_ReleaseFixedPens(struct RenderContext *rc);
BOOL rc_ObtainCubePens(struct RenderContext *rc);
void rc_ReleaseCubePens(struct RenderContext *rc);

/* v rounded to the document's snap step (halves away from zero); unchanged while the step is not positive. */
LONG rc_SnapToGrid(struct RenderContext *rc, LONG v);
/* The snap step's two words of the window data from the measuring unit (0 inches, 1 centimetres, 2 picas). */
void rc_SetSnapUnit(struct CTAppData *ad, WORD unit);
/* length rounded to a whole number (at least one) of `pixels` dots at dpi; unchanged when that is no length. */
LONG rc_SnapToDevice(LONG length, LONG dpi, LONG pixels);
/* A rectangle between 1/720 inch and device pixels, in place: the edges converted, the sizes their differences. */
void rc_DocToDevice(struct RenderContext *rc, struct Rect32 *r);
void rc_DeviceToDoc(struct RenderContext *rc, struct Rect32 *r);

/* Scratch buffers kept between uses: a row buffer for width pixels (*size its bytes when size is given; not
 * cleared) and a 512-byte one. NULL when none can be had. */
APTR rc_ScratchRow(struct RenderContext *rc, LONG width, ULONG *size);
void rc_FreeScratchRow(struct RenderContext *rc);
APTR rc_Scratch2(struct RenderContext *rc);
void rc_FreeScratch2(struct RenderContext *rc);
/* The cached edge table emptied for rows top..bottom (raster.h), NULL when none can be had. */
struct EdgeTable *rc_EdgeTable(struct RenderContext *rc, LONG top, LONG bottom);
/* The table for a fill clipped to area: rows area.y .. area.y + area.h, the end row included (the bottom kept
 * within 32 bits). Every fill of a band takes its table here. */
struct EdgeTable *rc_EdgeTableFor(struct RenderContext *rc, const struct Rect32 *area);
void rc_FreeEdgeTable(struct RenderContext *rc);
/* The render context's path buffer, emptied. */
struct PathBuffer *rc_ResetPath(struct RenderContext *rc);

/* Document points with their device copy in one pool block. */
#define PA_SCALED 0x1
struct PointArray {
    UWORD            pa_Count;
    UWORD            pa_Flags;
    struct GeoPoint *pa_Doc;
    struct GeoPoint *pa_Dev;
};
struct PointArray *rc_NewPointArray(struct RenderContext *rc, UWORD count);
void rc_FreePointArray(struct RenderContext *rc, struct PointArray *pa);
/* The document points copied over the device points (scaling re-armed). */
struct GeoPoint *rc_CopyPoints(struct PointArray *pa);
/* The device points scaled to the resolution once (truncating toward zero). */
struct GeoPoint *rc_ScalePoints(struct RenderContext *rc, struct PointArray *pa);

/* New pool blocks of count + n (insert: n zeros after the first at) or count - n elements (delete: the n after
 * the first at); the old block stays the caller's. NULL on failure or when at and n do not fit the array. */
LONG *rc_InsertLongs(struct RenderContext *rc, const LONG *array, ULONG count, ULONG at, ULONG n);
WORD *rc_InsertWords(struct RenderContext *rc, const WORD *array, ULONG count, ULONG at, ULONG n);
LONG *rc_DeleteLongs(struct RenderContext *rc, const LONG *array, ULONG count, ULONG at, ULONG n);
WORD *rc_DeleteWords(struct RenderContext *rc, const WORD *array, ULONG count, ULONG at, ULONG n);

/* ---- the window side (rc_window.cpp, in the subsystem link group): the current text edit's view ---------- */

/* The printer's resolution into rc_PrinterXRes/YRes: 300 x 300 when it answers less than 30 dpi. */
void rc_InitPrinterDpi(struct RenderContext *rc);
/* Scroll positions in device pixels, the displayed width in 1/720 inch, the visible device area and the view's
 * window position. Without a current text edit: 0 and empty. */
LONG rc_ScrollX(struct RenderContext *rc);
LONG rc_ScrollY(struct RenderContext *rc);
LONG rc_DisplayWidthDoc(struct RenderContext *rc);
void rc_VisibleRect(struct RenderContext *rc, struct Rect32 *out);
void rc_ViewOrigin(struct RenderContext *rc, struct GeoPoint *out);
/* A window coordinate as a device one; the window coordinate itself without a render context or text edit. */
LONG rc_WindowToDeviceX(struct RenderContext *rc, LONG x);
LONG rc_WindowToDeviceY(struct RenderContext *rc, LONG y);
/* The rulers' caret marks at a device point. */
void rc_DrawRulerMarks(struct RenderContext *rc, LONG x, LONG y);
/* The busy pointer on (once) or off. */
void rc_SetBusy(struct RenderContext *rc, BOOL on);
/* Both caches emptied, then the whole view redrawn / the text between top and bottom (1/720 inch, widened by
 * 180) fitted again and redrawn when asked. */
void rc_RedrawAll(struct RenderContext *rc);
void rc_RedrawBand(struct RenderContext *rc, LONG top, LONG bottom, LONG redraw, LONG column);

/* Page codes: section type << 24 | section number << 8 | layer (0 body, 3 right master, 4 left master). */
#define RC_LAYER_BODY   0
#define RC_LAYER_RIGHT  3
#define RC_LAYER_LEFT   4
ULONG rc_PageCodeOfSection(APTR unused, struct Section *section, struct te *te);
/* The page code of the section te belongs to (the current section first); 0 for a te of no section. */
ULONG rc_PageCodeOfTe(struct RenderContext *rc, struct te *te);
ULONG rc_CurrentPage(struct RenderContext *rc);

PLAT_EXTERN_C_END

#endif
