/* Defining a loadable library ("<name>.library", a shared object that exec loads by name).
 *
 * A library is its base record (starting with a struct Library), its functions (each takes the base as its
 * LAST argument) and a function table: slot 1 open, 2 close, 3 expunge, 4 reserved, its own from 5 on,
 * ending in RT_LIB_TABLE_END. RT_LIBRARY then exports the one symbol exec looks for, rt_Resident:
 *
 *     #include "plat/library.h"
 *
 *     struct TestBase { struct Library tb_Lib; LONG tb_Factor; };
 *
 *     static LONG TestScale(LONG x, struct TestBase *base) { return x * base->tb_Factor; }
 *
 *     static struct Library *TestInit(struct Library *lib, BPTR segList, struct ExecBase *sysBase) {
 *         ((struct TestBase *)lib)->tb_Factor = 3;
 *         return lib;                       // NULL refuses the load; exec then frees the base
 *     }
 *
 *     static APTR TestFuncs[] = { RT_LIB_STANDARD_SLOTS, RT_LIBFUNC(TestScale), RT_LIB_TABLE_END };
 *
 *     RT_LIBRARY("test.library", 1, 0, "test.library 1.0 (21.12.2026)", struct TestBase, TestFuncs, TestInit);
 *
 * exec fills ln_Name, ln_Type, lib_Version and lib_IdString from the resident before the init function runs;
 * RT_LIBRARY sets lib_Revision. The init function may be NULL.
 *
 * The standard slots below do what most libraries need: open counts, close expunges a library whose expunge
 * was delayed, expunge frees the base once nobody holds it and hands back the segment list (exec then
 * unloads the file). A library with resources of its own wraps expunge, e.g.
 *
 *     static BPTR TestExpunge(struct TestBase *base) {
 *         if (base->tb_Lib.lib_OpenCnt == 0) release_my_things(base);   // it goes away now
 *         return rt_LibExpunge(&base->tb_Lib);
 *     }
 *
 * and puts RT_LIBFUNC(TestExpunge) in slot 3 instead. exec calls the slots under the exec lock (Forbid):
 * they must not wait. Keep the library's state in its base: after an unload and a fresh load, only the base
 * is new (test builds never unmap a library file, so its statics survive). */
#ifndef PLAT_LIBRARY_H
#define PLAT_LIBRARY_H

#include "plat/exec.h"

#define RT_LIB_SLOT_OPEN     1
#define RT_LIB_SLOT_CLOSE    2
#define RT_LIB_SLOT_EXPUNGE  3
#define RT_LIB_SLOT_RESERVED 4
#define RT_LIB_SLOT_FIRST    5            /* the library's own slots start here */

#define RT_LIB_TABLE_END     ((APTR)-1)   /* ends a function table */
#define RT_LIBFUNC(f)        ((APTR)(f))

/* SetFunction's offset of slot n (bytes from the base, negative). */
#define RT_LIB_SLOT_OFFSET(n) (-(LONG)((n) * (LONG)sizeof(APTR)))

PLAT_EXTERN_C_BEGIN

/* slot 1: lib_OpenCnt + 1, LIBF_DELEXP cleared; answers the base */
struct Library *rt_LibOpen(ULONG version, struct Library *base);
/* slot 2: lib_OpenCnt - 1; at 0 with LIBF_DELEXP set, runs slot 3 and answers what it answers */
BPTR  rt_LibClose(struct Library *base);
/* slot 3: while open, sets LIBF_DELEXP and answers 0; else takes the library off the list, frees the base
 * and answers its segment list */
BPTR  rt_LibExpunge(struct Library *base);
/* slot 4 */
IPTR  rt_LibReserved(struct Library *base);

/* The segment list a base was made with (MakeLibrary's segList), 0 if unknown. */
BPTR  rt_LibSegList(struct Library *base);
/* Frees a base made by MakeLibrary (vectors and record). The base must be off every list. */
void  rt_FreeLibraryBase(struct Library *base);

/* Opens the library file at a platform path ("PROGDIR:Libs/sbmacro.library"; tried as given, then with
 * ".library" appended) without comparing versions, for the shell's OpenLibraryInDir. A library of the same
 * name that is loaded already is opened instead. NULL if the file is missing or no library. */
struct Library *rt_OpenLibraryFile(CONST_STRPTR path);

PLAT_EXTERN_C_END

#define RT_LIB_STANDARD_SLOTS \
    RT_LIBFUNC(rt_LibOpen), RT_LIBFUNC(rt_LibClose), RT_LIBFUNC(rt_LibExpunge), RT_LIBFUNC(rt_LibReserved)

static inline struct Library *rt_LibRunInit(LibInitFunc init, struct Library *base, BPTR segList,
                                            struct ExecBase *sysBase) {
    return init ? init(base, segList, sysBase) : base;
}

#ifdef __cplusplus
#define RT_RESIDENT_LINKAGE extern "C" __attribute__((visibility("default")))
#else
#define RT_RESIDENT_LINKAGE extern __attribute__((visibility("default")))
#endif

/* Exports rt_Resident for the library. Use once per library, at file scope, followed by ';'. */
#define RT_LIBRARY(libName, version, revision, idString, BaseType, functionTable, initFunc)                    \
    PLAT_STATIC_ASSERT(sizeof(BaseType) >= sizeof(struct Library), "the base starts with a struct Library"); \
    static struct Library *rt_libInitGlue(struct Library *base, BPTR segList, struct ExecBase *sysBase) {    \
        base->lib_Revision = (UWORD)(revision);                                                              \
        return rt_LibRunInit((LibInitFunc)(initFunc), base, segList, sysBase);                               \
    }                                                                                                        \
    static struct InitTable rt_libInitTable = {(ULONG)sizeof(BaseType), (functionTable), NULL, rt_libInitGlue}; \
    RT_RESIDENT_LINKAGE struct Resident rt_Resident;                                                         \
    struct Resident rt_Resident = {RTC_MATCHWORD, &rt_Resident, &rt_Resident + 1,                            \
                                   RTF_AUTOINIT | RTF_COLDSTART, (UBYTE)(version), NT_LIBRARY, 0,            \
                                   (char *)(libName), (char *)(idString), &rt_libInitTable}

#endif
