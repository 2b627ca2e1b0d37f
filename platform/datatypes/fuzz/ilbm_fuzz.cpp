// The ILBM reader alone under arbitrary bytes (see family.h).
#define DT_FAMILY_DECODE dt::DecodeILBM
#include "family.h"
