// A stand-in macro library for the tests that drive a program process from outside: its one command,
// "CMD n [a1 [a2 [a3]]]", runs command n through the window's command hook on the window's process (a word of
// digits is a number, any other word a string that lives while the command runs) and leaves the body text,
// paragraphs joined by '|', as RESULT. RC 0 when the command answered non-zero, 5 when it answered 0, 20 for a
// line it does not take. The tests link it into their own PROGDIR:Libs as "sbmacro.library".
#define QVSHELL_BASE_VAR g_shell
#include "plat/qvshell.h"
static struct QvShellBase *g_shell;

#include "app/cmd.h"
#include "app/window.h"
#include "app/winproc.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/exec.h"
#include "plat/library.h"
#include "plat/stubs/qvshell.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UWORD kRcOk = 0, kRcRefused = 5, kRcBadLine = 20;
constexpr size_t kMaxArgs = 512;

struct CmdMacroBase {
    struct Library cm_Lib;
};

bool isCmd(CONST_STRPTR name) {
    if (!name) return false;
    const char *s = name;
    return (s[0] | 0x20) == 'c' && (s[1] | 0x20) == 'm' && (s[2] | 0x20) == 'd' && s[3] == 0;
}

bool isNumber(const char *word) {
    if (*word == '-') ++word;
    if (!*word) return false;
    for (; *word; ++word)
        if (*word < '0' || *word > '9') return false;
    return true;
}

// The words of the argument string, cut in place (blanks and tabs separate them).
std::vector<char *> words(char *s) {
    std::vector<char *> out;
    while (*s) {
        while (*s == ' ' || *s == '\t') *s++ = 0;
        if (!*s) break;
        out.push_back(s);
        while (*s && *s != ' ' && *s != '\t') ++s;
    }
    return out;
}

std::string bodyText(const struct CTAppData *ad) {
    std::string out;
    const struct te *te = ad ? ad->ad_CurTE : nullptr;
    if (!te) return out;
    for (const struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        const auto *p = reinterpret_cast<const struct TextPara *>(n);
        if (n != te->te_Paras.mlh_Head) out += '|';
        out.append(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p)));
    }
    return out;
}

LONG Execute(APTR record, struct CmdMacroBase *) {
    const auto *r = static_cast<const struct RexxCommandRecord *>(record);
    struct WinContext *wc = r ? r->rr_Window : nullptr;
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad || !isCmd(r->rr_Command) || !r->rr_Args) return kRcBadLine;
    const char *args = r->rr_Args;
    if (std::strlen(args) >= kMaxArgs) return kRcBadLine;
    char line[kMaxArgs];
    std::strcpy(line, args);
    const std::vector<char *> w = words(line);
    if (w.empty() || w.size() > 4 || !isNumber(w[0])) return kRcBadLine;
    const long command = std::strtol(w[0], nullptr, 10);
    if (command < 0 || command >= CMD_COUNT) return kRcBadLine;
    struct CommandMsg msg = {ULONG(command), 0, 0, 0};
    IPTR *slots[3] = {&msg.cm_Arg1, &msg.cm_Arg2, &msg.cm_Arg3};
    for (size_t i = 1; i < w.size(); ++i)
        *slots[i - 1] = isNumber(w[i]) ? IPTR(SIPTR(std::strtol(w[i], nullptr, 10))) : IPTR(w[i]);

    g_shell = reinterpret_cast<struct QvShellBase *>(OpenLibrary("qvshell.library", 0));
    if (!g_shell) return kRcBadLine;
    const IPTR answer = InvokeHook(&ad->ad_CmdHook, wc, &msg);
    const std::string text = bodyText(ad);
    if (auto *block = static_cast<char *>(AllocPoolMem(&wc->wc_GUI.gui_Pool, IPTR(text.size() + 1)))) {
        std::memcpy(block, text.c_str(), text.size() + 1);
        wc->wc_MacroResult = block;
    }
    CloseLibrary(reinterpret_cast<struct Library *>(g_shell));
    g_shell = nullptr;
    return answer ? kRcOk : kRcRefused;
}

APTR Funcs[] = {
    RT_LIB_STANDARD_SLOTS,
    RT_LIBFUNC(Execute),   // 5
    RT_LIB_TABLE_END,
};

} // namespace

RT_LIBRARY("sbmacro.library", 1, 0, "sbmacro.library 1.0 (28.12.2026)", struct CmdMacroBase, Funcs, nullptr);
