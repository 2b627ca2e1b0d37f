// The settings records both ways (codes mapped, copies bounded, the place applied through the drag), the table
// settings, tables and pictures made through test classes under the table's and the picture's names, and the
// titled objects' walk.
#include "layer_fixture.h"

#include "pixstore/pixstore.h"
#include "plat/stubs/pixstore.h"

#include "app/macrotable.h"
#include "objects/box.h"
#include "objects/create.h"
#include "graphics/path.h"
#include "objects/drawing.h"
#include "objects/illustration.h"
#include "objects/line.h"
#include "objects/objundo.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "objects/txtbox.h"
#include "text/undo.h"

#include "plat/dos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace dob_test {
namespace {

// A root subclass keeping every attribute it is given and answering it back (strings copied): it stands for the
// table and picture classes, whose own builds come later.
struct StoreData {
    // Held by pointer because instance data is plain memory on which no C++ constructor runs. The
    // maps are made in OM_NEW and deleted in OM_DISPOSE.
    std::map<ULONG, IPTR> *tags;
    std::map<ULONG, std::string> *strings;
};
const ULONG kStrings[] = {TXBA_Text, IMGA_FileName};

// Strings are copied, as the caller's buffer may be gone by the time they are read. Other values
// are kept as they come, pointers included, so a rectangle passed by address must not be read back
// from here; OM_GET leaves that one to the root. A tag given twice keeps its later value.
void storeSet(StoreData *d, struct TagItem *list) {
    struct TagItem *cursor = list;
    while (struct TagItem *t = NextTagEntry(&cursor)) {
        bool string = false;
        for (ULONG s : kStrings) string |= t->ti_Tag == s;
        if (string) (*d->strings)[t->ti_Tag] = reinterpret_cast<const char *>(t->ti_Data);
        else (*d->tags)[t->ti_Tag] = t->ti_Data;
    }
}

IPTR storeDispatch(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *msg = static_cast<struct ShellMsg *>(message);
    switch (msg->MethodID) {
    case OM_NEW: {
        // The superclass creates the object, and only its return value leads to the instance data.
        // On failure nothing has been allocated yet.
        const IPTR o = DoShellSuperMethodA(cl, object, message);
        if (!o) return 0;
        auto *d = static_cast<StoreData *>(SHELL_INST_DATA(cl, reinterpret_cast<APTR>(o)));
        d->tags = new std::map<ULONG, IPTR>;
        d->strings = new std::map<ULONG, std::string>;
        storeSet(d, static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        return o;
    }
    case OM_DISPOSE: {
        auto *d = static_cast<StoreData *>(SHELL_INST_DATA(cl, object));
        // The maps go before the superclass is called, because that call releases the memory
        // holding the pointers to them.
        delete d->tags;
        delete d->strings;
        return DoShellSuperMethodA(cl, object, message);
    }
    case OM_SET:
        // Both sides see each change: the root applies the attributes it knows, such as the
        // rectangle and the name, and the store then records the whole list.
        DoShellSuperMethodA(cl, object, message);
        storeSet(static_cast<StoreData *>(SHELL_INST_DATA(cl, object)),
                 static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        return 0;
    case OM_GET: {
        // The root answers first and a stored value overwrites it; a tag found in neither map
        // keeps the root's answer. A string is answered with a pointer into the map, good until
        // that string is set again or the object is disposed.
        const IPTR r = DoShellSuperMethodA(cl, object, message);
        auto *d = static_cast<StoreData *>(SHELL_INST_DATA(cl, object));
        struct TagItem *cursor = static_cast<struct ShellOpGet *>(message)->opg_AttrList;
        while (struct TagItem *t = NextTagEntry(&cursor)) {
            auto *store = reinterpret_cast<UQUAD *>(t->ti_Data);
            if (t->ti_Tag == DOBA_Rect || t->ti_Tag == DOBA_Name || t->ti_Tag == DOBA_Left || t->ti_Tag == DOBA_Top)
                continue;   // the root's own
            if (d->strings->count(t->ti_Tag)) *store = UQUAD(IPTR(d->strings->at(t->ti_Tag).c_str()));
            else if (d->tags->count(t->ti_Tag)) *store = UQUAD(d->tags->at(t->ti_Tag));
        }
        return r;
    }
    case DOBM_LOADFILE: {
        // a file whose name holds "bad" does not load; any other holds a picture of 4000 x 2000
        auto *d = static_cast<StoreData *>(SHELL_INST_DATA(cl, object));
        // The name must have been set before the load. A result other than 0 means failure, and
        // the picture's size is then left as it was.
        if (d->strings->count(IMGA_FileName) && d->strings->at(IMGA_FileName).find("bad") != std::string::npos)
            return 1;
        (*d->tags)[IMGA_PictureWidth] = 4000;
        (*d->tags)[IMGA_PictureHeight] = 2000;
        return 0;
    }
    default: return DoShellSuperMethodA(cl, object, message);
    }
}

class Settings : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        PixStoreBase = OpenLibrary(PIXSTORE_NAME, 0);   // pictures keep their bitmaps there
        und_Init(&wc_, ad_.get());
        // The same dispatcher goes under two names: the tests make objects of the first directly,
        // while the second lets the table functions build their tables from it.
        for (const char *name : {"store.dob", TABLE_CLASS}) {
            struct ShellClass *cl = gob_MakeClass(reinterpret_cast<CONST_STRPTR>(name), DOCOBJECT_CLASS,
                                                  sizeof(StoreData), storeDispatch, QvShellBase);
            ASSERT_NE(cl, nullptr) << name;
            classes_.push_back(cl);
        }
        view_ForPage(ad_.get(), &body_);   // the body's members are the current list
        // Ten units a pixel, so 100 pixels are 1000 units. The text edit gets the address of the
        // member, so the width can be read for as long as the fixture lives.
        dspWidth_ = 100;                   // 1000 units at 72 dpi
        body_.teDspWdPtr = &dspWidth_;
    }
    // Undo steps go first and then the holder with the objects still listed in it, so that the
    // classes have no instances left when they are freed. Clearing ad_ObjectHolder keeps the base
    // tear-down from meeting the deleted holder.
    void TearDown() override {
        und_Free(ad_.get(), 0);
        if (Holder()) doh_Delete(&wc_, Holder());
        ad_->ad_ObjectHolder = nullptr;
        for (struct ShellClass *cl : classes_) EXPECT_TRUE(FreeShellClass(cl));
        if (PixStoreBase) CloseLibrary(PixStoreBase);
        PixStoreBase = nullptr;
        LayerFixture::TearDown();
    }
    // an object of the store class in the current list with the kind and type given
    struct DocObject *Stored(LONG kind, LONG type, std::initializer_list<struct TagItem> more = {}) {
        // Tests that read the place back count on these numbers: a top of 200 and a height of 400.
        struct Rect32 r = {100, 200, 300, 400};
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&r)},
                                            {DOBA_SettingsKind, IPTR(kind)}, {DOBA_Type, IPTR(type)}};
        tags.insert(tags.end(), more.begin(), more.end());
        // The end tag is added after the extra ones, since a list is read no further than its
        // first TAG_DONE.
        tags.push_back({TAG_DONE, 0});
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, "store.dob", tags.data()));
        if (!o) return nullptr;
        struct dobList add = {DOBM_ADDTAIL, Holder()->doh_currentlist};
        Send(o, &add);
        return o;
    }
    // Cuts the answer to 32 bits, so it serves for numbers. Strings and other pointers are read
    // through dob_Get directly.
    static LONG Attr(APTR o, ULONG tag) { return LONG(dob_Get(o, tag)); }
    std::vector<struct ShellClass *> classes_;
    LONG dspWidth_ = 0;
};

