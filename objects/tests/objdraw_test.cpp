// A page layer's objects drawn into a band, printed into the printer band, the PostScript job or the PDF page;
// the selection's handles; the objects' pens and the device told to every view.
#include "layer_fixture.h"

#include "graphics/dbuf.h"
#include "objects/objdraw.h"
#include "objects/memberindex.h"
#include "objects/select.h"
#include "print/psjob.h"
#include "text/tdraw.h"

#include "plat/calllog.h"

#include <gtest/gtest.h>

namespace dob_test {
namespace {

// Sends layer drawing, printing and device calls to probe objects that count what reaches them, so
// the tests read counters and stored areas instead of pixels. LayerFixture supplies the section
// and the text edits body_, left_ and right_, and the text edit passed in picks the layer. The
// set-up lends rc_DrawRP a bitmap, because the printing path draws nothing without one. The job
// pointers, the RC_PRINTING flag and that bitmap are shared through the window's data, so the
// tear-down resets them before the base fixture takes the rest apart.
class LayerDrawing : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        bitmap_ = AllocBitMap(400, 100, 8, BMF_CLEAR, nullptr);
        ASSERT_NE(bitmap_, nullptr);
        RC()->rc_DrawRP->BitMap = bitmap_;   // the band the text display would have obtained
    }
    void TearDown() override {
        ad_->ad_PSJob = nullptr;
        ad_->ad_PDFJob = nullptr;
        RC()->rc_Flags &= ~ULONG(RC_PRINTING);
        // Taken out of rc_DrawRP before it is freed, so that the base tear-down finds no pointer
        // to released memory.
        RC()->rc_DrawRP->BitMap = nullptr;
        FreeBitMap(bitmap_);
        LayerFixture::TearDown();
    }
    struct BitMap *bitmap_ = nullptr;
};

TEST_F(LayerDrawing, ABandDrawsTheMembersOfItsTextEditsLayerThatMeetIt) {
    struct DocObject *inBand = Member(DOB_LAYER_BODY, {720, 720, 720, 720});      // device 72..144 at 72 dpi
    struct DocObject *below = Member(DOB_LAYER_BODY, {720, 7200, 720, 720});
    struct DocObject *deleted = Member(DOB_LAYER_BODY, {720, 720, 720, 720});
    struct DocObject *master = Member(DOB_LAYER_RIGHT, {0, 0, 720, 720});
    // It lies on exactly the same spot as inBand, so only its page can keep it from being drawn.
    dob_SetPage(deleted, DOB_PAGE_DELETED);
    // The band covers device rows 50 to 149. inBand, at rows 72 to 143, meets it; below starts at
    // 7200 * 72 / 720 = 720 and does not.
    gob_app_DrawObjects(&body_, 0, 50, 0, 0, 400, 100);
    EXPECT_EQ(P(inBand)->draws, 1);
    EXPECT_EQ(P(inBand)->area.y, 50);
    EXPECT_EQ(P(inBand)->area.h, 100);
    EXPECT_EQ(P(below)->draws, 0);
    EXPECT_EQ(P(deleted)->draws, 0);
    EXPECT_EQ(P(master)->draws, 0) << "another layer";
    gob_app_DrawObjects(&right_, 0, 0, 0, 0, 400, 100);
    EXPECT_EQ(P(master)->draws, 1) << "the right master's layer";
    EXPECT_EQ(P(inBand)->draws, 1);
    // No member was added to the left layer, so no view was made for it, and the draw call below
    // has to cope with a lookup that finds nothing.
    APTR view = ht_Lookup(Holder()->doh_view_ht, Code(DOB_LAYER_LEFT));
    EXPECT_EQ(view, nullptr);
    gob_app_DrawObjects(&left_, 0, 0, 0, 0, 400, 100);   // a layer without a view draws nothing
}

