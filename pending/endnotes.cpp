#include "pending/endnotes.h"

LONG en_CountMarkers(struct te *, struct TextCaret *, struct TextCaret *, LONG *first) {
    rt_Debug("pending: en_CountMarkers\n");
    if (first) *first = 0;
    return 0;
}
void en_DeleteRange(struct te *, LONG, LONG) { rt_Debug("pending: en_DeleteRange\n"); }
