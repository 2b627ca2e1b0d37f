// Objects put into a running window's document by the program tests: the body view of the current section, an
// object made there at the window's resolution, and document colours that show against paper and ink.
#pragma once

#include "appfixture/program.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "sections/section.h"
#include "text/te.h"

#include "plat/stubs/qvshell.h"

#include <vector>

namespace sb_test {

// The body layer's view of the current section, null when the document has none.
inline APTR BodyView(struct CTAppData *ad) {
    auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    const struct Section *s = ad->ad_CurSection;
    return h && s ? ht_Lookup(h->doh_view_ht, DOB_PAGECODE(s->sec_Type, s->sec_Number, DOB_LAYER_BODY)) : nullptr;
}

// An object of class `cls` made with these tags (the document and the view's page added), put in the body view
// and set to the window's resolution; null when it cannot be made.
inline struct DocObject *AddBodyObject(struct CTAppData *ad, const char *cls, std::vector<struct TagItem> tags) {
    APTR view = BodyView(ad);
    if (!view) return nullptr;
    tags.insert(tags.begin(), {{DOBA_Document, IPTR(ad)}, {DOBA_Page, ULONG(dob_Get(view, VIEWA_PageCode))}});
    tags.push_back({TAG_DONE, 0});
    auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(cls), tags.data()));
    if (!o) return nullptr;
    struct dobMember add = {DOBM_ADDMEMBER, o};
    DoShellMethodA(view, &add);
    struct dobSetDevice dev = {DOBM_SETDEVICE, 0, IPTR(LONG(ad->ad_Render->rc_XRes)), IPTR(LONG(ad->ad_Render->rc_YRes))};
    DoShellMethodA(o, &dev);
    return o;
}

// Up to `most` document colours that are neither paper nor ink, each unlike the first.
inline std::vector<LONG> DocColours(struct CTAppData *ad, size_t most) {
    std::vector<LONG> out;
    for (LONG n = 0; n < 16 && out.size() < most; ++n) {
        const ULONG c = rc_ColourRGB(ad->ad_Render, n);
        if (c != 0xFFFFFF && c != 0 && ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 600 &&
            (out.empty() || !Near(c, rc_ColourRGB(ad->ad_Render, out[0]))))
            out.push_back(n);
    }
    return out;
}

// One such colour, -1 none.
inline LONG DocColour(struct CTAppData *ad) {
    const std::vector<LONG> one = DocColours(ad, 1);
    return one.empty() ? -1 : one[0];
}

// The program started on one window, its document and its text engine at hand.
class ObjectWindowFixture : public ProgramFixture {
protected:
    // Starts the program and waits for its window; `typed`, when given, is typed into the body first.
    void OpenWindow(const char *typed) {
        Start({"-W"});
        ASSERT_TRUE(WaitForWindows(1));
        wc_ = Windows()[0];
        ad_ = static_cast<struct CTAppData *>(wc_->wc_Data);
        rt_test::Settle();
        if (typed) {
            ASSERT_TRUE(rt_test::TypeText(typed));
            rt_test::Settle();
        }
        te_ = ad_->ad_CurTE;
        ASSERT_NE(te_, nullptr);
    }
    // the window point of a device point of the document
    LONG WinX(LONG x) const { return te_->teRect[0] + x - *te_->teLftValPtr; }
    LONG WinY(LONG y) const { return te_->teRect[1] + y - *te_->teTopValPtr; }

    struct WinContext *wc_ = nullptr;
    struct CTAppData *ad_ = nullptr;
    struct te *te_ = nullptr;
};

} // namespace sb_test
