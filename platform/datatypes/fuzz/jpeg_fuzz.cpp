// The JPEG reader alone under arbitrary bytes (see family.h).
#define DT_FAMILY_DECODE dt::DecodeJPEG
#include "family.h"
