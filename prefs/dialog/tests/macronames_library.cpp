// A stand-in macro library for the string-command chooser's tests: its name slot answers the names of a
// small table, then NULL. The tests link it into their own PROGDIR:Libs as "sbmacro.library".
#include "plat/library.h"

namespace {

struct MacroNamesBase {
    struct Library mb_Lib;
};

const char *const kNames[] = {"ACTIVATEWINDOW", "BOLD", "CENTER", "GETAUTOCORRECTLIST", "ITALIC", nullptr};

LONG Execute(APTR, struct MacroNamesBase *) { return 20; }

CONST_STRPTR GetMacroCommandName(WORD index, struct MacroNamesBase *) {
    const WORD n = WORD(sizeof kNames / sizeof kNames[0] - 1);
    return index >= 0 && index < n ? reinterpret_cast<CONST_STRPTR>(kNames[index]) : nullptr;
}

APTR Funcs[] = {
    RT_LIB_STANDARD_SLOTS,
    RT_LIBFUNC(Execute),               // 5
    RT_LIBFUNC(GetMacroCommandName),   // 6
    RT_LIB_TABLE_END,
};

} // namespace

RT_LIBRARY("sbmacro.library", 1, 0, "sbmacro.library 1.0 (27.12.2026)", struct MacroNamesBase, Funcs, nullptr);
