/* Plain text: bytes made into paragraphs under the window's ASCII settings (imports, and the first empty
 * paragraph of every new text), and the laid-out lines of the current section's body written as text. */
#ifndef SB_FILEIO_PLAINTEXT_H
#define SB_FILEIO_PLAINTEXT_H

#include "plat/exec.h"
#include "plat/qvshell.h"
#include "prefs/records.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct te;
struct TextPara;
struct TextAttr;
struct TextLine;

/* the import refuses a file of this size or more (the layer reports larger sizes as this one) */
#define ASC_MAXFILE 0x7FFFFFFFL

/* The run a new text starts with: the document's character format (TypePrefs; the program's default, 12
 * points, for a record never filled in), its font through the document font table. */
void asc_FirstRun(struct CTAppData *ad, struct TextAttr *run);
/* The same for any character format: its font through the document font table, a size outside 4 to 360
 * taken as 12, no leading or width the size's defaults. */
void asc_TypeRun(struct CTAppData *ad, const struct TypePrefs *format, struct TextAttr *run);
/* Reads the whole of DocPath, ad_FileSize bytes long, and converts it into the current section's body
 * (replacing it), as UTF-8 when asc_FromUTF8 takes it (ad_TextUTF8 and ad_TextUnshown say so). FALSE when the file is not that long now, is larger than ASC_MAXFILE, or memory ran out. */
BOOL asc_ImportFile(struct WinContext *wc);
/* Converts the bytes (changed in place: control bytes become blanks) into paragraphs appended to the te, its
 * paragraphs freed first unless append is set. Carriage returns end paragraphs, tabs become tab runs, line
 * feeds follow the ASCII settings. The te always ends with a paragraph. FALSE when memory ran out (the
 * not-enough-memory requester shown; the te holds one empty paragraph if that could be made). */
BOOL asc_TextToParas(struct CTAppData *ad, struct te *te, UBYTE *bytes, LONG length, WORD append);
/* A paragraph of the te's default format holding the characters and the runs stream's records, appended to
 * the te; NULL when memory ran out. */
struct TextPara *asc_NewPara(struct te *te, CONST_STRPTR chars, LONG count, struct DataStream *runs);

/* UTF-8 text files (fileio/textutf8.cpp). asc_FromUTF8: when the bytes are valid UTF-8 holding at least one
 * multi-byte sequence, converts them in place to ISO-8859-1 (a character beyond it becomes "?", counted in
 * *unshown; a leading byte-order mark goes), sets *length and answers TRUE; otherwise changes nothing and
 * answers FALSE. asc_UTF8Length / asc_ToUTF8: ISO-8859-1 bytes as UTF-8 (out holds the length the first
 * answers). asc_TellUnshown: the one message after an open that some characters could not be shown (when
 * ad_TextUnshown counts any; it is then 0). */
BOOL  asc_FromUTF8(UBYTE *bytes, LONG *length, LONG *unshown);
ULONG asc_UTF8Length(const UBYTE *bytes, ULONG length);
void  asc_ToUTF8(const UBYTE *bytes, ULONG length, UBYTE *out);
void  asc_TellUnshown(struct WinContext *wc);

/* Export statuses (the save statuses) */
#define ASC_OK        0
#define ASC_WRITEERR  1
#define ASC_DISKFULL  2
#define ASC_NOMEM     3
#define ASC_NOTMADE   4

/* Writes the current section's body as text to DocPath through the one write path, as UTF-8 for a document
 * that came from a UTF-8 file (ad_TextUTF8). freeBytes: the room on
 * the target's volume. */
LONG asc_ExportFile(struct WinContext *wc, struct CTAppData *ad, UQUAD freeBytes);
/* The two passes' workers: every line of the current section's body; one line (its paragraph's remaining
 * characters counted down in *left, its run walk kept in *run and *inRun). */
LONG asc_ExportText(const struct AsciiPrefs *prefs, struct CTAppData *ad, struct DataStream *out);
LONG asc_ExportLine(const struct AsciiPrefs *prefs, struct DataStream *out, const struct TextLine *line, LONG *left,
                    LONG *run, LONG *inRun);

PLAT_EXTERN_C_END

#endif
