/* The scanline rasteriser: a path's outline as crossings per pixel row (the edge table), filled span by span
 * with the non-zero winding rule or measured on a band of rows for text wrap. */
#ifndef SCRIBORA_GRAPHICS_RASTER_H
#define SCRIBORA_GRAPHICS_RASTER_H

#include "graphics/geo.h"

#include "plat/exec.h"
#include "plat/graphics.h"

PLAT_EXTERN_C_BEGIN

struct RenderContext;

struct EdgeNode {
    struct EdgeNode *en_Next;
    WORD             en_X;          /* whole device pixels */
    WORD             en_Dir;        /* +1 the outline goes down, -1 up */
};

/* A pool block of nodes, handed out from its end downward. */
struct EdgeChunk {
    struct MinNode         ec_Node;
    struct RenderContext  *ec_Render;
    ULONG                  ec_Capacity;
    struct EdgeNode       *ec_Free;   /* the next node to hand out; the chunk is used up below its first */
    struct EdgeNode        ec_Nodes[1];
};

struct EdgeTable {
    struct EdgeNode      **et_Rows;       /* row heads, each list sorted by x */
    ULONG                  et_RowCapacity;
    ULONG                  et_FillPen;    /* for SetAPen: a screen pen, or a 12-bit colour while printing */
    LONG                   et_Top, et_Bottom;   /* the rows covered, both included */
    struct RenderContext  *et_Render;
    struct MinList         et_Chunks;
    BOOL                   et_Lost;       /* a node could not be had: the rows are incomplete */
};

struct EdgeTable *ras_NewEdgeTable(struct RenderContext *rc, LONG top, LONG bottom);
BOOL ras_ResetEdges(struct EdgeTable *table, LONG top, LONG bottom);
void ras_FreeEdges(struct EdgeTable *table);
void ras_FreeEdgeTable(struct EdgeTable *table);
void ras_InsertEdge(struct EdgeTable *table, LONG x, LONG row, LONG dir);
struct EdgeNode *ras_AllocEdge(struct EdgeTable *table);
/* Outline pieces in 1/8 pixel. */
void ras_AddEdgeLine(struct EdgeTable *table, LONG x0, LONG y0, LONG x1, LONG y1);
void ras_AddEdgeShort(struct EdgeTable *table, LONG x0, LONG y0, LONG x1, LONG y1);
void ras_AddEdgeBezier(struct EdgeTable *table, LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3,
                       LONG y3);
/* Enters count words of path into the table (never past them, nor past the end command). */
void path_ToEdges(struct RenderContext *rc, struct EdgeTable *table, const UWORD *words, LONG count);

/* Fills the table's rows within the clip: row r at origin.y + (r - clip.y), pixel x at origin.x + (x - clip.x).
 * A table that lost nodes fills nothing. */
void ras_FillSpans(struct EdgeTable *table, struct RastPort *rp, const struct Rect32 *clip,
                   const struct GeoPoint *origin);
/* One span x0 .. x1 - 1 of row y in pen. */
void ras_FillSpan(struct RastPort *rp, ULONG pen, LONG y, LONG x0, LONG x1);
/* The horizontal extent of a path on the rows band.y .. band.y + band.h - 1: band.x the least crossing, band.w
 * the greatest minus the least; FALSE with band.x -1 and band.w 0 when no row is crossed (or nodes were lost). */
BOOL ras_PathExtent(struct RenderContext *rc, const UWORD *words, LONG count, struct Rect32 *band);

PLAT_EXTERN_C_END

#endif
