// Every page of every dialog, at the default screen font and at the largest: each object's box lies inside
// the page frame, and the frame inside the window.
#include "dlg_fixture.h"

#include "app/dispatch.h"

#include "plat/diskfont.h"
#include "plat/graphics.h"
#include "plat/intuition.h"

#include <sstream>

using namespace pfd_test;

namespace {

// Shared between checkPages, which fills both while a dialog is open, and CheckEveryDialog, which
// resets them before each command and reads them after it.
std::vector<std::string> g_faults;
int g_pages = 0;

// The opened hook's view of the live group: every page's objects against the frame.
void checkPages(struct WinContext *req, struct TabbedPages *tp) {
    if (!tp || !req->wc_Window) return g_faults.push_back("no group or no window");
    const struct Window *w = req->wc_Window;
    // Last usable column and row, inclusive: a 600 wide window with a right border of 4 ends at
    // 595.
    const LONG innerRight = w->Width - w->BorderRight - 1, innerBottom = w->Height - w->BorderBottom - 1;
    std::ostringstream f;
    if (tp->tpg_Left < w->BorderLeft || tp->tpg_Right > innerRight || tp->tpg_Bottom > innerBottom)
        f << "frame " << tp->tpg_Left << ".." << tp->tpg_Right << " outside the window's inner " << w->BorderLeft
          << ".." << innerRight << "\n";
    for (WORD i = 0; i < tp->tpg_Count; i++) {
        const struct TabPage *p = &tp->tpg_Pages[i];
        // A page without a group has nothing to measure and does not count as checked.
        if (!p->tp_Group) continue;
        g_pages++;
        for (WORD s = 1; s < p->tp_Group->og_Count; s++) {
            const struct RequesterObject *o = p->tp_Group->og_Objects[s];
            if (!o || o->ro_Width == 0) continue;   // hidden: no room taken
            // Inclusive edges again: left 10 and width 20 end at 29.
            const LONG r = o->ro_Left + o->ro_Width - 1, b = o->ro_Top + o->ro_Height - 1;
            // The box must clear the frame line and one more pixel. With the frame at 10..100,
            // columns 12 to 98 pass, while 11 or 99 is a fault.
            if (o->ro_Left <= tp->tpg_Left + 1 || r >= tp->tpg_Right - 1 || o->ro_Top <= tp->tpg_Top + 1 ||
                b >= tp->tpg_Bottom - 1)
                f << "page " << i << " object " << o->ro_Id << " box " << o->ro_Left << "," << o->ro_Top << ","
                  << o->ro_Width << "," << o->ro_Height << " outside the frame " << tp->tpg_Left << ","
                  << tp->tpg_Top << ".." << tp->tpg_Right << "," << tp->tpg_Bottom << "\n";
        }
    }
    if (!f.str().empty()) g_faults.push_back(f.str());
}

class PageLayout : public DialogFixture {
protected:
    // Closes in reverse order of opening: the window stands on the screen, and the screen uses the
    // font. The pointers are still null on the default screen or when an ASSERT left OnScreenOf
    // early.
    void TearDown() override {
        tpg_SetOpenedSeam(nullptr);
        if (window_) CloseWindow(window_);
        if (screen_) CloseScreen(screen_);
        if (font_) CloseFont(font_);
        wc_.wc_Window = nullptr;
        DialogFixture::TearDown();
    }
    // The dialogs open over a document window on a screen of the given font (none: the default screen).
    void OnScreenOf(const char *font, UWORD size) {
        struct FontAttr ta {const_cast<STRPTR>(font), size, FS_NORMAL, FPF_DISKFONT | FPF_DESIGNED};
        // The screen asks for its font by attributes, so the font is opened first and held until
        // the screen is closed.
        font_ = rt_OpenFontInDir(reinterpret_cast<CONST_STRPTR>("PROGDIR:Fonts/"), &ta);
        ASSERT_NE(font_, nullptr);
        // Another size would make the test measure the wrong layout and still pass.
        ASSERT_EQ(font_->tf_YSize, size);
        struct TagItem st[] = {{SA_Width, 1024}, {SA_Height, 768}, {SA_Depth, 4}, {SA_Font, IPTR(&ta)}, {TAG_DONE, 0}};
        screen_ = OpenScreenTagList(nullptr, st);
        ASSERT_NE(screen_, nullptr);
        struct TagItem wt[] = {{WA_CustomScreen, IPTR(screen_)}, {WA_Width, 600}, {WA_Height, 400}, {TAG_DONE, 0}};
        window_ = OpenWindowTagList(nullptr, wt);
        ASSERT_NE(window_, nullptr);
        wc_.wc_Window = window_;
    }
    void CheckEveryDialog() {
        const WORD commands[] = {CMD_PREFERENCES, CMD_VIEWOPTIONS, CMD_TOOLPREFS, CMD_USERMENUPREFS};
        tpg_SetOpenedSeam(checkPages);
        for (WORD c : commands) {
            SCOPED_TRACE(c);
            g_faults.clear();
            g_pages = 0;
            Run(c, "  press cancel\n");
            // If the hook never ran there would be no faults either, so an empty list alone proves
            // nothing.
            EXPECT_GT(g_pages, 0);
            // ADD_FAILURE does not return, so the remaining faults and commands are still
            // reported.
            for (const std::string &f : g_faults) ADD_FAILURE() << f;
        }
    }
    struct TextFont *font_ = nullptr;
    struct Screen *screen_ = nullptr;
    struct Window *window_ = nullptr;
};

TEST_F(PageLayout, EveryObjectInsideItsFrameAtTheDefaultFont) { CheckEveryDialog(); }

TEST_F(PageLayout, EveryObjectInsideItsFrameAtTheLargestScreenFont) {
    // Comes first because the dialogs open over the window it puts into wc_.
    OnScreenOf("QVScrFont.font", 13);
    CheckEveryDialog();
}

} // namespace