TEST_F(Settings, CodesMapBothWays) {
    // The left half is what the record says and the last three are what the object must then hold.
    // The flow codes 0, 1, 2, 3 and 4 become the wrap modes 1, 5, 2, 6 and 0, and a picture's
    // display codes 1, 2 and 3 become 1, 0 and 2.
    struct Case {
        WORD kind, flow, fill;
        UBYTE display;
        LONG wrap, filled, shownAs;
    } const cases[] = {
        {SK_RECTANGLE, 0, 100, 0, 1, 1, 0}, {SK_RECTANGLE, 1, 0, 0, 5, 0, 0}, {SK_OVAL, 2, 100, 0, 2, 1, 0},
        {SK_SHAPE, 3, 0, 0, 6, 0, 0},       {SK_LINE, 4, 0, 0, 0, 0, 0},
        {SK_GRAPHICS, 0, 0, 1, 1, 1, 1},    {SK_GRAPHICS, 0, 1, 2, 1, 0, 0},   // pictures: fill 0 is filled
        {SK_GRAPHICS, 0, 0, 3, 1, 1, 2},
    };
    for (const Case &c : cases) {
        struct DocObject *o = Stored(c.kind, OT_BOX);
        gob_app_SelectObject(ad_.get(), o, 0);
        struct ObjectSettings os {};
        // The kind in the record matters to the mapping: a fill of 0 means not filled for a
        // rectangle but filled for a picture.
        os.os_Kind = c.kind;
        os.os_TextFlow = c.flow;
        os.os_Fill = c.fill;
        os.os_Display = c.display;
        os.os_LineColour = 3;
        os.os_FlowDistance = 77;
        ASSERT_TRUE(mft_SetObjectParams(ad_.get(), &os));
        EXPECT_EQ(Attr(o, DOBA_WrapMode), c.wrap) << c.flow;
        EXPECT_EQ(Attr(o, DOBA_Filled), c.filled) << c.kind << " " << c.fill;
        if (c.kind == SK_GRAPHICS) {
            EXPECT_EQ(Attr(o, IMGA_Display), c.shownAs) << int(c.display);
        }
        // A second, zeroed record is read into, so each value checked below must have come back
        // from the object and not from what was written.
        struct ObjectSettings back {};
        ASSERT_TRUE(mft_GetObjectParams(ad_.get(), &back));
        EXPECT_EQ(back.os_TextFlow, c.flow) << c.flow;
        EXPECT_EQ(back.os_Fill, c.fill) << c.kind << " " << c.fill;
        EXPECT_EQ(back.os_FlowDistance, 77);
        EXPECT_EQ(back.os_LineColour, 3);
        if (c.kind == SK_GRAPHICS) {
            EXPECT_EQ(back.os_Display, c.display);
        }
        // Selecting with flags 0 does not deselect the others. Without this, the objects of
        // earlier rows would be changed along with the next one.
        gob_app_DeselectAll(ad_.get());
    }
}

