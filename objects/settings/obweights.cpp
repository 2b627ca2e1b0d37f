// The line-weight table of the settings pages and the selection of a colour list.
#include "objects/obprefs.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

namespace {
const WORD kWeights[OBPRF_WEIGHTS] = {0, 1, 5, 10, 20, 40, 60, 80, 100, 120};
}

extern "C" void obprf_InitWeightTable(WORD *table) {
    if (!table) return;
    for (int i = 0; i < OBPRF_WEIGHTS; i++) table[i] = kWeights[i];
}

extern "C" WORD obprf_WeightToIndex(WORD weight) {
    for (WORD i = 0; i < OBPRF_WEIGHTS; i++)
        if (kWeights[i] == weight) return i;
    return 0;
}

extern "C" LONG obprf_GetColourGadget(struct RequesterObject *gadget) {
    IPTR value = 0;
    if (!gadget || !GetGuiAttr(gadget, GUIA_ListSelected, &value)) return -1;
    return LONG(value);
}
