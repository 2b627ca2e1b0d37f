// Libraries exec must refuse: built as "badword.library" (a resident with a wrong match word) and as
// "refuse.library" (a sound resident whose init answers NULL).
#include "plat/library.h"

namespace {
APTR Funcs[] = {RT_LIB_STANDARD_SLOTS, RT_LIB_TABLE_END};
} // namespace

#ifdef BAD_MATCHWORD
static struct InitTable Table = {sizeof(struct Library), Funcs, nullptr, nullptr};
RT_RESIDENT_LINKAGE struct Resident rt_Resident;
struct Resident rt_Resident = {0x4AFD, &rt_Resident, &rt_Resident + 1, RTF_AUTOINIT | RTF_COLDSTART, 1, NT_LIBRARY,
                               0, (char *)"badword.library", (char *)"badword.library 1.0", &Table};
#else
static struct Library *RefuseInit(struct Library *, BPTR, struct ExecBase *) { return nullptr; }
RT_LIBRARY("refuse.library", 1, 0, "refuse.library 1.0", struct Library, Funcs, RefuseInit);
#endif
