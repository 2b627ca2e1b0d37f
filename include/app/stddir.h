/* The program's standard directories 0..13 (program data, speller, fonts, documents, ENV: ...). */
#ifndef SB_APP_STDDIR_H
#define SB_APP_STDDIR_H

#include "plat/dos.h"

#define STDDIR_THES     0
#define STDDIR_SPELL    1
#define STDDIR_FILES    2
#define STDDIR_LIBS     3
#define STDDIR_FONTS    4
#define STDDIR_PFONTS   5
#define STDDIR_DOCS     6
#define STDDIR_CLIPS    7
#define STDDIR_CLIPART  8
#define STDDIR_MACROS   9
#define STDDIR_TEMPLATE 10
#define STDDIR_SYSFONTS 11
#define STDDIR_ENV      12
#define STDDIR_ENVARC   13
#define STDDIR_MAXLEN   72   /* the longest name with its terminator */

PLAT_EXTERN_C_BEGIN
/* the name of the first existing variant of the directory (or its last candidate); "" for a bad index */
STRPTR m_GetStdDir(STRPTR buffer, WORD index);
BPTR   m_LockStdDir(WORD index);                          /* a shared lock, or 0 */
LONG   m_GetStdDirPath(WORD index, STRPTR buffer, LONG size);   /* full path + "/", 0 (buffer untouched) */
PLAT_EXTERN_C_END

#endif
