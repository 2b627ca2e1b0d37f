/*
 * Logs each table command and leaves the table as it is.
 */
#include "pending/tables.h"
#include "pending/report.h"

// The last argument does not fit in the three logged words, so two calls that differ only there
// look alike.
LONG tblcmd_InsertRows(struct WinContext *a1, WORD a2, LONG a3, LONG) {
    pnd_Report("tblcmd_InsertRows", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG tblcmd_InsertColumns(struct WinContext *a1, WORD a2, LONG a3, LONG) {
    pnd_Report("tblcmd_InsertColumns", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG tblcmd_DeleteRows(struct WinContext *a1, LONG a2, LONG a3, LONG) {
    pnd_Report("tblcmd_DeleteRows", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG tblcmd_DeleteColumns(struct WinContext *a1, LONG a2, LONG a3, LONG) {
    pnd_Report("tblcmd_DeleteColumns", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG tblcmd_TablePrefs(struct WinContext *a1) {
    pnd_Report("tblcmd_TablePrefs", 0, IPTR(a1));
    return 0;
}
// Answers -1 for cancelled, while tblcmd_TablePrefs answers 0 for its call.
LONG tbprf_TablePrefs(struct WinContext *a1, ULONG a2) {
    pnd_Report("tbprf_TablePrefs", 0, IPTR(a1), IPTR(a2));
    return -1;
}
