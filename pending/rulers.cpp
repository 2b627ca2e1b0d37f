#include "pending/rulers.h"
#include "pending/report.h"

void rul_EraseCaretMarks(struct WinContext *a1) { pnd_Report("rul_EraseCaretMarks", 0, IPTR(a1)); }
void rul_DrawCaretMarks(struct WinContext *a1, LONG a2, LONG a3) {
    pnd_Report("rul_DrawCaretMarks", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