TEST_F(Settings, ReadingKeepsToTheRecordsFieldsAndApplyingReachesTheSelection) {
    struct ObjectSettings os;
    // The pattern makes an untouched field easy to tell: two bytes of it read as 0x5A5A. With no
    // active object the call ends the title with a NUL at its first byte and reports failure.
    std::memset(&os, 0x5A, sizeof os);
    EXPECT_FALSE(mft_GetObjectParams(ad_.get(), &os)) << "nothing active";
    EXPECT_EQ(os.os_Title[0], 0);
    EXPECT_EQ(os.os_Kind, 0x5A5A) << "nothing else touched";

    // Longer than the record's fields for them, so reading has to cut both and still leave room
    // for the closing NUL, which is why one character less than each field's size is expected.
    const std::string longName(255, 'n'), longText(255, 't');
    struct DocObject *a = Stored(SK_TEXTBLOCK, OT_TEXTBLOCK, {{TXBA_Text, IPTR(longText.c_str())}});
    const struct TagItem name[] = {{DOBA_Name, IPTR(longName.c_str())}, {TAG_DONE, 0}};
    SetShellAttrsA(a, name);
    struct DocObject *b = Stored(SK_RECTANGLE, OT_BOX);
    gob_app_SelectObject(ad_.get(), a, 0);
    std::memset(&os, 0, sizeof os);
    ASSERT_TRUE(mft_GetObjectParams(ad_.get(), &os));
    EXPECT_EQ(os.os_Flags & OSF_ONE, OSF_ONE);
    EXPECT_EQ(os.os_Top, 200);
    EXPECT_EQ(os.os_Height, 400);
    EXPECT_EQ(std::string(os.os_Title), std::string(OS_TITLE_MAX - 1, 'n'));
    EXPECT_EQ(std::string(os.os_Text), std::string(OS_TEXT_MAX - 1, 't'));

    // The second object joins the selection and becomes the active one. With two selected there is
    // no single place to show, so OSF_ONE stays clear and the top keeps the 0 from the memset.
    gob_app_SelectObject(ad_.get(), b, SEL_KEEP);
    std::memset(&os, 0, sizeof os);
    ASSERT_TRUE(mft_GetObjectParams(ad_.get(), &os));
    EXPECT_EQ(os.os_Flags & OSF_ONE, 0) << "two selected";
    EXPECT_EQ(os.os_Top, 0);
    // The record's kind decides which fields are taken: b is a rectangle, yet it receives the text
    // because the record says text block.
    os.os_Kind = SK_TEXTBLOCK;
    os.os_TextFlow = 1;
    // Without an end mark the copy can stop only at its own limit, which is the OS_TEXT_TAKEN
    // characters expected below.
    std::memset(os.os_Text, 'x', sizeof os.os_Text);   // no NUL in the field
    std::strcpy(os.os_Title, "Figure");
    ASSERT_TRUE(mft_SetObjectParams(ad_.get(), &os));
    EXPECT_EQ(Attr(a, DOBA_WrapMode), 5);
    EXPECT_EQ(Attr(b, DOBA_WrapMode), 5) << "the other selected object too";
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(dob_Get(b, DOBA_Name))), "Figure");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(dob_Get(b, TXBA_Text))), std::string(OS_TEXT_TAKEN, 'x'));
    os.os_Flags = OSF_POSITION;
    // Flow 4 would give wrap mode 0 if the style were applied, so the 5 from the call before shows
    // that it was skipped.
    os.os_TextFlow = 4;
    ASSERT_TRUE(mft_SetObjectParams(ad_.get(), &os));
    EXPECT_EQ(Attr(b, DOBA_WrapMode), 5) << "only the position: the style stays";
}

TEST_F(Settings, TablesMadeReadAndChanged) {
    struct TablePrefs prefs {};
    prefs.tp_Columns = 3;
    prefs.tp_Rows = 4;
    prefs.tp_ColumnWidth = 1000;
    prefs.tp_RowHtMethod = 2;
    prefs.tp_RowHt = 300;
    prefs.tp_Flow = 3;
    prefs.tp_FlowDistance = 50;
    std::strcpy(prefs.tp_Name, "Prices");

    struct TablePrefs untouched;
    std::memset(&untouched, 0x33, sizeof untouched);
    // Filled with a pattern and compared byte by byte afterwards, so a failed read may not change
    // even one field.
    struct TablePrefs probe = untouched;
    EXPECT_FALSE(mft_GetTablePrefs(ad_.get(), &probe, nullptr)) << "no table";
    EXPECT_EQ(std::memcmp(&probe, &untouched, sizeof probe), 0);

    ad_->ad_CurTE = nullptr;   // no text to redraw the band of
    // The function returns 0 on success, hence the assertion of false. The table it made is found
    // as the active object.
    ASSERT_FALSE(gob_app_NewTable(ad_.get(), &prefs)) << "made";
    auto *t = Holder()->doh_ActiveObject;
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->do_Flags & DOBF_SELECTED);
    // The width is columns by column width plus 180, here 3180, and the height is rows by row
    // height plus 180, here 1380.
    EXPECT_EQ(t->do_Rect.w, 3 * 1000 + 180);
    EXPECT_EQ(t->do_Rect.h, 4 * 300 + 180);
    EXPECT_EQ(t->do_Rect.x, 72);
    // Table flow codes are not those of the object record: 3 gives wrap mode 2 here but 6 there,
    // and 1 gives 1 here but 5 there.
    EXPECT_EQ(Attr(t, DOBA_WrapMode), 2);
    EXPECT_EQ(ad_->ad_ObjectMode, 1) << "the pointer tool";
    // With method 1 the row height of 300 is ignored: four rows of 90 and the 180 make 540.
    prefs.tp_RowHtMethod = 1;
    auto *other = static_cast<struct DocObject *>(gob_app_MakeTable(ad_.get(), &prefs, 0, 0));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->do_Rect.h, 4 * 90 + 180) << "rows of 90 unless fixed";
    EXPECT_NE(other->do_ID, t->do_ID);
    // This one was made without being put into a list, so the holder would not take it along and
    // the test disposes it.
    Dispose(other);

    // The store class answers only what it has been given, so the type and the name are set by
    // hand before the table is read.
    const struct TagItem kinds[] = {{DOBA_Type, OT_TABLE}, {DOBA_Name, IPTR("Prices")}, {TAG_DONE, 0}};
    SetShellAttrsA(t, kinds);
    // Differs from the 3 columns the table was made with, to show that the column count is taken
    // from the document's preferences while the row height, flow and name come from the object.
    ad_->ad_Prefs.dp_TablePrefs.tp_Columns = 9;
    struct TablePrefs read {};
    struct Rect32 rect {};
    ASSERT_TRUE(mft_GetTablePrefs(ad_.get(), &read, &rect));
    EXPECT_EQ(read.tp_Columns, 9) << "the document's default";
    EXPECT_EQ(read.tp_RowHtMethod, 2);
    EXPECT_EQ(read.tp_RowHt, 300);
    EXPECT_EQ(read.tp_Flow, 3);
    EXPECT_EQ(read.tp_FlowDistance, 50);
    EXPECT_STREQ(read.tp_Name, "Prices");
    EXPECT_EQ(rect.w, 3180);

    read.tp_Flow = 1;
    // The name fills its field without an end mark, and the object must end up with 35 characters
    // of it.
    std::memset(read.tp_Name, 'q', sizeof read.tp_Name);   // no NUL
    struct Rect32 moved = {1000, 2000, 3180, 1380};
    ASSERT_TRUE(mft_SetTablePrefs(ad_.get(), &read, &moved));
    EXPECT_EQ(Attr(t, DOBA_WrapMode), 1);
    EXPECT_EQ(t->do_Rect.x, 1000);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(dob_Get(t, DOBA_Name))), std::string(35, 'q'));
    struct Rect32 damage;
    ASSERT_TRUE(gob_app_DamageArea(ad_.get(), &damage));
    // The old place spans x = 72 to 3252 and the new one 1000 to 4180; the damage runs from the
    // left edge of the first to the right edge of the second.
    EXPECT_EQ(damage.x, 72);
    EXPECT_EQ(damage.x + damage.w, 1000 + 3180) << "before and after";
}

