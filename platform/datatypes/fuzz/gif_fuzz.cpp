// The GIF reader alone under arbitrary bytes (see family.h).
#define DT_FAMILY_DECODE dt::DecodeGIF
#include "family.h"
