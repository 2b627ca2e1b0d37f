// The shell's own labels: section "B" of the application's second string table, English without one.
#include "toolkit/engine.h"

namespace qvs::gui {

namespace {

// The application's section "B" in its order: the file browser takes 9-18.
const char *const kEnglish[] = {
    "OK", "Cancel", "Save", "Use", "Yes", "No", "Select", "Select...", "Stop", "Select a file",
    "OK", "Volumes", "Parent", "Cancel", "Drawer", "File", "Extra...", "Files...", "Extra List", "Save As",
    "Open", "Invalid String",
};

struct ShellApp *appOf(struct WinContext *wc) {
    for (int depth = 0; wc && depth < 16; depth++) {
        if (wc->wc_App) return wc->wc_App;
        wc = wc->wc_GUI.gui_Parent;
    }
    return nullptr;
}

} // namespace

const char *ShellLabel(struct WinContext *wc, int index) {
    struct ShellApp *app = appOf(wc);
    if (app && app->sa_AppStrings2) {
        struct QvShellBase *base = wc ? priv(wc)->base : nullptr;
        if (base) {
            CONST_STRPTR s = qvs_GetTableString(reinterpret_cast<CONST_STRPTR const *>(app->sa_AppStrings2), "B",
                                                index, base);
            if (s) return reinterpret_cast<const char *>(s);
        }
    }
    if (index >= 0 && size_t(index) < sizeof kEnglish / sizeof kEnglish[0]) return kEnglish[index];
    return "";
}

} // namespace qvs::gui