TEST_F(Settings, AWidePictureIsPlacedAtTheVisibleWidth) {
    // a 100 x 50 picture of square pixels is 3600 x 1800 at 36 units a pixel; "RAM:bad" is no picture at all
    std::string pnm = "P6\n100 50\n255\n";
    // A P6 picture has three bytes for each pixel after its header, so 100 by 50 pixels take 15000
    // bytes.
    pnm.append(100 * 50 * 3, char(0x40));
    for (const auto &[name, bytes] : {std::pair<const char *, std::string>{"RAM:pic", pnm}, {"RAM:bad", "bad"}}) {
        BPTR f = Open(reinterpret_cast<CONST_STRPTR>(name), MODE_NEWFILE);
        ASSERT_NE(f, 0);
        Write(f, bytes.data(), LONG(bytes.size()));
        Close(f);
    }
    // A file that cannot be opened and one that cannot be understood end alike: the result is 1
    // and no half-made object is left in the list.
    for (const char *name : {"RAM:missing", "RAM:bad"}) {
        EXPECT_EQ(gob_app_InsertPicture(nullptr, ad_.get(), reinterpret_cast<CONST_STRPTR>(name)), 1) << name;
        EXPECT_TRUE(IsMinListEmpty(Holder()->doh_currentlist)) << name << ": nothing changed";
    }
    // without a window context nothing is redrawn (the text edit here is no text)
    ASSERT_EQ(gob_app_InsertPicture(nullptr, ad_.get(), reinterpret_cast<CONST_STRPTR>("RAM:pic")), 0);
    auto *o = Holder()->doh_ActiveObject;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(reinterpret_cast<struct MinNode *>(o), Holder()->doh_currentlist->mlh_TailPred) << "appended";
    // The picture keeps its natural size as an attribute even though the object's rectangle is
    // made smaller.
    EXPECT_EQ(Attr(o, IMGA_PictureWidth), 3600);
    EXPECT_EQ(Attr(o, IMGA_PictureHeight), 1800);
    EXPECT_EQ(o->do_Rect.w, 1000) << "3600 in a view 1000 wide: the view's width, the aspect kept";
    // 1800 units of height are scaled by the same 1000 / 3600 as the width, which gives 500.
    EXPECT_EQ(o->do_Rect.h, 500);
    EXPECT_EQ(o->do_Rect.x, 72);
    EXPECT_EQ(o->do_Rect.y, 144);
    // DOBF_NOTLOADED is in the mask but not in the expected value, so it must be clear.
    EXPECT_EQ(o->do_Flags & (DOBF_FROMFILE | DOBF_NOTLOADED | DOBF_SELECTED), DOBF_FROMFILE | DOBF_SELECTED);
    EXPECT_EQ(ad_->ad_ObjectMode, 1);
    EXPECT_NE(o->do_ID, 0u) << "the next id";
}

