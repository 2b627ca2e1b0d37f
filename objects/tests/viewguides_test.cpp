// A press on the page that hits no object but on the ruler guide the hit test marked: the view makes the guide's
// drag handler, adds it to the window's list and hands it the press. The guide drag is a double here (link time).
#include "probe_class.h"

#include "app/handlers.h"
#include "objects/group.h"
#include "pending/guides.h"
#include "text/mouse.h"

#include "plat/intuition.h"

#include <gtest/gtest.h>

namespace {

struct GuideDouble {
    static inline bool noHandler = false;
    static inline LONG pressed = 0;
    static inline struct WinHandler *made = nullptr;
};

} // namespace

struct WinHandler *sg_NewDragHandler(struct WinContext *window) {
    if (GuideDouble::noHandler) return nullptr;
    GuideDouble::made = hl_AllocHandler(window);
    return GuideDouble::made;
}

LONG sg_DragHook(struct WinHandler *handler, struct WinHandlerMsg *msg) {
    if (!msg->wm_Event) {   // the list is going: the handler leaves it
        hl_RemHandler(msg->wm_List, handler);
        hl_FreeHandler(msg->wm_List->hl_Window, handler);
        return 0;
    }
    const auto *im = static_cast<const struct IntuiMessage *>(msg->wm_Event->we_Message);
    if (im && im->Class == IDCMP_GADGETDOWN) ++GuideDouble::pressed;
    return -1;
}

namespace dob_test {
namespace {

struct EditGadget {
    struct Gadget gadget;
    struct EditGadgetExt ext;
};

class ViewGuides : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        GuideDouble::noHandler = false;
        GuideDouble::pressed = 0;
        GuideDouble::made = nullptr;
        view_ = view_New(ad_.get(), 0);
        ASSERT_NE(view_, nullptr);
        struct dobActivate a = {DOBM_ACTIVATE, nullptr, nullptr};
        ASSERT_NE(Send(view_, &a), 0u);
        // a tool with no pending object of its own (the crop tool): any object is looked for first, and none is
        // there to take the press
        ad_->ad_ObjectMode = 9;
        edit_.ext.ege_Kind = EDITGADGET_KIND;
    }
    LONG Press(WORD x, WORD y) {
        struct IntuiMessage im = {};
        im.Class = IDCMP_GADGETDOWN;
        im.IAddress = &edit_;
        im.MouseX = x;
        im.MouseY = y;
        struct WinEvent ev = {WEV_IDCMP, &im, nullptr, 0};
        LONG result = 0;
        return hl_DispatchEvent(&wc_, &ev, &result);
    }
    bool Listed(struct WinHandler *h) const {
        for (struct Node *n = ad_->ad_Handlers->hl_List.lh_Head; n->ln_Succ; n = n->ln_Succ)
            if (n == &h->wh_Node) return true;
        return false;
    }
    void TearDown() override {
        ad_->ad_HitGuide = nullptr;
        RootFixture::TearDown();
    }
    APTR view_ = nullptr;
    EditGadget edit_ = {};
    LONG guide_ = 0;
};

TEST_F(ViewGuides, APressOnAGuideStartsItsDrag) {
    // no guide marked: no drag
    ad_->ad_HitGuide = nullptr;
    Press(30, 40);
    EXPECT_EQ(GuideDouble::made, nullptr);
    ad_->ad_HitGuide = &guide_;   // as the hit test marks the guide under the pointer
    EXPECT_EQ(Press(30, 40), -1);
    ASSERT_NE(GuideDouble::made, nullptr);
    EXPECT_EQ(GuideDouble::made->wh_Func, &sg_DragHook);
    EXPECT_TRUE(Listed(GuideDouble::made));
    EXPECT_EQ(GuideDouble::pressed, 1);   // the guide's handler had the press at once
}

TEST_F(ViewGuides, NoHandlerForTheGuideConsumesThePress) {
    ad_->ad_HitGuide = &guide_;
    GuideDouble::noHandler = true;
    EXPECT_EQ(Press(30, 40), -1);
    EXPECT_EQ(GuideDouble::pressed, 0);
    EXPECT_FALSE(ad_->ad_MouseState.mis_Flags & MIS_HELD);   // the text never had it
}

} // namespace
} // namespace dob_test
