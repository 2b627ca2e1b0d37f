// The Preferences dialog's tests: a booted runtime with the shell open and the built-in texts filled, the
// application defaults, and a document window context whose settings are the defaults. Requesters are
// answered by scripts; the run seam lets a test look at the group before it runs.
#pragma once

#include "testkit/fixture.h"

#include "app/loc.h"
#include "app/loctables.h"
#include "app/pens.h"
#include "app/shared.h"
#include "app/window.h"
#include "gui/modal.h"
#include "gui/strips.h"
#include "gui/tabpages.h"
#include "objects/rcontext.h"
#include "prefs/dialog.h"
#include "prefs/prefs.h"

#include "plat/library.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern "C" struct QvShellBase *QvShellBase;

namespace pfd_test {

inline std::function<void(struct TabbedPages *)> g_look;

inline UWORD lookingRun(struct WinContext *wc, const struct RequesterDesc *desc) {
    if (g_look) g_look(static_cast<struct TabbedPages *>(desc->rd_UserData));
    return com_DoModal(wc, desc);
}

inline std::string str(CONST_STRPTR s) { return s ? reinterpret_cast<const char *>(s) : "(null)"; }

class DialogFixture : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        shared_ = std::make_unique<AppShared>();
        std::memset(shared_.get(), 0, sizeof(AppShared));
        loc_OpenCatalogs(shared_.get(), nullptr);
        prf_PresetPrefs(shared_.get());
        std::memset(&app_, 0, sizeof app_);
        InitSemaphore(&app_.sa_Lock);
        app_.sa_Shared = shared_.get();
        app_.sa_AppStrings = AppStrings;
        app_.sa_AppStrings2 = ShellTexts;
        std::strcpy(app_.sa_ProgName, "Scribora");
        ad_ = std::make_unique<CTAppData>();
        std::memset(ad_.get(), 0, sizeof(CTAppData));
        struct DocPrefsArea &d = ad_->ad_Prefs;
        const struct PrefArea &a = shared_->as_Prefs;
        d.dp_DocPrefs = a.as_DocPrefs;
        d.dp_DispPrefs = a.as_DispPrefs;
        d.dp_AsciiPrefs = a.as_AsciiPrefs;
        d.dp_SplPrefs = a.as_SplPrefs;
        d.dp_HyPrefs = a.as_HyPrefs;
        d.dp_DocSavePrefs = a.as_DocSavePrefs;
        d.dp_StartPrefs = a.as_StartPrefs;
        d.dp_ColorPrefs = a.as_ColorPrefs;
        prf_InitPrefList(&d.dp_MacroPrefs);
        prf_InitPrefList(&d.dp_FontPrefs);
        prf_InitPrefList(&d.dp_RTFFontPrefs);
        prf_InitPrefList(&d.dp_ButtonStrips);
        bst_DefaultStrips(&d.dp_ButtonStrips);
        prf_defACPrefs(&d.dp_ACFlags, &d.dp_ACList);
        std::memset(&wc_, 0, sizeof wc_);
        wc_.wc_Data = ad_.get();
        wc_.wc_App = &app_;
        wc_.wc_Kind = 1;
        ad_->ad_DocStatus = DOCSTATUS_LOADED;
        pfd_SetRunSeam(lookingRun);
    }
    void TearDown() override {
        pfd_SetRunSeam(nullptr);
        pfd_SetAllocSeam(nullptr);
        g_look = nullptr;
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "answers left over";
        rt_ReqScriptClear();
        struct DocPrefsArea &d = ad_->ad_Prefs;
        prf_FreePrefList(&d.dp_ACList);
        prf_FreePrefList(&d.dp_MacroPrefs);
        prf_FreePrefList(&d.dp_FontPrefs);
        prf_FreePrefList(&d.dp_RTFFontPrefs);
        bst_FreeStrips(&d.dp_ButtonStrips);
        ctm_FreePens(&wc_, ad_.get());   // what the update handlers made
        gob_app_FreeRenderContext(&wc_, ad_.get());
        FreeDataStream(&ad_->ad_DocFonts);
        prf_FreePrefs(shared_.get());
        loc_CloseCatalogs(shared_.get());
        FreeMemPool(&wc_.wc_GUI.gui_Pool);
        ad_.reset();
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        SysrootFixture::TearDown();
    }

    void Script(const std::string &text) { ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(text.c_str()))); }

    // Runs the dialog of a command with one scripted answer for it.
    WORD Run(WORD command, const std::string &steps, const std::string &title = "") {
        Script("answer modal \"" + title + "\"\n" + steps);
        return pfd_DoPrefs(&wc_, command, 0);
    }

    // The parts upd_Dispatch was given, in order.
    std::vector<WORD> Parts() {
        std::vector<WORD> out;
        for (const auto &c : Calls().Of("upd_Dispatch")) out.push_back(WORD(c.args[1]));
        return out;
    }

    // The lines of the last object-tree dump a "dump" step wrote.
    std::vector<std::string> DumpLines() {
        return Debug().RequesterDump();
    }
    // The dump line of object id, "" when it has none.
    std::string DumpOf(int id) {
        const std::string head = "  " + std::to_string(id) + " ";
        for (const std::string &l : DumpLines()) {
            const size_t at = l.find_first_not_of(' ');
            if (at != std::string::npos && ("  " + l.substr(at)).rfind(head, 0) == 0) return l.substr(at);
        }
        return "";
    }

    struct WinContext wc_;
    struct ShellApp app_;
    std::unique_ptr<AppShared> shared_;
    std::unique_ptr<CTAppData> ad_;
};

} // namespace pfd_test