TEST_F(Settings, TheIllustrationWalkFreesItsListAfterTheLast) {
    struct DocObject *a = Member(DOB_LAYER_BODY, {0, 500, 100, 100});
    const struct TagItem name[] = {{DOBA_Name, IPTR("Figure 1")}, {TAG_DONE, 0}};
    SetShellAttrsA(a, name);
    // Stands between the two titled objects, so the walk has to pass over it and go on; two
    // records come back and not three.
    Member(DOB_LAYER_BODY, {0, 900, 100, 100});   // no title
    struct DocObject *m = Member(DOB_LAYER_LEFT, {0, 40, 100, 100});
    const struct TagItem name2[] = {{DOBA_Name, IPTR("Logo")}, {TAG_DONE, 0}};
    SetShellAttrsA(m, name2);
    // The first round walks to the end and the second leaves after one record. The walk after the
    // loop then has to start afresh although the earlier list was never finished.
    for (int round = 0; round < 2; ++round) {
        std::vector<struct IllustrationRec> got;
        struct IllustrationRec rec;
        // A null cursor starts a walk, and each result is handed back to reach the next one. The
        // record is overwritten by each step, so it is copied before going on.
        for (APTR c = gob_app_NextIllustration(ad_.get(), nullptr, &rec); c;
             c = gob_app_NextIllustration(ad_.get(), c, &rec)) {
            got.push_back(rec);
            if (round == 1) break;   // stopped early: the next first call frees what was left
        }
        if (round == 0) {
            ASSERT_EQ(got.size(), 2u);
            EXPECT_STREQ(reinterpret_cast<const char *>(got[0].ir_Title), "Figure 1");
            EXPECT_EQ(got[0].ir_Y, 500);
            EXPECT_EQ(got[0].ir_Type, 5);
            EXPECT_EQ(got[0].ir_Section, 1);
            EXPECT_EQ(got[0].ir_Layer, ILLUS_BODY);
            EXPECT_EQ(got[1].ir_Layer, ILLUS_LEFT);
            // The list belongs to the walk and not to the caller: the call that returns null has
            // already freed it, so there is nothing to release here.
            EXPECT_TRUE(IsMinListEmpty(&RC()->rc_Illustrations)) << "freed after the last";
        }
    }
    struct IllustrationRec rec;
    // Starts while the rest of the interrupted round's list still exists, then runs to null so
    // that the list is empty at the end.
    APTR c = gob_app_NextIllustration(ad_.get(), nullptr, &rec);
    EXPECT_NE(c, nullptr);
    while (c) c = gob_app_NextIllustration(ad_.get(), c, &rec);
    EXPECT_TRUE(IsMinListEmpty(&RC()->rc_Illustrations));
}

} // namespace
} // namespace dob_test

namespace dob_test {
namespace {

// A text block answers its type spec by copying the whole record into the store: the settings record's own field.
TEST_F(Settings, ATextBlocksTypeSpecComesWhole) {
    struct TypePrefs type {};
    type.tp_Size = 24;
    struct Rect32 r = {100, 100, 720, 240};
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&r)},
                                   {TXBA_TypeSpec, IPTR(&type)},     {TXBA_Text, IPTR("Hi")},
                                   {TAG_DONE, 0}};
    // Made from the real text block class and not from the store, because the point is how that
    // class answers TXBA_TypeSpec.
    auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, TXTBOX_CLASS, tags));
    ASSERT_NE(o, nullptr);
    struct dobList add = {DOBM_ADDTAIL, Holder()->doh_currentlist};
    Send(o, &add);
    gob_app_SelectObject(ad_.get(), o, 0);
    struct ObjectSettings os {};
    // The whole type record is written into os_Type, so the fields after it must still be right;
    // the kind and the text are checked along with the size.
    ASSERT_TRUE(mft_GetObjectParams(ad_.get(), &os));
    EXPECT_EQ(os.os_Kind, SK_TEXTBLOCK);
    EXPECT_EQ(os.os_Type.tp_Size, 24);
    EXPECT_STREQ(os.os_Text, "Hi");
}

} // namespace
} // namespace dob_test

namespace dob_test {
namespace {

// The place is given by four separate attributes and the line weight is 0, so no border makes the
// drawn rectangle larger than the place asked for.
struct DocObject *Made(struct CTAppData *ad, const char *cls, struct Rect32 r) {
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {DOBA_Left, IPTR(r.x)},     {DOBA_Top, IPTR(r.y)},
                                   {DOBA_Width, IPTR(r.w)},   {DOBA_Height, IPTR(r.h)}, {DOBA_LineWeight, 0},
                                   {TAG_DONE, 0}};
    auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(cls), tags));
    if (!o) return nullptr;
    auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    struct dobList add = {DOBM_ADDTAIL, h->doh_currentlist};
    DoShellMethodA(o, &add);
    return o;
}

// Reads the place as attributes and not from do_Rect. The two differ when an object is turned, and
// a line going left has a negative width here.
struct Rect32 Place(struct DocObject *o) {
    return {LONG(dob_Get(o, DOBA_Left)), LONG(dob_Get(o, DOBA_Top)), LONG(dob_Get(o, DOBA_Width)),
            LONG(dob_Get(o, DOBA_Height))};
}

bool Same(const struct Rect32 &a, const struct Rect32 &b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// A drawing at an origin through three points relative to it, with a border of 20 and a run-around distance of
// 30: its size reads 80 more than its points' extent either way.
struct DocObject *Drawn(struct CTAppData *ad, struct RenderContext *rc, LONG x, LONG y, const struct GeoPoint *p) {
    // The path is needed only while the object is being made, so it is freed right afterwards and
    // before the null check, which covers the failed case too. The 80 is the border of 20 plus the
    // distance of 30 on both sides: points 720 by 360 read as 800 by 440.
    struct PathBuffer path = {};
    path_InitBuffer(rc, &path);
    path_MoveTo(rc, &path, p[0].x, p[0].y);
    path_LineTo(rc, &path, p[1].x, p[1].y);
    path_LineTo(rc, &path, p[2].x, p[2].y);
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {DOBA_Left, IPTR(x)},         {DOBA_Top, IPTR(y)},
                                   {DRAWA_Path, IPTR(&path)}, {DOBA_LineWeight, 20},        {DOBA_WrapMode, DOBWRAP_LEFT},
                                   {DOBA_WrapDistance, 30},   {TAG_DONE, 0}};
    auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, DRAW_CLASS, tags));
    path_FreeBuffer(rc, &path);
    if (!o) return nullptr;
    auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    struct dobList add = {DOBM_ADDTAIL, h->doh_currentlist};
    DoShellMethodA(o, &add);
    return o;
}

