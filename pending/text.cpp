#include "pending/text.h"

void tf_MapBuiltinFont(char *, LONG) { rt_Debug("pending: tf_MapBuiltinFont\n"); }
