/* Saving a window's document: by its type to DocPath, under a new name, under a path given as text, with the
 * save-as requester; the status of a save and its message; the icons of saved files. */
#ifndef SB_FILEIO_DOCSAVE_H
#define SB_FILEIO_DOCSAVE_H

#include "fileio/filter.h"
#include "plat/dos.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;

/* save status: the FLTRC_ values of the filter interface; SAVE_DECLINED: the person did not want a document
 * read without some of its content saved over its file (nothing said, nothing written) */
#define SAVE_DECLINED (-1)

/* ctf_MakeIcon kinds */
#define ICONKIND_DOCUMENT   0
#define ICONKIND_POSTSCRIPT 1
#define ICONKIND_PDF        2

/* Writes the document to DocPath in type: the save status. Success makes the document saved in that type
 * (status 1); a failure is told ("Could not save document." and the status's text) and changes nothing. A
 * document read with content left out asks once before it is saved over its file; so does a plain-text save
 * of a document last saved as plain text that plain text cannot carry (ctf_PlainTextHolds), which then stays
 * changed (status 2). */
LONG ctf_SaveDoc(struct WinContext *wc, struct CTAppData *ad, WORD type, WORD replace);
/* TRUE when the plain-text export keeps the whole document: one section, no object shown, the body's
 * paragraphs and runs in the formats the plain-text import gives, the master pages without text. */
BOOL ctf_PlainTextHolds(struct CTAppData *ad);
/* Saves under name in the directory dir: with again, an existing file is asked about first (No sets *again).
 * The name fields take the new name before the save and get the old ones back when it fails. */
BOOL ctf_SaveNew(struct WinContext *wc, struct CTAppData *ad, BPTR dir, CONST_STRPTR name, WORD type, WORD *again);
/* Saves under a full path without asking (type 0: the document's own format): FALSE for a path of 256
 * characters or more, a name empty or over 47 characters, a directory that cannot be locked, a failed save. */
LONG ctf_SaveFileName(struct WinContext *wc, CONST_STRPTR path, WORD type);
/* Save as: the save requester (an existing file asked about; the format asked first while the window's
 * format-choice bit is set), then the save in the native format or the one chosen. */
LONG ctf_save(struct WinContext *wc);
/* Export: save as with the format asked first. */
LONG ctf_Export(struct WinContext *wc);
/* The file type of save format `index` of the list, 0 when there is none. */
LONG ctf_ReqToIntFileType(struct WinContext *wc, LONG index);
/* "Could not save document." and the status's text, one "OK", with a beep. */
void ctf_SaveFailedMsg(struct WinContext *wc, LONG status);
/* Save Text Clip: the selection as a text clip file chosen in the requester (an existing one asked about);
 * TRUE when it was written. */
LONG ctf_saveClip(struct WinContext *wc);
/* "The same file" by identity, never by the spelling of its name (names ignore case; an assign or a volume's
 * name leads to the same file): the key of the file at path through a short-lived lock (fk_Key 0 when there
 * is none); and whether path is the file of key: 1 it is, 0 it provably is not (no such file, or another
 * one), -1 unknown (no key, or the file cannot be looked at). */
void ctf_DocFileKey(CONST_STRPTR path, struct FileKey *key);
LONG ctf_SameFile(CONST_STRPTR path, const struct FileKey *key);
/* The free bytes on the path's volume, 0 when the path cannot be locked. */
UQUAD ctf_FreeSpace(CONST_STRPTR path);
/* The icon of a saved document or output file, unless the program runs without icons. */
void ctf_MakeIcon(struct WinContext *wc, struct CTAppData *ad, WORD kind, CONST_STRPTR path);
/* An icon for the file at path: an existing icon keeps its image and place (its tool, stack and type change);
 * a new one is the document icon, or the plain file icon with an empty tool. */
BOOL dicon_PutProjectIcon(CONST_STRPTR path, CONST_STRPTR tool);
BOOL dicon_PutDefaultIcon(CONST_STRPTR path);

PLAT_EXTERN_C_END

#endif