void Turn(struct DocObject *o, LONG angle) {
    const struct TagItem tags[] = {{DOBA_Rotation, IPTR(angle)}, {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
}

// Works on its own copy and turns negative sizes around, as a line may have them: a place of 100
// with a width of -200 becomes -100 with a width of 200. The containment checks need rectangles in
// this form.
struct Rect32 Normal(struct Rect32 r) {
    geo_NormaliseRect(&r);
    return r;
}

// The record's rectangle (read back from the object, then edited) reaches the object as a drag would make it, in
// document units at the window's 72 dpi: boxes resized about their top left corner and moved, a line by its end
// point; a locked object stays, and so does one given a place past 32 bits. A drawing's size grown by its border
// and run-around and a turned box's own sides read back as asked (within a unit where points scale about an
// origin inside them). The drag's damage holds the old and the new place; the ruler marks are gone and the drag
// state keeps its object, handle and transform.
TEST_F(Settings, ThePlaceOfTheRecordGoesThroughTheDrag) {
    struct DragState *drag = Drag();
    struct ObjectSettings os {};
    // OSF_ONE asks for the place to be applied, yet without an active object the call fails and
    // leaves no damage behind.
    os.os_Flags = OSF_ONE;
    os.os_Width = 50;
    EXPECT_FALSE(mft_SetObjectParams(ad_.get(), &os)) << "no active object";
    EXPECT_EQ(drag->ds_Flags & DSF_DAMAGE, 0);

    // Both triangles have an extent of 720 by 360 and so the same size of 800 by 440. They differ
    // in where the origin lies, which decides whether resizing moves points to one side of it or
    // to both.
    static const struct GeoPoint corner[3] = {{0, 0}, {720, 0}, {0, 360}};           // the origin at the top left
    static const struct GeoPoint about[3] = {{-360, -180}, {360, -180}, {0, 180}};   // the origin inside
    // Each row gives the place at the start, the one written into the record and the one that must
    // result. The last two differ when the object is locked, when the right edge would pass 32
    // bits, and when a drawing is asked for a width of 50: 80 of its width are border and
    // run-around, so it stops at 81, with one unit left for the points.
    struct Row {
        const char *what, *cls;
        struct Rect32 from, to, expect;
        bool locked, damage;
        const struct GeoPoint *points = nullptr;   // a drawing through these
        // The slack is how far each number may be off. It is 1 only for the drawing scaled about
        // an origin inside its points, where rounding happens on both sides.
        LONG angle = 0, slack = 0;
    } const rows[] = {
        {"move only", BOX_CLASS, {1000, 2000, 700, 400}, {1500, 2600, 700, 400}, {1500, 2600, 700, 400}, false, true},
        {"resize only", BOX_CLASS, {1000, 2000, 700, 400}, {1000, 2000, 1400, 200}, {1000, 2000, 1400, 200}, false, true},
        {"both", BOX_CLASS, {1000, 2000, 700, 400}, {1720, 1440, 350, 800}, {1720, 1440, 350, 800}, false, true},
        {"a line's end", LINE_CLASS, {100, 200, 300, 400}, {100, 200, -200, 100}, {100, 200, -200, 100}, false, true},
        {"a line resized and moved", LINE_CLASS, {100, 200, 300, 400}, {900, 50, -200, 100}, {900, 50, -200, 100},
         false, true},
        {"nothing changed", BOX_CLASS, {1000, 2000, 700, 400}, {1000, 2000, 700, 400}, {1000, 2000, 700, 400}, false,
         false},
        {"locked", BOX_CLASS, {1000, 2000, 700, 400}, {1500, 2600, 900, 400}, {1000, 2000, 700, 400}, true, true},
        {"past 32 bits", BOX_CLASS, {1000, 2000, 700, 400}, {0x7FFFFF00, 2000, 0x7FFFFF00, 400},
         {1000, 2000, 700, 400}, false, false},
        {"a drawing resized", DRAW_CLASS, {1000, 2000, 800, 440}, {1000, 2000, 1600, 1000}, {1000, 2000, 1600, 1000},
         false, true, corner},
        {"a drawing about its origin resized and moved", DRAW_CLASS, {1000, 2000, 800, 440}, {1500, 2500, 1000, 333},
         {1500, 2500, 1000, 333}, false, true, about, 0, 1},
        {"a drawing asked narrower than its border", DRAW_CLASS, {1000, 2000, 800, 440}, {1000, 2000, 50, 440},
         {1000, 2000, 81, 440}, false, true, corner},
        {"a turned box resized and moved", BOX_CLASS, {1000, 2000, 700, 400}, {1500, 2600, 1400, 300},
         {1500, 2600, 1400, 300}, false, true, nullptr, 30},
    };
    for (const Row &r : rows) {
        struct DocObject *o = r.points ? Drawn(ad_.get(), RC(), r.from.x, r.from.y, r.points) : Made(ad_.get(), r.cls, r.from);
        ASSERT_NE(o, nullptr) << r.what;
        if (r.angle) Turn(o, r.angle);
        if (r.locked) o->do_Flags |= DOBF_LOCKED;
        // Taken before the change, because this is the area that must be repainted once the object
        // has gone from it.
        const struct Rect32 drawn = Normal(o->do_Rect);
        gob_app_SelectObject(ad_.get(), o, 0);
        ASSERT_TRUE(mft_GetObjectParams(ad_.get(), &os));
        // Checks the starting point too: for a drawing the record must already show the size with
        // its border and run-around, and for a turned box its own sides.
        ASSERT_TRUE(Same({os.os_Left, os.os_Top, os.os_Width, os.os_Height}, r.from)) << r.what;
        os.os_Left = r.to.x;
        os.os_Top = r.to.y;
        os.os_Width = r.to.w;
        os.os_Height = r.to.h;
        // The drag state is filled with marker values, which must still be there afterwards
        // because the call borrows the drag and has to give it back. The damage flag starts clear
        // so that it can only come from this call.
        drag->ds_Flags = 0;
        drag->ds_Object = nullptr;
        drag->ds_Handle = HDL_POINT + 1;
        drag->ds_Transform.newX = 12345;
        // Marked valid by hand, so the check below can tell whether the call cleared it.
        RC()->rc_WrapCache.wsc_Valid = 1;
        // Returns true for the locked object and for the impossible place as well; success means
        // that the record was handled, not that the object moved.
        ASSERT_TRUE(mft_SetObjectParams(ad_.get(), &os)) << r.what;
        const struct Rect32 now = Place(o);
        const bool near = std::abs(now.x - r.expect.x) <= r.slack && std::abs(now.y - r.expect.y) <= r.slack &&
                          std::abs(now.w - r.expect.w) <= r.slack && std::abs(now.h - r.expect.h) <= r.slack;
        EXPECT_TRUE(near) << r.what << ": " << now.x << "," << now.y << " " << now.w << "x" << now.h;
        EXPECT_EQ(LONG(dob_Get(o, DOBA_Rotation)), r.angle) << r.what;
        EXPECT_EQ((drag->ds_Flags & DSF_DAMAGE) != 0, r.damage) << r.what;
        // The locked row reports damage although the object stays where it was, so there is no old
        // and new place to compare and it is left out here.
        if (r.damage && !r.locked) {
            const struct Rect32 from = Normal(r.from), to = Normal(r.expect), after = Normal(o->do_Rect);
            // A drawing's border and a turned box's corners make the drawn area differ from the
            // record's rectangle, so those rows are judged by do_Rect alone.
            if (!r.points && !r.angle) {   // the record's rectangle is the drawn one
                EXPECT_TRUE(geo_RectContainsRect(&drag->ds_Damage, &from)) << r.what << ": the old place is redrawn";
                EXPECT_TRUE(geo_RectContainsRect(&drag->ds_Damage, &to)) << r.what << ": the new place is drawn";
            }
            EXPECT_TRUE(geo_RectContainsRect(&drag->ds_Damage, &drawn)) << r.what << ": the old place is redrawn";
            EXPECT_TRUE(geo_RectContainsRect(&drag->ds_Damage, &after)) << r.what << ": the new place is drawn";
        }
        // The wrap cache has to go whenever there is damage, since text may flow differently
        // around the object; with nothing changed it is kept.
        EXPECT_EQ(RC()->rc_WrapCache.wsc_Valid, r.damage ? 0 : 1) << r.what;
        for (const struct GeoPoint &m : drag->ds_Marks) EXPECT_TRUE(m.x == -1 && m.y == -1) << r.what << ": marks cleared";
        EXPECT_EQ(drag->ds_Object, nullptr) << r.what;
        EXPECT_EQ(drag->ds_Handle, HDL_POINT + 1) << r.what;
        EXPECT_EQ(drag->ds_Transform.newX, 12345) << r.what;
        // The next row's record would otherwise move this object too, because everything selected
        // goes along with the active one.
        gob_app_DeselectAll(ad_.get());
    }
}

// A shape drawn as a drawing moves by its origin: its points keep their places relative to it and its size
// stays; the drag re-encodes nothing but the origin.
TEST_F(Settings, ADrawingMovesByItsOrigin) {
    struct PathBuffer path = {};
    path_InitBuffer(RC(), &path);
    path_MoveTo(RC(), &path, 0, 0);
    path_LineTo(RC(), &path, 720, 0);
    path_LineTo(RC(), &path, 0, 360);
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Left, 1000}, {DOBA_Top, 2000},
                                   {DRAWA_Path, IPTR(&path)}, {DOBA_LineWeight, 20}, {TAG_DONE, 0}};
    auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, DRAW_CLASS, tags));
    path_FreeBuffer(RC(), &path);
    ASSERT_NE(o, nullptr);
    struct dobList add = {DOBM_ADDTAIL, Holder()->doh_currentlist};
    Send(o, &add);
    gob_app_SelectObject(ad_.get(), o, 0);
    struct ObjectSettings os {};
    ASSERT_TRUE(mft_GetObjectParams(ad_.get(), &os));
    const struct Rect32 before = Place(o);
    const auto *data = reinterpret_cast<const UBYTE *>(dob_Get(o, DRAWA_Points));
    ASSERT_NE(data, nullptr);
    // Copied before the move, because the pointer leads to data the object owns and may replace.
    const std::vector<UBYTE> points(data, data + dob_Get(o, DRAWA_PointsSize));
    os.os_Left += 1440;
    os.os_Top -= 720;
    ASSERT_TRUE(mft_SetObjectParams(ad_.get(), &os));
    EXPECT_TRUE(Same(Place(o), {before.x + 1440, before.y - 720, before.w, before.h}));
    const auto *now = reinterpret_cast<const UBYTE *>(dob_Get(o, DRAWA_Points));
    // The sizes are compared first, as the comparison below reads that many bytes from the new
    // data.
    ASSERT_EQ(dob_Get(o, DRAWA_PointsSize), points.size());
    EXPECT_TRUE(std::equal(points.begin(), points.end(), now)) << "the points relative to the origin are the same";
}

