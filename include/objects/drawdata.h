/* A drawing's point data: a list of path records, each offsets from the point before it, held in memory and
 * stored (the DRAW chunk) byte for byte, little-endian whatever the machine.
 *
 * A record is a header {u16 kind, u16 0, u32 size of the whole record} and then the kind's s32 values:
 * END (8 bytes, ends the list), MOVE and LINE (16: dx, dy), CURVE (32: dx1, dy1, dx2, dy2, dx3, dy3, the first
 * control point from the previous point, the second from the first, the end from the second). The previous
 * point of the first record is (0, 0), the drawing's origin; walkers step over other kinds by their size.
 *
 * The walkers trust their list: it was built by the writers below, or passed draw_CheckRecords. */
#ifndef SB_OBJECTS_DRAWDATA_H
#define SB_OBJECTS_DRAWDATA_H

#include "graphics/geo.h"

#include "plat/exec.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct DocObject;
struct DrawData;
struct IFFHandle;
struct PathBuffer;
struct RenderContext;

#define DRAWOP_END   0
#define DRAWOP_MOVE  1
#define DRAWOP_LINE  2
#define DRAWOP_CURVE 3

#define DRAW_HEADERSIZE 8
#define DRAW_ENDSIZE    8
#define DRAW_LINESIZE   16   /* a move or a line */
#define DRAW_CURVESIZE  32

/* The most points a drawing holds: its outline counts them and the origin in 16 bits. */
#define DRAW_MAXPOINTS 65534
/* The largest list read from outside: every point a move or line of its own, and the end. */
#define DRAW_MAXBYTES ((ULONG)DRAW_MAXPOINTS * DRAW_LINESIZE + DRAW_ENDSIZE)

#define ID_DRAW MAKE_ID('D', 'R', 'A', 'W')

/* The record writers: one record appended; FALSE when the stream cannot grow. */
BOOL draw_AddMove(struct DataStream *stream, LONG dx, LONG dy);
BOOL draw_AddLine(struct DataStream *stream, LONG dx, LONG dy);
BOOL draw_AddCurve(struct DataStream *stream, LONG dx1, LONG dy1, LONG dx2, LONG dy2, LONG dx3, LONG dy3);
BOOL draw_AddEnd(struct DataStream *stream);

/* A list from outside, checked before anything walks it: every record at least 8 bytes (16 for a move or line,
 * 32 for a curve) and inside size, an end record, at most DRAW_MAXPOINTS points. */
BOOL draw_CheckRecords(const UBYTE *records, ULONG size);

/* Points of the list: 1 per move and line, 3 per curve, up to the end record. */
ULONG draw_CountPoints(const UBYTE *records);
/* Their absolute positions relative to the origin, in order. Answers 0. */
LONG draw_DecodePoints(const UBYTE *records, struct GeoPoint *out);
/* The inverse for the same structure: the records' values rewritten from count absolute points (kinds and
 * sizes kept); the walk stops at the end record or where the points run out (a curve needs three). */
void draw_EncodePoints(UBYTE *records, const struct GeoPoint *points, ULONG count);

/* A path of the render context's path buffer (1/720 inch, relative to the origin) as records, the end record
 * appended: 0, or 1 when an append failed (the caller drops the stream). */
LONG draw_PointsFromPath(struct RenderContext *rc, struct DataStream *stream, const struct PathBuffer *path);

/* The list as a path in the given unit, appended to path: DRAW_UNIT_DOC keeps 1/720 inch, DRAW_UNIT_DEVICE
 * makes eighths of a device pixel at the render context's resolution. With close, a line back to the start of
 * the last figure; then the path's end. 0, or 1 when the path buffer refused a command. */
#define DRAW_UNIT_DOC    0
#define DRAW_UNIT_DEVICE 1
LONG draw_PathFromPoints(struct RenderContext *rc, const UBYTE *records, struct PathBuffer *path, LONG unit,
                         BOOL close);

/* The DRAW chunk of a drawing. Reading (the current chunk DRAW inside a FORM, else nothing): the body is
 * checked and becomes the point data; a damaged body leaves the drawing without points and answers 0, so
 * reading goes on; IFFERR_NOMEM, IFFERR_READ (nothing kept). Writing: nothing without point data; else the
 * chunk, 0 or the first iffparse error. */
LONG draw_ReadChunk(struct DocObject *object, struct DrawData *data, struct IFFHandle *iff);
LONG draw_WriteChunk(struct DocObject *object, struct DrawData *data, struct IFFHandle *iff);

PLAT_EXTERN_C_END

#endif
