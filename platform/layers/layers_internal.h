// Inside layers: what graphics, the display and intuition call.
#pragma once

#include "plat/layers.h"

#include <cstddef>
#include <cstdint>
#include "exec/srcloc.h"

namespace rt::layers {

// Graphics tells layers about every change of a region, so that damage added to a layer's DamageList (by the
// program's OrRectRegion) sets LAYERREFRESH, and an emptied damage list clears it.
void regionChanged(Region *r);
void regionDisposed(Region *r);

// Add a rectangle (layer coordinates) to a layer's damage; sets LAYERREFRESH.
void addDamage(Layer *l, const Rectangle &r);

// Compose a screen: the Layer_Info's screen bitmap (li->BitMap), then every layer's backing bitmap from the back
// to the front at its bounds, into an XRGB buffer (0x00RRGGBB, `pitch` bytes per row). Planar and LUT8 pixels are
// looked up in li->ColorMap (else the bitmap's colour map, else the default colours). Pixels not covered stay as
// they were. Takes the Layer_Info lock.
void composeLayerInfo(Layer_Info *li, uint32_t *dst, int width, int height, size_t pitch);

// Compose one layer's backing bitmap alone (window coordinates) into an XRGB buffer.
void composeLayer(Layer *l, uint32_t *dst, int width, int height, size_t pitch);

// LockLayer for graphics' primitives, naming the primitive in the lock order's record (exec/lockorder.h).
void lockLayerAt(Layer *l, const rt::SourceLoc &at);

// The layers in z-order, front first (count answered; at most `max` stored). Takes the Layer_Info lock.
int layersFrontToBack(Layer_Info *li, Layer **out, int max);

} // namespace rt::layers
