// Hooks, 32-bit arithmetic and the utility base set up at boot.
#include "boot/bootparts.h"
#include "libraries/builtin.h"

#include "plat/utility.h"

#include <climits>

// Dispatches hooks, does 32-bit arithmetic with defined results for overflow and zero divisors,
// and keeps the library base. CallHookPkt calls h_Entry; when that is rt_HookEntry, the call goes
// on to h_SubEntry, and a missing hook or function answers 0. At boot utilityInit fills g_base,
// publishes it through UtilityBase and registers it, and utilityShutdown takes the pointer back
// and clears the record.
extern "C" IPTR rt_HookEntry(struct Hook *hook, APTR object, APTR message) {
    if (!hook || !hook->h_SubEntry) return 0;
    return hook->h_SubEntry(hook, object, message);
}

extern "C" IPTR CallHookPkt(struct Hook *hook, APTR object, APTR paramPacket) {
    if (!hook || !hook->h_Entry) return 0;
    return hook->h_Entry(hook, object, paramPacket);
}

// Products keep their low 32 bits; division by zero answers 0 instead of trapping.
extern "C" LONG SMult32(LONG arg1, LONG arg2) {
    // The product is formed in 64 bits because signed overflow in 32 bits is undefined; the cast
    // to ULONG then drops the upper half.
    return static_cast<LONG>(static_cast<ULONG>(static_cast<QUAD>(arg1) * arg2));
}

extern "C" ULONG UMult32(ULONG arg1, ULONG arg2) {
    return arg1 * arg2;
}

extern "C" QUAD SMult64(LONG arg1, LONG arg2) {
    return static_cast<QUAD>(arg1) * arg2;
}

extern "C" UQUAD UMult64(ULONG arg1, ULONG arg2) {
    return static_cast<UQUAD>(arg1) * arg2;
}

extern "C" LONG SDivMod32(LONG dividend, LONG divisor) {
    if (divisor == 0) return 0;
    // 2147483648 does not fit in a LONG, and the plain division would be undefined.
    if (dividend == INT_MIN && divisor == -1) return INT_MIN;   // the quotient wraps
    return dividend / divisor;
}

extern "C" ULONG UDivMod32(ULONG dividend, ULONG divisor) {
    return divisor ? dividend / divisor : 0;
}

// ---- the base -----------------------------------------------------------------------------------

namespace {

char g_name[] = "utility.library";
char g_id[] = "utility.library 45.0\r\n";
struct UtilityBase g_base;

bool utilityInit(int, char **) {
    g_base = {};
    g_base.ub_LibNode.lib_Node.ln_Type = NT_LIBRARY;
    g_base.ub_LibNode.lib_Node.ln_Name = g_name;
    g_base.ub_LibNode.lib_Version = 45;
    g_base.ub_LibNode.lib_Revision = 0;
    g_base.ub_LibNode.lib_IdString = g_id;
    UtilityBase = &g_base;
    rt_RegisterBuiltinLibrary(&g_base.ub_LibNode);   // OpenLibrary("utility.library") answers this base
    return true;
}

void utilityShutdown() {
    UtilityBase = nullptr;
    g_base = {};
}

} // namespace

extern "C" {
// NULL outside the time between utilityInit and utilityShutdown.
struct UtilityBase *UtilityBase = nullptr;
}

RT_BOOT_PART(utility, rt::BOOT_UTILITY, utilityInit, utilityShutdown);
