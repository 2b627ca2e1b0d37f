// Scripted answers for the section dialogs' tests: a tabbed dialog's answer whose "tab <n>" lines become
// clicks at the centre of page n's tab once the dialog is open, what the dialog showed, and file bytes.
#pragma once

#include "gui/tabpages.h"

#include "plat/dos.h"
#include "plat/reqscript.h"

#include <sstream>
#include <string>
#include <vector>

namespace secdlg_test {

// The next tabbed dialog's answer ("" none), and the tab titles the last one showed.
inline std::string g_tabbed;
inline std::vector<std::string> g_tabs;

inline void loadTabbed(struct WinContext *, struct TabbedPages *tp) {
    g_tabs.clear();
    for (WORD i = 0; i < tp->tpg_Count; i++) {
        CONST_STRPTR t = tp->tpg_Pages[i].tp_Title;
        g_tabs.push_back(t ? reinterpret_cast<const char *>(t) : "");
    }
    if (g_tabbed.empty()) return;
    std::istringstream in(g_tabbed);
    std::string out, line;
    while (std::getline(in, line)) {
        const size_t at = line.find_first_not_of(' ');
        if (at != std::string::npos && line.compare(at, 4, "tab ") == 0) {
            const long page = std::stol(line.substr(at + 4));
            for (WORD i = 0; i < tp->tpg_Count; i++) {
                const struct TabEntry &t = tp->tpg_Tabs[i];
                if (t.tb_Page != &tp->tpg_Pages[page]) continue;
                out += "  mouse " + std::to_string((t.tb_Left + t.tb_Right) / 2) + " " +
                       std::to_string((t.tb_Top + t.tb_Bottom) / 2) + "\n";
            }
            continue;
        }
        out += line + "\n";
    }
    g_tabbed.clear();
    rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(out.c_str()));
}

using Bytes = std::vector<UBYTE>;

inline Bytes slurp(const char *path) {
    Bytes b;
    BPTR fh = Open(path, MODE_OLDFILE);
    if (!fh) return b;
    UBYTE buf[4096];
    LONG n;
    while ((n = Read(fh, buf, sizeof buf)) > 0) b.insert(b.end(), buf, buf + n);
    Close(fh);
    return b;
}

} // namespace secdlg_test
