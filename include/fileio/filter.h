/* The interface the file-type library and the document filter libraries share with the program: the file
 * types, the context record every library call receives (the calling window and the program's call-backs),
 * the tags, modes and results of QueryFileType and FilterDocument, and the one way a library is used (opened
 * from the program's library directory for one call, then closed). */
#ifndef SB_FILEIO_FILTER_H
#define SB_FILEIO_FILTER_H

#include "plat/utility.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct te;
struct TextPara;
struct TextLine;
struct Section;
struct List;
struct MemPool;
struct FontMap;
struct SectionPrefs;
struct DateTimeRec;

/* file types (ad_DocFormat) */
#define FTYPE_UNKNOWN     0
#define FTYPE_NATIVE      1
#define FTYPE_ASCII       2
#define FTYPE_MARROWBY    3
#define FTYPE_PROWRITE    4
#define FTYPE_WORDPERFECT 5
#define FTYPE_RTF         6
#define FTYPE_HTML        7

/* results of a filter and the save status of the program's own writers (2 and 4 are only theirs) */
#define FLTRC_OK             0
#define FLTRC_WRITEERROR     1
#define FLTRC_DISKFULL       2
#define FLTRC_NOMEMORY       3
#define FLTRC_NOTWRITABLE    4
#define FLTRC_NOINTERFACE    5
#define FLTRC_FILEERROR      6
#define FLTRC_BADFORMAT      7
#define FLTRC_INTERFACEERROR 8
#define FLTRC_FAILED         9

/* FilterDocument modes */
#define FILTER_IMPORT 1
#define FILTER_EXPORT 2

/* FilterDocument tags */
#define FLTA_ProgDir    (TAG_USER + 1)       /* the program's library directory, with its '/' */
#define FLTA_Section    (TAG_USER + 4)       /* the progress title */
#define FLTA_Text1      (TAG_USER + 5)       /* "Progress" */
#define FLTA_Text2      (TAG_USER + 6)       /* "Estimated remaining time" */
#define FLTA_ExportOpt1 (TAG_USER + 10001)   /* the RTF export's options, +10001..+10005 (never passed) */

/* QueryFileType modes and tags: numbers come back as pointer-sized values, names as the library's strings */
#define FTMODE_COUNT  0
#define FTMODE_DETECT 1
#define FTMODE_FORMAT 2
#define FTA_Count      (TAG_USER + 1)
#define FTA_Type       (TAG_USER + 10001)
#define FTA_Buffer     (TAG_USER + 10002)
#define FTA_Length     (TAG_USER + 10003)
#define FTA_FilterLib  (TAG_USER + 10005)
#define FTA_Index      (TAG_USER + 20001)
#define FTA_FormatType (TAG_USER + 20002)
#define FTA_FormatName (TAG_USER + 20003)
#define FTA_FormatLib  (TAG_USER + 20004)

#define FILETYPE_LIBRARY "sbfiletype.library"
/* the libraries' one operation */
#define FILTER_SLOT 5

/* The record a library call receives, filled by ctf_SetApplicationContext just before the call on a record
 * the caller cleared; the library keeps nothing of it. */
struct ApplicationContext {
    APTR ac_ShellBase;                                        /* 0: the shell library */
    struct WinContext *ac_Context;                            /* 8: the calling document window */
    IPTR ac_Reserved;                                         /* 16: 1 */
    void (*ac_FreePara)(struct MemPool *pool, struct TextPara *para);
    void (*ac_FreeParaList)(struct te *te, struct List *list);
    UWORD (*ac_ResolveFont)(struct WinContext *wc, CONST_STRPTR fontName, WORD *mode, WORD style);
    WORD (*ac_CreateFontMap)(struct WinContext *wc, struct FontMap **map, WORD mode);
    void (*ac_FreeFontMap)(struct FontMap *map);
    BOOL (*ac_GetPart)(struct WinContext *wc, WORD type, WORD number, const struct SectionPrefs *preset,
                       CONST_STRPTR name);
    void (*ac_GetDateTime)(struct DateTimeRec *now, WORD mode);
    void (*ac_FormatDate)(STRPTR buffer, const struct DateTimeRec *date, WORD style, WORD order);
    void (*ac_FormatTime)(STRPTR buffer, struct DateTimeRec *time, WORD hours24);
    struct TextLine *(*ac_FindParaLine)(struct te *te, struct TextPara *para);
    ULONG (*ac_TextObjectID)(APTR unused, struct Section *section, struct te *te);   /* 104 */
};
PLAT_STATIC_ASSERT(sizeof(struct ApplicationContext) == 112, "the context is fourteen pointers");

typedef LONG (*QueryFileTypeFunc)(struct ApplicationContext *ctx, LONG mode, struct TagItem *tags, struct Library *base);
typedef LONG (*FilterDocumentFunc)(struct ApplicationContext *ctx, struct TagItem *tags, LONG mode,
                                   struct Library *base);

void ctf_SetApplicationContext(struct ApplicationContext *ctx, struct WinContext *wc);

/* The call-backs of the program's own: a section created or found (TRUE when there is one); the first line of a
 * laid-out paragraph of te (NULL when it has none); a section text's identifier (type << 24 | number << 8 |
 * 3 right master, 4 left master, 0 the body). */
BOOL ac_GetPart(struct WinContext *wc, WORD type, WORD number, const struct SectionPrefs *preset, CONST_STRPTR name);
struct TextLine *ac_FindParaLine(struct te *te, struct TextPara *para);
ULONG ac_TextObjectID(APTR unused, struct Section *section, struct te *te);

/* Opens the library `name` in the program's library directory, makes one call through its slot 5 (call gets
 * the slot's function and the base), closes it: FALSE (nothing called) when it cannot be opened. */
typedef LONG (*FilterCall)(APTR function, struct Library *base, APTR data);
BOOL flt_WithLibrary(struct WinContext *wc, CONST_STRPTR name, FilterCall call, APTR data, LONG *result);

/* The filter string table: "T" Progress / Estimated remaining time; "DEFAULT", "RTF", "HTML": reading, writing. */
extern CONST_STRPTR const FilterStrings[];
/* The progress title of a type's import (entry 0) or export (entry 1). */
CONST_STRPTR flt_SectionText(LONG type, WORD entry);

PLAT_EXTERN_C_END

#endif
