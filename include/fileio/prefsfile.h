/* The preferences file (IFF FORM QVPF): its chunk table, the slot table a reader or writer fills, the reader,
 * and the stored form of the lists. */
#ifndef SB_FILEIO_PREFSFILE_H
#define SB_FILEIO_PREFSFILE_H

#include "fileio/iffcv.h"
#include "prefs/area.h"

struct WinContext;

#define ID_QVPF MAKE_ID('Q', 'V', 'P', 'F')

/* how a row is taken */
#define PROW_RECORD 0   /* a record by its chunk's descriptor */
#define PROW_LIST   1   /* a list: header chunk (count) and data chunks */
#define PROW_STRIPS 2   /* the button strips */
#define PROW_OLD    3   /* an older record converted into newer ones (DISP, PRNT, PAGE) */
#define PROW_NONE   4   /* collected, never taken */

#define PREF_ROWS   57
#define PREF_SLOTS  59

struct PrefRow {
    LONG  id;
    LONG  dataId;     /* lists: the data chunk */
    UWORD size;       /* the most the reader takes; the native record (or list payload) size */
    UBYTE kind;
};

struct PrefSlotTable {
    APTR slot[PREF_SLOTS];
};

/* row numbers the code names */
enum {
    PROW_HYPH = 0, PROW_ASCI = 1, PROW_DISP = 2, PROW_SPEL = 3, PROW_PRNT = 4, PROW_PRGH = 5, PROW_DOC = 6,
    PROW_PAGE = 7, PROW_GRPH = 8, PROW_STYL = 14, PROW_TYPE = 16, PROW_SEC1 = 23, PROW_PAG3 = 24, PROW_PRN3 = 25,
    PROW_TBLK = 26, PROW_BPAH = 40, PROW_DSP2 = 41, PROW_HFDA = 43, PROW_PNDA = 44, PROW_TBDA = 51,
    PROW_SYDA = 52, PROW_SGHH = 53, PROW_SGVH = 54, PROW_STGP = 55, PROW_FTPS = 56, PROW_DINF = 18
};

PLAT_EXTERN_C_BEGIN

extern const struct PrefRow vlio_PrefRows[PREF_ROWS];

/* Points the slots the flags choose (PRF_FLAG_USER, PRF_FLAG_STYLES) at the records of the area. */
void vlio_PrefsSlots(struct PrefSlotTable *slots, struct PrefArea *area, UWORD flags);

/* Reads a FORM QVPF from an IFF handle opened for reading into the slots' records. shared (or NULL) gives
 * the running speller's language; window (or NULL) gets the language command. 0 when the properties were
 * taken, -4 out of memory, else the iffparse code that ended the scan. */
LONG vlio_ReadPrefsFile(struct IFFHandle *iff, struct PrefSlotTable *slots, struct WinContext *window,
                        struct AppShared *shared);
/* Takes the collected property chunks of a form (ID_QVPF, or a document's QVRT) into the slots' records, rows in
 * table order: 0, or a list's failure (-4). */
LONG vlio_UnpackProps(struct IFFHandle *iff, LONG form, struct PrefSlotTable *slots, struct WinContext *window,
                      struct AppShared *shared);
/* Writes one row from its record or list into the open form (ID_QVPF or a document's ID_QVRT): 0, or the
 * iffparse error. Nothing for an empty slot or a row that is never written. */
LONG vlio_WritePrefsRow(struct IFFHandle *iff, LONG form, int row, CONST_APTR src);
/* Writes the rows of the slots (the FORM is the caller's): 0 or the iffparse error. */
LONG vlio_WritePrefsRows(struct IFFHandle *iff, const struct PrefSlotTable *slots);

PLAT_EXTERN_C_END

#endif
