/* The save formats, as the file-type library lists them; without it the program's own two (its native format
 * and plain text). The library stays open from ftl_Open to ftl_Close: one opening per operation. */
#ifndef SB_FILEIO_FILETYPES_H
#define SB_FILEIO_FILETYPES_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;

#define FTL_NAME_SIZE 48

struct FileTypes {
    struct WinContext *ft_Window;
    struct Library    *ft_Lib;        /* NULL: the program's own formats */
};

/* FALSE when there is no window. */
BOOL ftl_Open(struct FileTypes *types, struct WinContext *wc);
void ftl_Close(struct FileTypes *types);
/* The number of formats, 0 when the library cannot tell. */
LONG ftl_Count(struct FileTypes *types);
/* The name of entry index copied into out (size bytes): FALSE when there is no such entry. */
BOOL ftl_FormatName(struct FileTypes *types, LONG index, char *out, ULONG size);
/* The file type of entry index, 0 when there is none. */
LONG ftl_FormatType(struct FileTypes *types, LONG index);
/* The entry whose type is type, -1 when none has it. */
LONG ftl_IndexOfType(struct FileTypes *types, LONG type);
/* The filter library writing type copied into out: FALSE when the type has none or is not listed. */
BOOL ftl_FormatLib(struct FileTypes *types, LONG type, char *out, ULONG size);
/* The type of a file's first bytes (never FTYPE_NATIVE, which the program knows itself) and the name of its
 * reading library ("" for none): FALSE when the library is not there or the call failed. */
BOOL ftl_Detect(struct FileTypes *types, const UBYTE *bytes, LONG length, LONG *type, char *lib, ULONG size);

PLAT_EXTERN_C_END

#endif
