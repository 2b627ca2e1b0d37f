/* layers: one Layer_Info per screen, one Layer per window. Every layer is smart refresh with its own backing
 * bitmap: the layer's RastPort draws into it in layer (window) coordinates, and covering never damages it. The
 * screen image is composed from the screen bitmap and the layers' bitmaps in z-order. */
#ifndef PLAT_LAYERS_H
#define PLAT_LAYERS_H

#include "plat/graphics.h"

PLAT_EXTERN_C_BEGIN

/* Layer Flags */
#define LAYERSIMPLE     0x0001
#define LAYERSMART      0x0002
#define LAYERSUPER      0x0004
#define LAYERUPDATING   0x0010   /* between BeginUpdate and EndUpdate */
#define LAYERBACKDROP   0x0040
#define LAYERREFRESH    0x0080   /* the damage list is not empty */
#define LAYERIREFRESH   0x0200
#define LAYERIREFRESH2  0x0400
#define LAYER_CLIPRECTS_LOST 0x0100

struct Layer {
    struct Layer      *front;       /* towards the viewer; NULL for the top layer */
    struct Layer      *back;
    struct RastPort   *rp;          /* draws into BitMap, clipped to the layer */
    struct Rectangle   bounds;      /* on the screen, inclusive */
    UWORD              Flags;
    UWORD              priority;
    struct BitMap     *BitMap;      /* the backing bitmap, Width x Height, a friend of the screen bitmap */
    WORD               Width, Height;
    struct Region     *DamageList;  /* layer coordinates; adding to it sets LAYERREFRESH */
    struct Region     *ClipRegion;  /* installed with InstallClipRegion, layer coordinates */
    struct Layer_Info *LayerInfo;
    APTR               Window;      /* the owner's (intuition's) window */
    struct Hook       *BackFill;
    APTR               lr_Private;
};

struct Layer_Info {
    struct Layer    *top_layer;
    struct BitMap   *BitMap;     /* the screen bitmap (set by the owner) */
    struct ColorMap *ColorMap;   /* the screen's colours, for composition (set by the owner) */
    UWORD            Flags;
    UWORD            li_pad;
    APTR             li_Private;
};

struct Layer_Info *NewLayerInfo(void);
void DisposeLayerInfo(struct Layer_Info *li);

/* Coordinates are screen coordinates, inclusive. bm is the screen bitmap (the friend of the backing bitmap); a
 * non-NULL superBitMap is refused (NULL result). */
struct Layer *CreateUpfrontLayer(struct Layer_Info *li, struct BitMap *bm, LONG x0, LONG y0, LONG x1, LONG y1,
                                 LONG flags, struct BitMap *superBitMap);
struct Layer *CreateBehindLayer(struct Layer_Info *li, struct BitMap *bm, LONG x0, LONG y0, LONG x1, LONG y1,
                                LONG flags, struct BitMap *superBitMap);
LONG DeleteLayer(LONG dummy, struct Layer *layer);
LONG MoveLayer(LONG dummy, struct Layer *layer, LONG dx, LONG dy);
LONG SizeLayer(LONG dummy, struct Layer *layer, LONG dx, LONG dy);    /* a grown area is damaged */
LONG MoveSizeLayer(struct Layer *layer, LONG dx, LONG dy, LONG dw, LONG dh);
LONG UpfrontLayer(LONG dummy, struct Layer *layer);
LONG BehindLayer(LONG dummy, struct Layer *layer);

/* Drawing between BeginUpdate and EndUpdate is clipped to the damage; EndUpdate(l, TRUE) clears the damage. */
LONG BeginUpdate(struct Layer *layer);
void EndUpdate(struct Layer *layer, UWORD flag);
struct Region *InstallClipRegion(struct Layer *layer, struct Region *region);   /* answers the previous one */

struct Layer *WhichLayer(struct Layer_Info *li, LONG x, LONG y);   /* topmost layer at a screen point */

void LockLayer(LONG dummy, struct Layer *layer);
void UnlockLayer(struct Layer *layer);
void LockLayerInfo(struct Layer_Info *li);
void UnlockLayerInfo(struct Layer_Info *li);
void LockLayers(struct Layer_Info *li);
void UnlockLayers(struct Layer_Info *li);

PLAT_EXTERN_C_END

#endif
