// Objects through the clipboard: what a copy writes (one FORM QVRT, the selected objects in list order, an empty
// form for no selection), pastes with fresh ids on the current page placed in sight, cut and paste undone, a
// text clip that pastes no object, and a failed write that keeps the old clip and deletes nothing.
#include "probe_class.h"

#include "objects/line.h"
#include "objects/group.h"
#include "objects/objclip.h"
#include "text/undo.h"

#include "plat/clipboard.h"
#include "plat/iffparse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dob_test {
namespace {

std::string IdText(LONG id) {
    char s[5] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id), 0};
    return s;
}

// The clip's outer form and the ids of its chunks, one level down: "FORM QVRT: GINF GINF".
std::string ClipOutline() {
    struct IFFHandle *iff = AllocIFF();
    struct ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP);
    std::string out;
    if (iff && clip) {
        iff->iff_Stream = IPTR(clip);
        InitIFFasClip(iff);
        if (OpenIFF(iff, IFFF_READ) == 0) {
            for (LONG r; (r = ParseIFF(iff, IFFPARSE_RAWSTEP)) == 0 || r == IFFERR_EOC;) {
                if (r == IFFERR_EOC) continue;   // the end of a chunk
                struct ContextNode *cn = CurrentChunk(iff);
                if (!cn) break;
                if (cn->cn_ID == ID_FORM && out.empty()) out = "FORM " + IdText(cn->cn_Type) + ":";
                else if (cn->cn_ID != ID_FORM) out += " " + IdText(cn->cn_ID);
            }
            CloseIFF(iff);
        }
    }
    if (clip) CloseClipboard(clip);
    if (iff) FreeIFF(iff);
    return out;
}

// A text clip: FORM FTXT with one CHRS chunk.
void PutTextClip(const char *text) {
    struct IFFHandle *iff = AllocIFF();
    struct ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP);
    ASSERT_TRUE(iff && clip);
    iff->iff_Stream = IPTR(clip);
    InitIFFasClip(iff);
    ASSERT_EQ(OpenIFF(iff, IFFF_WRITE), 0);
    PushChunk(iff, MAKE_ID('F', 'T', 'X', 'T'), ID_FORM, IFFSIZE_UNKNOWN);
    PushChunk(iff, 0, MAKE_ID('C', 'H', 'R', 'S'), IFFSIZE_UNKNOWN);
    WriteChunkBytes(iff, text, LONG(std::strlen(text)));
    PopChunk(iff);
    PopChunk(iff);
    CloseIFF(iff);
    CloseClipboard(clip);
    FreeIFF(iff);
}

// a class whose objects cannot be written
IPTR failWrite(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    if (static_cast<struct ShellMsg *>(message)->MethodID == DOBM_WRITE) return IPTR(SIPTR(IFFERR_WRITE));
    return DoShellSuperMethodA(cl, object, message);
}

class ObjClip : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        und_Init(&wc_, ad_.get());
        view_ = view_New(ad_.get(), DOB_PAGECODE(5, 0, 0));
        ASSERT_NE(view_, nullptr);
        Holder()->doh_currentlist = List();
    }
    void TearDown() override {
        und_Free(ad_.get(), 0);
        if (Holder()) doh_Init(Holder());
        RootFixture::TearDown();
    }
    struct MinList *List() { return reinterpret_cast<struct MinList *>(dob_Get(view_, GRPA_Members)); }
    struct DocObject *AddLine(LONG x, LONG y, bool select) {
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_ID, ++Holder()->doh_LastID},
                                       {DOBA_Left, IPTR(x)},  {DOBA_Top, IPTR(y)},
                                       {DOBA_Width, 100},     {DOBA_Height, 0},
                                       {DOBA_LineWeight, 10}, {TAG_DONE, 0}};
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, LINE_CLASS, tags));
        if (!o) return nullptr;
        struct dobList tail = {DOBM_ADDTAIL, List()};
        Send(o, &tail);
        if (select) o->do_Flags |= DOBF_SELECTED;
        return o;
    }
    std::vector<struct DocObject *> Objects(bool selectedOnly = false) {
        std::vector<struct DocObject *> out;
        for (struct MinNode *n = List()->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *o = reinterpret_cast<struct DocObject *>(n);
            if (!selectedOnly || (o->do_Flags & DOBF_SELECTED)) out.push_back(o);
        }
        return out;
    }
    APTR view_ = nullptr;
};

