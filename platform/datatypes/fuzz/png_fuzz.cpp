// The PNG reader alone under arbitrary bytes (see family.h).
#define DT_FAMILY_DECODE dt::DecodePNG
#include "family.h"
