// The selection fixture with a section of three text edits (body current, right and left master) whose views
// hold probes: what the band drawing, the pens and the run-around of a page layer need.
#pragma once

#include "selprobe_class.h"

#include "app/window.h"
#include "objects/group.h"
#include "sections/section.h"
#include "text/te.h"

namespace dob_test {

class LayerFixture : public SelFixture {
protected:
    void SetUp() override {
        SelFixture::SetUp();
        NewList(&ad_->ad_Sections);
        sec_.sec_Type = 5;
        sec_.sec_Number = 1;
        sec_.sec_main = &body_;
        sec_.sec_rmast = &right_;
        sec_.sec_lmast = &left_;
        AddTail(&ad_->ad_Sections, &sec_.sec_Node);
        ad_->ad_CurSection = &sec_;
        for (struct te *te : {&body_, &right_, &left_}) {
            te->te_Window = &wc_;
            te->teTopValPtr = &top_;
            te->teLftValPtr = &leftVal_;
            te->teRect[2] = 399;   // a 400 x 300 view at the window's top left
            te->teRect[3] = 299;
        }
        ad_->ad_CurTE = &body_;
        ad_->ad_TextEdits[0] = &body_;
    }
    static ULONG Code(ULONG layer) { return DOB_PAGECODE(5, 1, layer); }
    // A probe member of the layer's view (made when missing), its device rectangle set.
    struct DocObject *Member(ULONG layer, struct Rect32 r, std::initializer_list<struct TagItem> more = {}) {
        APTR view = view_New(ad_.get(), Code(layer));
        if (!view) return nullptr;
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&r)},
                                            {DOBA_Page, Code(layer)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, SELPROBE_CLASS, tags.data()));
        if (!o) return nullptr;
        struct dobMember add = {DOBM_ADDMEMBER, o};
        Send(view, &add);
        struct dobSetDevice dev = {DOBM_SETDEVICE, 0, 72, 72};
        Send(view, &dev);
        return o;
    }
    ProbeData *P(APTR o) { return probeOf(probe_, o); }

    struct Section sec_ {};
    struct te body_ {}, right_ {}, left_ {};
    LONG top_ = 0, leftVal_ = 0;
};

} // namespace dob_test