// A box turned by 30 degrees, resized and moved through the record inside the undo step the dialog opens first:
// it keeps its angle and takes the width and height along its own sides from its turning corner at the new
// place (not a stretch along the page); the damage holds the old and the new place; one undo brings back the old
// corner, sides and angle exactly, and redo the new ones.
TEST_F(Settings, ATurnedBoxTakesItsOwnSidesAndUndoPutsItBack) {
    struct DocObject *o = Made(ad_.get(), BOX_CLASS, {1000, 2000, 700, 400});
    ASSERT_NE(o, nullptr);
    Turn(o, 30);
    gob_app_SelectObject(ad_.get(), o, 0);
    struct ObjectSettings os {};
    ASSERT_TRUE(mft_GetObjectParams(ad_.get(), &os));
    ASSERT_TRUE(Same({os.os_Left, os.os_Top, os.os_Width, os.os_Height}, {1000, 2000, 700, 400}));
    // For a turned box this is the upright rectangle around it and not its own sides, so it is
    // kept separately for the damage and undo checks.
    const struct Rect32 was = o->do_Rect;
    // The step must be opened before the record is applied, so that it holds the old state to go
    // back to. The result 2 means that the object was recorded.
    ASSERT_EQ(gundo_BeginObjectChange(ad_.get()), 2) << "recorded";
    Drag()->ds_Flags = 0;
    os.os_Left = 1500;
    os.os_Top = 2600;
    os.os_Width = 1400;
    os.os_Height = 300;
    ASSERT_TRUE(mft_SetObjectParams(ad_.get(), &os));
    EXPECT_TRUE(Same(Place(o), {1500, 2600, 1400, 300}));
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Rotation)), 30);
    auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
    ASSERT_TRUE(pa && pa->pa_Count == 4);
    // The sine and cosine are whole numbers scaled by 4096, so dividing by that gives the usual
    // fraction.
    const double c = geo_Cos(30) / 4096.0, sn = geo_Sin(30) / 4096.0;
    // The turning corner must be exact, while the others may be off by one unit from rounding.
    // With 30 degrees the first side ends near 1500 + 1212 and 2600 + 700, and the second near
    // 1500 - 150 and 2600 + 260.
    EXPECT_NEAR(pa->pa_Doc[0].x, 1500, 0);
    EXPECT_NEAR(pa->pa_Doc[0].y, 2600, 0);
    EXPECT_NEAR(pa->pa_Doc[1].x, 1500 + 1400 * c, 1) << "along the first side";
    EXPECT_NEAR(pa->pa_Doc[1].y, 2600 + 1400 * sn, 1);
    EXPECT_NEAR(pa->pa_Doc[3].x, 1500 - 300 * sn, 1) << "along the second side";
    EXPECT_NEAR(pa->pa_Doc[3].y, 2600 + 300 * c, 1);
    const struct Rect32 now = o->do_Rect;
    EXPECT_TRUE(geo_RectContainsRect(&Drag()->ds_Damage, &was)) << "the old place is redrawn";
    EXPECT_TRUE(geo_RectContainsRect(&Drag()->ds_Damage, &now)) << "the new place is drawn";

    ad_->ad_CurTE = nullptr;   // no text to redraw the band of
    // One function goes both ways: this first call undoes the change and the second one below
    // redoes it.
    und_UndoRedo(ad_.get());
    EXPECT_TRUE(Same(Place(o), {1000, 2000, 700, 400}));
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Rotation)), 30);
    // The rectangle around the box must come back to the unit, so the old place is restored and
    // not calculated back from the new one with its rounding.
    EXPECT_TRUE(Same(o->do_Rect, was));
    EXPECT_TRUE(geo_RectContainsRect(&Drag()->ds_Damage, &was) && geo_RectContainsRect(&Drag()->ds_Damage, &now))
        << "undo redraws both places";
    und_UndoRedo(ad_.get());
    EXPECT_TRUE(Same(Place(o), {1500, 2600, 1400, 300}));
    EXPECT_TRUE(Same(o->do_Rect, now));
}