TEST_F(LayerDrawing, ThePrinterBandsExtentOnlyGrowsAndBodyPagesAreMarked) {
    struct DocObject *o = Member(DOB_LAYER_BODY, {0, 0, 720, 720});
    // Gives the left layer a view of its own, so the master page drawn below really has something
    // in it.
    Member(DOB_LAYER_LEFT, {0, 0, 720, 720});
    // Switching to printing takes the bitmap away from rc_DrawRP; until a band is attached,
    // drawing has nowhere to go.
    gob_app_SetPrinting(ad_.get(), TRUE);
    EXPECT_EQ(RC()->rc_DrawRP->BitMap, nullptr) << "no printer band yet";
    gob_app_DrawObjects(&body_, 0, 0, 0, 0, 400, 100);
    EXPECT_EQ(P(o)->draws, 0) << "no band yet: nothing is drawn";
    RC()->rc_DrawRP->BitMap = bitmap_;   // as the band's
    // Cleared first, so that the checks below show which of the two pages sets it.
    RC()->rc_Flags &= ~ULONG(RC_BODYBAND);
    // A start value well beyond the object's edge: drawing may raise the extent but has to leave
    // 5000 standing.
    body_.te_PrintExtent = 5000;
    gob_app_DrawObjects(&left_, 0, 0, 0, 0, 400, 100);
    EXPECT_EQ(RC()->rc_Flags & RC_BODYBAND, 0u) << "a master page";
    EXPECT_GE(body_.te_PrintExtent, 5000) << "never lowered";
    gob_app_DrawObjects(&body_, 0, 0, 0, 0, 400, 100);
    EXPECT_EQ(P(o)->draws, 1);
    EXPECT_NE(RC()->rc_Flags & RC_BODYBAND, 0u);
    // Starting again from 0 lets the computed value show. The right edge is device column 720 * 72
    // / 720 = 72, converted back by the vertical resolution; with an rc_YRes of 72 that would be
    // 72 * 720 / 72 + 1 = 721.
    body_.te_PrintExtent = 0;
    gob_app_DrawObjects(&body_, 0, 0, 0, 0, 400, 100);
    EXPECT_EQ(body_.te_PrintExtent, (72 * 720) / RC()->rc_YRes + 1) << "to the object's right edge in the band";
}

TEST_F(LayerDrawing, EvenPagesOfFacingDocumentsShiftThePostScriptObjects) {
    struct PSJob *job = ps_OpenJob(ad_.get(), 0);   // written into memory
    ASSERT_NE(job, nullptr);
    // 8.5 by 11 inches at 720 units to the inch. The width comes back below as the clip's width.
    job->pj_PageWidth = 6120;
    job->pj_PageHeight = 7920;
    RC()->rc_Flags |= RC_PRINTING;
    sec_.sec_Prefs.se_Inside = 720;
    sec_.sec_Prefs.se_Outside = 1080;
    // The shift is the difference of the margins in points: (1080 - 720) / 10 = 36. Equal margins
    // give 0, and then no text at all is written.
    const std::string around = "% Offsetting graphics for even page\n36 0 translate\n";
    const std::string back = "% Correcting graphics offset for even page\n-36 0 translate\n";
    ULONG written = 0;
    struct Case {
        const char *name;
        UBYTE facing;
        LONG index;
        WORD outside;
        struct te *te;
        bool shifted;
    } const cases[] = {
        {"even page", 1, 1, 1080, &body_, true},   {"odd page", 1, 2, 1080, &body_, false},
        {"facing off", 0, 1, 1080, &body_, false}, {"equal margins", 1, 1, 720, &body_, false},
        {"master layer", 1, 1, 1080, &right_, true},
    };
    struct DocObject *body = Member(DOB_LAYER_BODY, {0, 1440, 720, 720});
    struct DocObject *master = Member(DOB_LAYER_RIGHT, {0, 0, 720, 720});
    for (const Case &c : cases) {
        ad_->ad_Prefs.dp_PgePrefs.pg_Pages = c.facing;
        job->pj_CurrentPage = c.index;
        sec_.sec_Prefs.se_Outside = c.outside;
        // Several cases print the same object, so its count is compared with the one just before
        // the call.
        const LONG before = P(c.te == &body_ ? body : master)->prints;
        gob_app_DrawObjects(c.te, 0, 100, 0, 0, 400, 100);
        ProbeData *p = P(c.te == &body_ ? body : master);
        EXPECT_EQ(p->prints, before + 1) << c.name;
        ULONG length = 0;
        ps_Write(job, nullptr, 0);
        CONST_STRPTR text = ps_MemoryText(job, &length);
        const std::string all(reinterpret_cast<const char *>(text), length);
        // The job's text keeps growing from case to case. Cutting at the previous length leaves
        // only what this case wrote.
        EXPECT_EQ(all.substr(written), c.shifted ? around + back : "") << c.name;
        written = length;
        EXPECT_EQ(job->pj_CurrentPage, c.index) << c.name << ": restored";
        // The offset of 100 device rows is 100 * 720 / 72 = 1000 units for a body page. A master
        // gets the same argument and still starts at 0.
        EXPECT_EQ(p->clip.y, c.te == &body_ ? 1000 : 0) << c.name << ": masters lie in page coordinates";
        EXPECT_EQ(p->clip.w, 6120) << c.name;
    }
    ps_Close(ad_.get());
}

