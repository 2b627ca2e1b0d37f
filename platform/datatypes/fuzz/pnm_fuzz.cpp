// The PNM reader alone under arbitrary bytes (see family.h).
#define DT_FAMILY_DECODE dt::DecodePNM
#include "family.h"
