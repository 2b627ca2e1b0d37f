/* Selection handles: drawing them and drag outlines into a complement-mode RastPort clipped to the visible
 * area, hit tests that turn a pointer into a handle code, snapping to the guides, and the set-up of a drag's
 * transform. Device pixels for drawing and hits, 1/720 inch for snapping and drags. */
#ifndef SB_OBJECTS_HANDLES_H
#define SB_OBJECTS_HANDLES_H

#include "graphics/geo.h"
#include "objects/dob.h"
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct RastPort;
struct RenderContext;

/* Qualifier bits */
#define HDLQ_SHIFT   0x0003
#define HDLQ_CONTROL 0x0008
#define HDLQ_ALT     0x0030

/* Drawing: clip is the visible area, origin where its top left lies in the RastPort. */
void hdl_DrawBox(LONG x, LONG y, LONG w, LONG h, struct RastPort *rp, const struct Rect32 *clip,
                 const struct GeoPoint *origin);
void hdl_DrawHandles(const struct GeoPoint *points, LONG count, struct RastPort *rp, const struct Rect32 *clip,
                     const struct GeoPoint *origin);
void hdl_DrawEdgeHandles(const struct GeoPoint *points, LONG count, struct RastPort *rp, const struct Rect32 *clip,
                         const struct GeoPoint *origin);
void hdl_DrawCentreHandle(const struct GeoPoint *corners, struct RastPort *rp, const struct Rect32 *clip,
                          const struct GeoPoint *origin);
void hdl_DrawPolyline(const struct GeoPoint *points, LONG count, struct RastPort *rp, const struct Rect32 *clip,
                      const struct GeoPoint *origin, BOOL closed);
void hdl_DrawFrame(const struct GeoPoint *corners, struct RastPort *rp, const struct Rect32 *clip,
                   const struct GeoPoint *origin);

/* Hit tests with a 7 x 7 probe around the pointer. */
typedef LONG (*HdlEdgeTest)(const struct GeoPoint *points, LONG count, const struct Rect32 *probe);
LONG hdl_HitHandle(const struct GeoPoint *corners, const struct GeoPoint *pointer, HdlEdgeTest edges);
LONG hdl_HitLine(LONG x, LONG y, LONG dx, LONG dy, const struct GeoPoint *pointer);
LONG hdl_HitPoints(const struct GeoPoint *points, LONG count, const struct GeoPoint *pointer);

/* Snapping: to multiples of 8; to the first guide within 44 units (flag 1 when snapped, may be NULL). */
void hdl_SnapPoint8(struct GeoPoint *point);
LONG hdl_SnapToGuideX(struct RenderContext *rc, LONG x, LONG *flag);
LONG hdl_SnapToGuideY(struct RenderContext *rc, LONG y, LONG *flag);

/* Drag set-up: 0 set up, 1 the handle does not apply. */
LONG hdl_BeginTransform(APTR object, const struct GeoPoint *points, LONG count, struct GeoTransform *t, LONG handle,
                        UWORD qualifier);
LONG hdl_BeginLineTransform(APTR object, const struct GeoPoint *points, LONG count, struct GeoTransform *t,
                            LONG handle, UWORD qualifier);
LONG hdl_BeginPathTransform(APTR object, const struct GeoPoint *points, LONG count, struct GeoTransform *t,
                            LONG handle, UWORD qualifier);
LONG hdl_BeginMove(struct RenderContext *rc, const struct GeoPoint *points, LONG count, struct GeoTransform *t,
                   UWORD qualifier);
LONG hdl_BeginRotate(struct GeoTransform *t, UWORD qualifier);
LONG hdl_ConstrainResize(APTR object, struct GeoTransform *t);

PLAT_EXTERN_C_END

#endif
