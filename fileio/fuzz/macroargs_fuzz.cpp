// Fuzz target: any bytes as the text arguments a script hands the macro table: a measurement
// (com_DStrToMP, com_IsolateDStr, com_EditAmt in every unit and both decimal signs), a font path
// (ctf_SetFontFromPath) and a style name (mft_FindStyle, over a list whose names fill their fields). The first
// byte picks the unit and sign; the rest, cut at its first NUL, is the text. Nothing is read past the text or
// written past a field.
#include "fileio/docfonts.h"

#include "app/window.h"
#include "gui/measure.h"
#include "prefs/records.h"
#include "styles/styles.h"

#include "plat/stubs/qvshell.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const WORD units[] = {MU_INCH, MU_METRIC, MU_PICA, MU_THOUSANDTHS, MU_NONE, 7};
    const WORD unit = units[data[0] % 6];
    const WORD comma = (data[0] >> 3) & 1;
    const std::string text(reinterpret_cast<const char *>(data + 1), strnlen(reinterpret_cast<const char *>(data + 1), size - 1));
    CONST_STRPTR t = reinterpret_cast<CONST_STRPTR>(text.c_str());

    LONG value = 0;
    if (com_DStrToMP(unit, t, comma, &value)) {
        char back[MEASURE_TEXT_SIZE];
        com_MPtoDStr(value, unit, reinterpret_cast<STRPTR>(back), comma);
        if (!std::memchr(back, 0, sizeof back)) std::abort();
    }
    char digits[MEASURE_TEXT_SIZE];
    std::memset(digits, 'x', sizeof digits);
    CONST_STRPTR after = com_IsolateDStr(reinterpret_cast<STRPTR>(digits), t);
    if (!std::memchr(digits, 0, sizeof digits) || after < t || after > t + text.size()) std::abort();
    WORD error = 0;
    com_EditAmt(t, 0, 0, &value, unit, comma, &error);
    com_EditAmt(t, -100, 500, &value, unit, comma, &error);

    struct WinContext wc;
    std::memset(&wc, 0, sizeof wc);
    auto *ad = static_cast<struct CTAppData *>(std::calloc(1, sizeof(struct CTAppData)));
    if (!ad) return 0;
    wc.wc_Data = ad;
    InitDataStream(&wc.wc_GUI.gui_Pool, &ad->ad_DocFonts);
    struct FontName rec;
    std::memset(&rec, 'x', sizeof rec);
    if (ctf_SetFontFromPath(&wc, t, &rec, 0)) {
        if (!std::memchr(rec.fn_Name, 0, sizeof rec.fn_Name) || !std::memchr(rec.fn_Path, 0, sizeof rec.fn_Path)) std::abort();
    }
    // a style list whose names fill their fields, as a file may leave them
    struct PrefList &styles = ad->ad_Prefs.dp_StylePrefs;
    NewList(reinterpret_cast<struct List *>(&styles.pl_List));
    for (const char *name : {"Body Text", "A name that fills it"}) {
        struct Node *n = AllocNode(sizeof(struct NewStyle));
        if (!n) continue;
        auto *s = reinterpret_cast<struct NewStyle *>(n->ln_Name);
        std::strncpy(s->ns_Name, name, sizeof s->ns_Name);
        AddTail(reinterpret_cast<struct List *>(&styles.pl_List), n);
        styles.pl_Count++;
    }
    const UWORD place = mft_FindStyle(&wc, t);
    if (place != 0xFFFF && place >= styles.pl_Count) std::abort();
    FreeNodeList(reinterpret_cast<struct List *>(&styles.pl_List));
    FreeDataStream(&ad->ad_DocFonts);
    FreeMemPool(&wc.wc_GUI.gui_Pool);
    std::free(ad);
    return 0;
}
