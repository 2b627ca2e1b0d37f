/* The render context: one per document window, the record through which everything draws. Subsystem 8 makes and
 * frees it (and sets the resolution and the printing flag); the graphics code keeps its caches in it. */
#ifndef SCRIBORA_GRAPHICS_RENDER_H
#define SCRIBORA_GRAPHICS_RENDER_H

#include "graphics/geo.h"

#include "plat/exec.h"
#include "plat/graphics.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct EdgeTable;
struct OffscreenBitmap;

/* rc_Flags */
#define RC_PRINTING      0x1
#define RC_BUSY          0x2
#define RC_FIXEDPENS     0x80
#define RC_CUBEPENS      0x100
#define RC_PENSCHANGED   0x200
#define RC_CLIPTRANSFER  0x400
#define RC_LOADING       0x1000

/* Fields in their order; the path buffers of the rasteriser join when it is built (the record is never stored). */
struct RenderContext {
    struct CTAppData       *rc_Document;
    struct WinContext      *rc_Window;
    APTR                    rc_DragState;
    WORD                    rc_XRes, rc_YRes;        /* device dots per inch drawn at */
    struct EdgeTable       *rc_EdgeTable;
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
    LONG                    rc_WrapSpanKey;          /* -1 empty */
    WORD                    rc_PrinterXRes, rc_PrinterYRes;
    struct OffscreenBitmap *rc_Buffer;               /* the band double buffer */
    struct OffscreenBitmap *rc_Cache;                /* the cached area bitmap */
    struct Rect32           rc_CachedArea;           /* h 0: nothing cached */
    struct RastPort        *rc_DrawRP;               /* its bitmap is the buffer's */
    struct RastPort        *rc_XorRP;
    struct OffscreenBitmap *rc_BandBitmap;           /* the printer band of band printing, or NULL */
    LONG                    rc_MarkPen;              /* the screen pen of the speller's marks ... */
    ULONG                   rc_MarkRGB;              /* ... obtained for this colour ... */
    BOOL                    rc_MarkHeld;             /* ... while this is set */
    APTR                    rc_DisposeObject;        /* parked by the story class; the window's event hook
                                                        disposes of it after the event */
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

PLAT_EXTERN_C_END

#endif
