/*
 * Logs the ruler calls and draws nothing.
 */
#include "pending/rulers.h"
#include "pending/report.h"

void rul_EraseCaretMarks(struct WinContext *a1, struct CTAppData *a2) {
    pnd_Report("rul_EraseCaretMarks", 0, IPTR(a1), IPTR(a2));
}
void rul_DrawCaretMarks(struct WinContext *a1, LONG a2, LONG a3) {
    pnd_Report("rul_DrawCaretMarks", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
// the log holds the window, the box and the partial flag
void rul_DrawVertRuler(struct WinContext *a1, struct CTAppData *, const struct WinBox *a3, WORD, WORD a5) {
    // A strip exposed by a scroll logs 1 as the third word and a whole ruler logs 0; the clear
    // flag is not recorded.
    pnd_Report("rul_DrawVertRuler", 0, IPTR(a1), IPTR(a3), IPTR(a5));
}
// Keeps the same word order as the vertical ruler.
void rul_DrawHorizRuler(struct WinContext *a1, struct CTAppData *, const struct WinBox *a3, WORD, WORD a5) {
    pnd_Report("rul_DrawHorizRuler", 0, IPTR(a1), IPTR(a3), IPTR(a5));
}
