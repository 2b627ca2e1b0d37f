/* The thick-line stroker: a round pen stamped along a path with horizontal spans, the same on the screen and on
 * a printer band. Pens are cached per line width in the render context until its resolution changes. */
#ifndef SCRIBORA_GRAPHICS_STROKE_H
#define SCRIBORA_GRAPHICS_STROKE_H

#include "graphics/geo.h"

#include "plat/exec.h"
#include "plat/graphics.h"

PLAT_EXTERN_C_BEGIN

struct RenderContext;

struct PenShape {
    struct MinNode ps_Node;
    WORD           ps_Width;        /* the line width in 1/720 inch (the cache key) */
    WORD           ps_Radius;       /* whole rows above and below the centre */
    LONG          *ps_Rows;         /* ps_Radius + 1 widths in pixels, row i away from the centre */
};

#define STROKE_NOPIXEL 0x1          /* sc_Flags: no current pixel, the next point starts a stroke */
#define STROKE_SPANSLOTS 32         /* rows whose spans are merged before they are drawn */

/* A row's span not drawn yet: consecutive stamps overlap, and one span per row goes out for all of them. */
struct StrokeSpan {
    LONG ss_Row, ss_X0, ss_X1;
};

struct StrokeCtx {
    LONG              sc_X, sc_Y;            /* the current pixel */
    LONG              sc_RunX, sc_RunY;      /* the pending run: > 0 extends right of / below the pixel */
    ULONG             sc_Flags;
    struct RastPort  *sc_RP;
    struct PenShape  *sc_Shape;
    ULONG             sc_Pen;
    LONG              sc_OffX, sc_OffY;      /* added to path coordinates (1/8 pixel) */
    LONG              sc_Top, sc_Bottom;     /* device rows that may be touched: the clip's widened by the radius */
    LONG              sc_Left, sc_Right;     /* device columns drawn: left .. right - 1 */
    LONG              sc_ClipTop, sc_ClipBottom;   /* the clip's own rows, top .. bottom - 1: all that is drawn */
    ULONG             sc_SpanLive;           /* bit k: sc_Spans[k] holds a span (row k modulo the slots) */
    struct StrokeSpan sc_Spans[STROKE_SPANSLOTS];
};

struct PenShape *stroke_PenShape(struct RenderContext *rc, WORD width);
struct PenShape *stroke_BuildPenShape(struct RenderContext *rc, WORD width);
void stroke_FreePenShapes(struct RenderContext *rc);
void stroke_FreePenShape(struct RenderContext *rc, struct PenShape *shape);

struct StrokeCtx *stroke_Begin(struct StrokeCtx *ctx, struct PenShape *shape, ULONG pen, struct RastPort *rp,
                               const struct Rect32 *clip, const struct GeoPoint *origin);
void stroke_DrawPath(struct PenShape *shape, const UWORD *words, LONG count, ULONG pen, struct RastPort *rp,
                     const struct Rect32 *clip, const struct GeoPoint *origin);
/* Walks count words of path (never past them, nor past the end command). */
void stroke_WalkPath(struct StrokeCtx *ctx, const UWORD *words, LONG count);
/* One line or curve in device pixels, a stroke of its own. */
void stroke_Line(struct StrokeCtx *ctx, LONG x0, LONG y0, LONG x1, LONG y1);
void stroke_Bezier(struct StrokeCtx *ctx, LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3);
/* Pieces in 1/8 pixel, offsets already added. */
void stroke_AddLine(struct StrokeCtx *ctx, LONG x0, LONG y0, LONG x1, LONG y1);
void stroke_AddBezier(struct StrokeCtx *ctx, LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3);
/* Draws the pending run, ends the stroke and draws every span still held. */
void stroke_Finish(struct StrokeCtx *ctx);
void stroke_Plot(struct StrokeCtx *ctx, LONG x, LONG y);
void stroke_StampRun(struct StrokeCtx *ctx, LONG x, LONG length);

PLAT_EXTERN_C_END

#endif