TEST_F(ObjClip, CopyWritesTheSelectionAsOneForm) {
    EXPECT_TRUE(gob_app_CopySelection(ad_.get()));
    EXPECT_EQ(ClipOutline(), "FORM QVRT:");   // nothing selected: an empty form
    AddLine(100, 100, true);
    AddLine(200, 100, false);
    AddLine(300, 100, true);
    EXPECT_TRUE(gob_app_CopySelection(ad_.get()));
    EXPECT_EQ(ClipOutline(), "FORM QVRT: GINF GINF");
}

// Pasted twice: each set has its own ids, is the selection, and lands on the current page; out of sight its top
// edge comes 144 units below the top of the visible area, its x kept.
TEST_F(ObjClip, PastesTakeFreshIdsAndAPlaceInSight) {
    struct DocObject *a = AddLine(1000, 5000, true), *b = AddLine(1500, 6000, true);
    ASSERT_TRUE(gob_app_CopySelection(ad_.get()));
    const ULONG last = Holder()->doh_LastID;
    ASSERT_TRUE(gob_app_PasteObjects(ad_.get()));
    std::vector<struct DocObject *> first = Objects(true);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(a->do_Flags & DOBF_SELECTED);
    EXPECT_FALSE(b->do_Flags & DOBF_SELECTED);
    EXPECT_GT(first[0]->do_ID, last);
    EXPECT_NE(first[0]->do_ID, first[1]->do_ID);
    EXPECT_EQ(LONG(dob_Get(first[0], DOBA_Left)), 1000);
    EXPECT_EQ(first[0]->do_Rect.y, 144 + (a->do_Rect.y - a->do_Rect.y));   // the set's top edge at 144
    EXPECT_EQ(first[1]->do_Rect.y - first[0]->do_Rect.y, b->do_Rect.y - a->do_Rect.y);
    EXPECT_EQ(Holder()->doh_ActiveObject, first[1]);
    ASSERT_TRUE(gob_app_PasteObjects(ad_.get()));
    std::vector<struct DocObject *> second = Objects(true);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NE(second[0], first[0]);
    EXPECT_GT(second[0]->do_ID, first[1]->do_ID);
    EXPECT_EQ(Objects().size(), 6u);
    // paste undone: the pasted set goes
    und_UndoRedo(ad_.get());
    EXPECT_EQ(second[0]->do_Page, DOB_PAGE_DELETED);
}

TEST_F(ObjClip, ATextClipPastesNoObject) {
    PutTextClip("just text");
    AddLine(100, 100, true);
    EXPECT_FALSE(gob_app_PasteObjects(ad_.get()));
    EXPECT_EQ(Objects().size(), 1u);
}

// A write that fails leaves the clip that was there, and a cut then deletes nothing.
TEST_F(ObjClip, AFailedCopyKeepsTheOldClip) {
    struct ShellClass *cls = gob_MakeClass("failwrite.dob", DOCOBJECT_CLASS, 8, failWrite, QvShellBase);
    ASSERT_NE(cls, nullptr);
    struct DocObject *a = AddLine(100, 100, true);
    ASSERT_TRUE(gob_app_CopySelection(ad_.get()));
    a->do_Flags &= UWORD(~DOBF_SELECTED);
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {TAG_DONE, 0}};
    APTR bad = NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>("failwrite.dob"), tags);
    ASSERT_NE(bad, nullptr);
    struct dobList tail = {DOBM_ADDTAIL, List()};
    Send(bad, &tail);
    static_cast<struct DocObject *>(bad)->do_Flags |= DOBF_SELECTED;
    EXPECT_FALSE(gob_app_CopySelection(ad_.get()));
    EXPECT_EQ(ClipOutline(), "FORM QVRT: GINF");   // the line copied before
    EXPECT_FALSE(gob_app_CutSelection(ad_.get()));
    EXPECT_NE(static_cast<struct DocObject *>(bad)->do_Page, DOB_PAGE_DELETED);
    struct ShellMsg remove = {DOBM_REMOVE}, dispose = {OM_DISPOSE};
    Send(bad, &remove);
    Send(bad, &dispose);
    EXPECT_TRUE(FreeShellClass(cls));
}

TEST_F(ObjClip, CutAndUndo) {
    struct DocObject *a = AddLine(100, 100, true);
    AddLine(200, 100, false);
    Holder()->doh_ActiveObject = a;   // a selection always has its active object
    ASSERT_TRUE(gob_app_CutSelection(ad_.get()));
    EXPECT_EQ(ClipOutline(), "FORM QVRT: GINF");
    EXPECT_EQ(a->do_Page, DOB_PAGE_DELETED);
    und_UndoRedo(ad_.get());
    EXPECT_NE(a->do_Page, DOB_PAGE_DELETED);
}

} // namespace
} // namespace dob_test
