// The BMP reader alone under arbitrary bytes (see family.h).
#define DT_FAMILY_DECODE dt::DecodeBMP
#include "family.h"
