/* Integer geometry and trigonometry: unit conversion, rectangles that may have negative sizes, point lists,
 * line clipping, whole-degree angles with sines in 1/4096. Pure functions: nothing allocates or keeps state. */
#ifndef SCRIBORA_GRAPHICS_GEO_H
#define SCRIBORA_GRAPHICS_GEO_H

#include "plat/types.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

/* x .. x + w - 1 for w > 0, x + w + 1 .. x for w < 0; the same for y and h. */
struct Rect32 {
    LONG x, y, w, h;
};
PLAT_STATIC_ASSERT(sizeof(struct Rect32) == 16, "Rect32 is four i32");

struct GeoPoint {
    LONG x, y;
};
PLAT_STATIC_ASSERT(sizeof(struct GeoPoint) == 8, "a point is two i32");

/* Fixed-point rotation about a centre. */
struct GeoRotation {
    LONG cx, cy, cos, sin;
};

/* The transform part of the pointer tool's drag state (its DragTransform). */
#define GEO_TF_MOVE   1
#define GEO_TF_RESIZE 2
#define GEO_TF_ROTATE 3
struct GeoTransform {
    UBYTE mode;
    UBYTE constraint;        /* set by the handle logic: axis locks, proportions, 15-degree steps */
    WORD  angle;             /* degrees of a rotation */
    LONG anchorX, anchorY;   /* the fixed corner of a resize, the centre of a rotation */
    LONG oldX, oldY;         /* the start: the press, or the dragged handle */
    LONG newX, newY;         /* the target: the pointer now */
    LONG cos, sin;           /* 1/4096 */
};
PLAT_STATIC_ASSERT(offsetof(struct GeoTransform, constraint) == 1, "constraint after the mode");
PLAT_STATIC_ASSERT(offsetof(struct GeoTransform, angle) == 2, "angle in the third and fourth bytes");
PLAT_STATIC_ASSERT(offsetof(struct GeoTransform, anchorX) == 4, "values follow the mode");
PLAT_STATIC_ASSERT(offsetof(struct GeoTransform, sin) == 32, "eight i32 values");
PLAT_STATIC_ASSERT(sizeof(struct GeoTransform) == 36, "transform record");

/* outcode bits */
#define GEO_OUT_LEFT   0x1
#define GEO_OUT_RIGHT  0x2
#define GEO_OUT_TOP    0x4
#define GEO_OUT_BOTTOM 0x8

/* arithmetic */
LONG  geo_MulDivRound(LONG a, LONG b, LONG c);
ULONG geo_MulDivScaled(ULONG a, ULONG b, ULONG c);
ULONG geo_ISqrt(ULONG n);

/* rectangles */
BOOL  geo_IntersectRect(const struct Rect32 *a, const struct Rect32 *b, struct Rect32 *out);
void  geo_UnionRect(struct Rect32 *a, const struct Rect32 *b);
void  geo_InflateRect(struct Rect32 *r, LONG n);
struct Rect32 *geo_InflatedCopy(struct Rect32 *out, const struct Rect32 *r, LONG n);
BOOL  geo_RectContainsRect(const struct Rect32 *outer, const struct Rect32 *inner);
BOOL  geo_RectContainsPoint(const struct Rect32 *r, const struct GeoPoint *p);
void  geo_NormaliseRect(struct Rect32 *r);
UBYTE geo_OutCode(const struct Rect32 *r, LONG x, LONG y);
/* line = (start x, start y, delta x, delta y); out the same form */
BOOL  geo_ClipLine(const struct Rect32 *clip, const struct Rect32 *line, struct Rect32 *out);

/* point lists */
void  geo_BoundPoints(const struct GeoPoint *points, LONG count, struct Rect32 *out);
void  geo_RotatePoints(struct GeoPoint *points, LONG count, const struct GeoRotation *rot, LONG divisor);
void  geo_RotatePointsCS(struct GeoPoint *points, LONG count, const struct GeoRotation *rot, LONG shift);
LONG  geo_TransformPoints(struct GeoPoint *points, LONG count, const struct GeoTransform *tf);   /* 0, 1 unknown */
LONG  geo_PointInRectIndex(const struct GeoPoint *points, LONG count, const struct Rect32 *r);    /* 1-based, 0 */
LONG  geo_EdgeMidInRectIndex(const struct GeoPoint *points, LONG count, const struct Rect32 *r);
LONG  geo_EdgeSide(const struct GeoPoint *a, const struct GeoPoint *b, const struct GeoPoint *p);  /* -1, 0, 1 */
BOOL  geo_PointInPolygon(const struct GeoPoint *points, LONG count, const struct GeoPoint *p);
BOOL  geo_PolygonBandExtent(const struct GeoPoint *points, LONG count, struct Rect32 *r);

/* trigonometry: degrees, sines in 1/4096 */
extern const WORD geo_SineTable[91];
LONG geo_NormAngle(LONG a);
WORD geo_Sin(LONG a);
WORD geo_Cos(LONG a);
LONG geo_Atan2(LONG dx, LONG dy);

PLAT_EXTERN_C_END

#endif
