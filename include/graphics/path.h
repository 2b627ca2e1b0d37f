/* Paths: shapes as compact command words in device coordinates at 1/8 pixel, built into a growing buffer of
 * the render context's pool. The rasteriser (raster.h) turns them into edges, the stroker (stroke.h) walks them.
 * Paths live only in memory: their 32-bit operands are two words in the machine's byte order. */
#ifndef SCRIBORA_GRAPHICS_PATH_H
#define SCRIBORA_GRAPHICS_PATH_H

#include "graphics/geo.h"

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct RenderContext;

/* Command words, each followed by its operands (16-bit operands signed). A path ends with PATH_END; readers
 * step over a word that is none of these. */
#define PATH_MOVE    0    /* x, y */
#define PATH_LINE    1    /* x, y */
#define PATH_CURVE   2    /* x1, y1, x2, y2, x3, y3: a cubic from the current point */
#define PATH_END     3
#define PATH_SHORT   8    /* one word: low byte dx, high byte dy (signed bytes) */
#define PATH_MOVEL   11   /* x, y as 32-bit values */
#define PATH_LINEL   12   /* x, y as 32-bit values */
#define PATH_CURVEL  13   /* six 32-bit values */
#define PATH_VERT    14   /* dy, 32-bit */
#define PATH_HORIZ   15   /* dx, 32-bit */

#define PATH_INITWORDS 64
#define PATH_MAXWORDS  16384   /* capacity and length are 16-bit: the buffer never grows past this */

struct PathBuffer {
    UWORD *pb_Words;                /* pool block of pb_Capacity words */
    WORD   pb_Capacity;
    WORD   pb_Length;               /* words used */
    LONG   pb_X, pb_Y;              /* the last point given to a builder */
    LONG   pb_MinX, pb_MinY, pb_MaxX, pb_MaxY;   /* every point given, control points included */
    UWORD  pb_BoundsEmpty;          /* 1 until the first point */
};

/* Makes a buffer's 64 words (the rest of the record emptied); false when they cannot be had. path_FreeBuffer
 * gives the words back (capacity x 2 bytes) and leaves the buffer empty; a buffer without words is passed over. */
BOOL path_InitBuffer(struct RenderContext *rc, struct PathBuffer *path);
void path_FreeBuffer(struct RenderContext *rc, struct PathBuffer *path);
/* Empties a buffer for a new path: length 0, current point (0, 0), no bounds. */
void path_Empty(struct PathBuffer *path);

/* The builders: each makes its last point the current point and adds its points to the bounds, and answers
 * FALSE as soon as a word could not be written (the words before it stay; the caller gives the path up). */
BOOL path_MoveTo(struct RenderContext *rc, struct PathBuffer *path, LONG x, LONG y);
BOOL path_LineTo(struct RenderContext *rc, struct PathBuffer *path, LONG x, LONG y);
BOOL path_CurveTo(struct RenderContext *rc, struct PathBuffer *path, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3,
                  LONG y3);
BOOL path_CurveToP(struct RenderContext *rc, struct PathBuffer *path, const LONG *six);
BOOL path_Close(struct RenderContext *rc, struct PathBuffer *path);
/* Closed figures: a quadrilateral (ends with PATH_END), an oval of four arcs through 12 points and a rounded
 * rectangle through 16 (neither ends); reverse runs the same outline the other way round. */
BOOL path_AddQuad(struct RenderContext *rc, struct PathBuffer *path, const struct GeoPoint *p4);
BOOL path_AddOval(struct RenderContext *rc, struct PathBuffer *path, const struct GeoPoint *p12, BOOL reverse);
BOOL path_AddRoundRect(struct RenderContext *rc, struct PathBuffer *path, const struct GeoPoint *p16, BOOL reverse);
/* A pool copy of the path's words (length x 2 bytes, freed with that size), NULL on failure. */
UWORD *path_Copy(struct RenderContext *rc, const struct PathBuffer *path);
BOOL path_PutWord(struct RenderContext *rc, struct PathBuffer *path, UWORD word);
BOOL path_PutLong(struct RenderContext *rc, struct PathBuffer *path, LONG value);

/* Reading a path: one command at a time, never past count words. A command whose operands do not fit in what
 * is left ends the walk as PATH_END does. */
struct PathCursor {
    const UWORD *pc_Words;
    LONG         pc_Count;
    LONG         pc_At;
    LONG         pc_X, pc_Y;        /* the current point after the command */
};
struct PathStep {
    UWORD ps_Command;               /* PATH_MOVE, PATH_LINE, PATH_CURVE or PATH_END */
    LONG  ps_X0, ps_Y0;             /* the current point before */
    LONG  ps_P[6];                  /* the command's points: 1 for a move or line, 3 for a curve */
};
void path_StartWalk(struct PathCursor *cur, const UWORD *words, LONG count);
void path_NextStep(struct PathCursor *cur, struct PathStep *step);

PLAT_EXTERN_C_END

#endif
