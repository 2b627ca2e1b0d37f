/*
 * Prints one debug line per call straight through rt_Debug, not pnd_Report, so these calls and
 * their arguments never reach pnd_Report's call log.
 */
#include "pending/text.h"

void tdr_UpdateRect(struct te *, const WORD *, WORD) { rt_Debug("pending: tdr_UpdateRect\n"); }
void tcr_ToggleInsertCaret(struct te *) { rt_Debug("pending: tcr_ToggleInsertCaret\n"); }
void tcr_UpdateCaretXY(struct te *) { rt_Debug("pending: tcr_UpdateCaretXY\n"); }
void tcr_RelocateCaret(struct te *) { rt_Debug("pending: tcr_RelocateCaret\n"); }
void tg_RedrawFromLine(struct te *, struct TextLine *, WORD, WORD, WORD) { rt_Debug("pending: tg_RedrawFromLine\n"); }
