// The speller engine record of a window and the hyphenation set-up. The spelling entries only log and report
// success: spelling itself is the speller process's; what matters here is that the record exists (a window
// cannot open without it), the hyphenation flag that every text edit of the section mirrors, and the
// document's hyphenation patterns, which the line fitter's split reads through the record.
#include "app/prox.h"
#include "app/bases.h"
#include "app/stddir.h"
#include "app/window.h"

#include "pending/proofing.h"
#include "plat/sbspell.h"
#include "plat/stubs/sbspell.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr LONG kFirstLanguageCommand = 130, kLastLanguageCommand = 145;

// The document's speller language as the engine numbers it: its place among the language commands.
WORD documentLanguage(struct CTAppData *ad) {
    char code[9] = {0};
    for (int i = 0; i < 8; ++i) code[i] = ad->ad_Prefs.dp_SplPrefs.sp_Language[i];
    const LONG command = sp_get_language_command(code);
    if (command < kFirstLanguageCommand || command > kLastLanguageCommand) return 0;
    return WORD(command - kFirstLanguageCommand);
}

// The pattern file of a document language code ("de", "en_GB"): the first row whose code starts the
// document's; "none" and every code without its own row take the American English patterns.
const char *patternFile(const char *code) {
    static const struct {
        const char *code;
        const char *file;
    } kFiles[] = {
        {"de", "hyph_de_DE.dic"},
        {"en_GB", "hyph_en_GB.dic"},
    };
    for (const auto &f : kFiles)
        if (std::strncmp(code, f.code, std::strlen(f.code)) == 0) return f.file;
    return "hyph_en_US.dic";
}

void closePatterns(struct SpellEngine *engine) {
    if (engine->se_Words[0] && SbSpellBase) HyphClose(engine->se_Words[0]);
    engine->se_Words[0] = nullptr;
}

} // namespace

LONG top_init(struct SpellEngine *) {
    rt_Debug("[Speller] top_init()\n");
    return 0;
}
LONG top_exit(struct SpellEngine *) {
    rt_Debug("[Speller] top_exit()\n");
    return 0;
}
// Opens the patterns of the document's language (the code the record points at) in the speller drawer. A
// missing file is no error: the document is then not hyphenated (the split finds no patterns).
LONG sah_init(WORD, CONST_STRPTR dir, LONG, struct SpellEngine *engine) {
    rt_Debug("[Speller] sah_init()\n");
    if (!engine) return 0;
    closePatterns(engine);
    char code[9] = {0};
    if (engine->se_Words[1]) std::memcpy(code, engine->se_Words[1], 8);
    char path[STDDIR_MAXLEN + 32];
    std::snprintf(path, sizeof(path), "%s%s", dir ? reinterpret_cast<const char *>(dir) : "", patternFile(code));
    if (SbSpellBase) engine->se_Words[0] = HyphOpen(reinterpret_cast<CONST_STRPTR>(path));
    if (!engine->se_Words[0]) rt_Debug("[Speller] sah_init(): no hyphenation patterns %s\n", path);
    return 0;
}
LONG sah_exit(struct SpellEngine *engine) {
    rt_Debug("[Speller] sah_exit()\n");
    if (engine) closePatterns(engine);
    return 0;
}

void ctm_ProxGlbInit(struct WinContext *wc, struct SpellEngine *engine) { engine->se_Pool = &wc->wc_GUI.gui_Pool; }

void ctm_InitProx(struct WinContext *wc, struct CTAppData *ad) {
    auto *engine = static_cast<struct SpellEngine *>(AllocPoolMem(&wc->wc_GUI.gui_Pool, sizeof(struct SpellEngine)));
    if (!engine) return;
    std::memset(engine, 0, sizeof(*engine));
    ad->ad_SpellEngine = engine;
    engine->se_Hyph.hr_Language = documentLanguage(ad);
    engine->se_Words[1] = ad->ad_Prefs.dp_SplPrefs.sp_Language;
    ctm_ProxGlbInit(wc, engine);
    if (top_init(engine) != 0) {
        FreePoolMem(&wc->wc_GUI.gui_Pool, engine);
        ad->ad_SpellEngine = nullptr;
        return;
    }
    if (ad->ad_Prefs.dp_HyPrefs.hy_On && ctm_InitSAHyph(wc, ad) != 0) ctm_ExitProx(wc, ad);
}

WORD ctm_InitSAHyph(struct WinContext *, struct CTAppData *ad) {
    LONG error = 0;
    struct SpellEngine *engine = ad->ad_SpellEngine;
    // a non-zero byte keeps the engine from being started
    if (ad->ad_Prefs.dp_HyPrefs.hy_Method == 0 && engine) {
        char dir[STDDIR_MAXLEN];
        m_GetStdDir(dir, STDDIR_SPELL);
        const LONG method = ad->ad_Prefs.dp_HyPrefs.hy_Memory != 1 ? 1 : 0;
        error = sah_init(engine->se_Hyph.hr_Language, dir, method, engine);
        if (error == 0) ad->ad_HyphActive = 1;
    }
    for (struct te *te : ad->ad_TextEdits)
        if (te) te->teHyphInit = UBYTE(ad->ad_HyphActive);
    return WORD(error);
}

void ctm_ExitSAHyph(struct WinContext *, struct CTAppData *ad) {
    if (ad->ad_HyphActive == 1 && ad->ad_SpellEngine) sah_exit(ad->ad_SpellEngine);
    ad->ad_HyphActive = 0;   // the text edits keep their byte until the next start
}

void ctm_ExitProx(struct WinContext *wc, struct CTAppData *ad) {
    if (!ad->ad_SpellEngine) return;
    closePatterns(ad->ad_SpellEngine);   // the patterns, when hyphenation did not stop before
    top_exit(ad->ad_SpellEngine);
    FreePoolMem(&wc->wc_GUI.gui_Pool, ad->ad_SpellEngine);
    ad->ad_SpellEngine = nullptr;
}