TEST_F(LayerDrawing, TheSelectionsHandlesAreDrawnOnlyForSelectedObjects) {
    // Both objects have the same rectangle, so only the selection can tell them apart.
    struct DocObject *a = Member(DOB_LAYER_BODY, {0, 0, 720, 720});
    struct DocObject *b = Member(DOB_LAYER_BODY, {0, 0, 720, 720});
    view_ForPage(ad_.get(), &body_);
    gob_app_DrawSelection(&body_, 0, 0, 10, 20, 400, 300);
    EXPECT_EQ(selOf(a)->handles + selOf(b)->handles, 0) << "nothing selected: nothing sent";
    gob_app_SelectObject(ad_.get(), b, SEL_KEEP);
    gob_app_DrawSelection(&body_, 0, 0, 10, 20, 400, 300);
    EXPECT_EQ(selOf(a)->handles, 0);
    EXPECT_EQ(selOf(b)->handles, 1);
}

TEST_F(LayerDrawing, PensAndDeviceReachEveryView) {
    struct DocObject *visible = Member(DOB_LAYER_BODY, {0, 0, 720, 720});
    // It lies 100 inches down and on another layer. A device change has to reach it all the same,
    // since it is sent by view and not by what is visible.
    struct DocObject *farAway = Member(DOB_LAYER_RIGHT, {0, 72000, 720, 720});
    RC()->rc_Flags |= RC_PENSCHANGED;
    EXPECT_FALSE(gob_app_ObtainPens(ad_.get())) << "nobody answers a changed pen";
    EXPECT_EQ(RC()->rc_Flags & RC_PENSCHANGED, 0u);
    EXPECT_EQ(P(visible)->setDevices, 1);   // when added
    gob_app_SetPrinting(ad_.get(), TRUE);
    // The count goes 1 when added, 2 when printing starts, 3 when it ends and 4 after the refresh,
    // so the final 4 also covers the switch back.
    EXPECT_EQ(P(visible)->setDevices, 2);
    EXPECT_EQ(P(farAway)->setDevices, 2);
    gob_app_SetPrinting(ad_.get(), FALSE);
    // Both caches are given contents first; otherwise the zeros after the refresh would prove
    // nothing.
    RC()->rc_CachedArea = {0, 0, 10, 10};
    RC()->rc_WrapCache.wsc_Valid = 1;
    gob_app_RefreshDevice(ad_.get());
    EXPECT_EQ(P(visible)->setDevices, 4);
    EXPECT_EQ(RC()->rc_CachedArea.h, 0);
    EXPECT_EQ(RC()->rc_WrapCache.wsc_Valid, 0);
    gob_app_ReleasePens(ad_.get());   // no class here holds pens: nothing to give back, nothing breaks
}

} // namespace
} // namespace dob_test