// A record with the place flag and two objects selected (a macro's): the other one goes along with the move, as
// in a drag of the mouse, and takes the style too.
TEST_F(Settings, TheOtherSelectedObjectsGoAlong) {
    struct DocObject *a = Made(ad_.get(), BOX_CLASS, {1000, 1000, 500, 500});
    struct DocObject *b = Made(ad_.get(), BOX_CLASS, {3000, 1000, 500, 500});
    ASSERT_TRUE(a && b);
    gob_app_SelectObject(ad_.get(), a, 0);
    gob_app_SelectObject(ad_.get(), b, SEL_KEEP);
    const struct MacroFunctionTable *table = &MacroFunctionTable;   // entry 14, as a macro reaches it
    struct ObjectSettings os {};
    // Set before reading, unlike in the earlier test with two selected objects, where the record
    // came in with flags 0 and was given no place.
    os.os_Flags = OSF_ONE;   // a caller asking for the place gets it with two selected too
    ASSERT_TRUE(table->mft_GetObjectParams(ad_.get(), &os));
    ASSERT_TRUE(Same({os.os_Left, os.os_Top, os.os_Width, os.os_Height}, {3000, 1000, 500, 500})) << "b is active";
    // Only the difference from the place read counts for the others: b goes from 3000, 1000 to
    // 3360, 280, and the same 360 and -720 take a from 1000, 1000 to 1360, 280.
    os.os_Left += 360;
    os.os_Top -= 720;
    // Flow code 0 stands for DOBWRAP_LEFT on the object. It is set here and not left to what was
    // read from b, so that a has a known style to take over.
    os.os_TextFlow = 0;
    ASSERT_TRUE(table->mft_SetObjectParams(ad_.get(), &os));
    const struct Rect32 pa = Place(a), pb = Place(b);
    EXPECT_TRUE(Same(pa, {1360, 280, 500, 500})) << pa.x << "," << pa.y << " " << pa.w << "x" << pa.h;
    EXPECT_TRUE(Same(pb, {3360, 280, 500, 500})) << pb.x << "," << pb.y << " " << pb.w << "x" << pb.h;
    EXPECT_EQ(LONG(dob_Get(a, DOBA_WrapMode)), DOBWRAP_LEFT) << "the other one takes the style";
}

} // namespace
} // namespace dob_test
