/* File requesters and the directories remembered per kind of file. */
#ifndef SB_FILEIO_FILEREQ_H
#define SB_FILEIO_FILEREQ_H

#include "plat/dos.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;

/* remembered-directory kinds (kind 4, the second macro slot, stays the start-up macro drawer) */
#define FREQ_KIND_NONE      (-1)
#define FREQ_KIND_DOCUMENTS 0
#define FREQ_KIND_FONTS     1
#define FREQ_KIND_GRAPHICS  2
#define FREQ_KIND_MACROS    3
#define FREQ_KIND_MACROS2   4
#define FREQ_KIND_TEXTCLIPS 5
#define FREQ_KIND_TEMPLATES 6

/* ad_WinState: a save requester runs (the requester opens in save mode); the save-as requester asks for the
 * file format first */
#define WINSTATE_SAVEMODE    0x100
#define WINSTATE_FORMATCHOICE 0x200

/* Buffers the requesters fill: a path buffer holds FREQ_PATH_SIZE bytes (a directory of at most FREQ_DIR_MAX
 * characters, a full path of at most FREQ_PATH_SIZE - 1), a name buffer FREQ_NAME_SIZE. A choice that does not
 * fit counts as cancelled: a shortened name would be another file. */
#define FREQ_DIR_MAX   127
#define FREQ_PATH_SIZE 256
#define FREQ_NAME_SIZE 108

/* Errors of freq_AllocAslRequest: lines of "STRERRS" */
#define FREQ_ERR_NOASL    31
#define FREQ_ERR_NOASLREQ 32

/* One file requester: title entry `title` of section "T" and button entry `button` of "B" of FileReqStrings;
 * it starts in `start` (taken over: unlocked here), or with 0 in the kind's remembered directory. When a file
 * is chosen: `name` (if given) gets its name and `path` the directory, ending in '/' or ':' when `slash` is
 * set or `name` is NULL; with `name` NULL the name is appended. The directory is remembered for the kind
 * (not for FREQ_KIND_NONE). TRUE when chosen. */
BOOL ctf_FileReq(struct WinContext *window, STRPTR path, WORD slash, STRPTR name, WORD title, WORD button, BPTR start,
                 WORD kind);
/* The save form: the requester in save mode, starting at `path` (a directory, or a file's directory; `start`
 * is not used and unlocked); a chosen file that exists is asked about: Yes takes it (the caller's save
 * replaces it), No asks again, Cancel ends. 1 chosen (the result in `path`, and `name` when given), 0 not. */
UWORD ctf_SaveFileReq(struct WinContext *window, STRPTR path, WORD slash, STRPTR name, WORD title, WORD button,
                      BPTR start, WORD kind);
/* The file requesters of a script (title 4, the macro drawer) and a text clip (title 8, the text clip drawer):
 * the full path, "" when cancelled. */
BOOL ctf_SelectMacro(struct WinContext *window, STRPTR path);
BOOL ctf_SelectClip(struct WinContext *window, STRPTR path);

/* Insert Picture: every object deselected, the picture file asked for (title 7, the graphics drawer) and
 * inserted as an object; 0 inserted, 1 cancelled, else the loader's error (told: "Error Reading file"). */
struct CTAppData;
LONG ctf_openGraphic(struct WinContext *window, struct CTAppData *ad);

/* The merge data file (title 5, the document drawer) and the PostScript output file (title 6, starting in the
 * drawer of the path given, which is FREQ_PS_SIZE bytes): the full path; the merge path "" when cancelled, the
 * PostScript path unchanged. */
#define FREQ_PS_SIZE 128
BOOL ctf_GetMailMergeFile(struct WinContext *window, STRPTR path);
BOOL ctf_PSFileName(struct WinContext *window, STRPTR path);

/* Remembers a duplicate of the lock for kinds 0-3, 5 and 6 (the lock stays the caller's); other kinds are
 * ignored. */
void ctf_SaveLastDirLock(struct WinContext *window, BPTR lock, WORD kind);
/* A new lock (the caller unlocks it) on the kind's remembered directory, or on the nearest drawer above it
 * that still exists, else on the current directory. */
BPTR ctf_GetLastDirLock(struct WinContext *window, WORD kind);

/* "File Open Error." naming what a path that could not be opened lacks: the file, its drawer, or a file at all
 * (the path is a drawer); "Could not open file." with the path when it is there but cannot be read. */
void freq_TellNotOpened(struct WinContext *window, CONST_STRPTR path);

/* One requester run for the document window of `window` (requesters lead to their parent): the ASL
 * requester, else the shell's file requester object (left in *object for the caller to dispose of after
 * using the name). On TRUE *lock is a lock on the chosen drawer (the caller unlocks it) and *name the file
 * name, valid until the next run. */
BOOL freq_LoadRequest(struct WinContext *window, BPTR start, APTR unused, CONST_STRPTR title, CONST_STRPTR button,
                      BPTR *lock, STRPTR *name, APTR *object);
/* The save-as requester of the document (ASL): the format first when the window's format-choice bit is set,
 * then the file, saved through ctf_SaveNew (an existing file asked about, No asks again). */
#define FREQ_SAVED     0
#define FREQ_NOASL     1
#define FREQ_NOTSAVED  2
UWORD freq_SaveRequest(struct WinContext *window);
/* A list of the save formats in a requester of its own: the chosen format's file type, FREQ_NOTYPE cancelled. */
#define FREQ_NOTYPE 0xFFFF
UWORD freq_TypeList(struct WinContext *window);

/* Pieces the requesters share: the hook that keeps the document window sized and drawn while a person answers
 * an ASL requester; the last box of an ASL file requester (left -1: none yet), kept for the application; the
 * message of a failed freq_AllocAslRequest. */
struct Hook;
struct FileRequester;
void freq_InitRefreshHook(struct Hook *hook, struct WinContext *doc);
void freq_GetBox(struct WinContext *window, WORD box[4]);
void freq_PutBox(struct WinContext *window, const struct FileRequester *fr);
void freq_ShowAslError(struct WinContext *window, WORD error);

/* The window's ASL file requester: made by the first run, freed with the window. */
APTR freq_AllocAslRequest(WORD *error);
void freq_FreeAslRequest(struct WinContext *window);

PLAT_EXTERN_C_END

#endif
