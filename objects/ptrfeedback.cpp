// The pointer tool's feedback services: the damage a drag leaves.
#include "objects/pointer.h"

#include "objects/drag.h"

void ptr_AddDamage(struct DragState *drag, const struct Rect32 *rect) {
    if (!drag || !rect) return;
    if (drag->ds_Flags & DSF_DAMAGE) {
        geo_UnionRect(&drag->ds_Damage, rect);
        return;
    }
    drag->ds_Damage = *rect;
    geo_NormaliseRect(&drag->ds_Damage);
    drag->ds_Flags |= DSF_DAMAGE;
}
