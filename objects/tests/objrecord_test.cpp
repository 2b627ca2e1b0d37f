// Object records and runs of object chunks: the record of each class at its offsets, the document's run (order,
// stored ids, deleted objects) read back and written again, the versions of older records, objects whose class
// is not built, hostile records, and the clipboard's mode.
#include "objrun_fixture.h"

#include "plat/calllog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace dob_test {
namespace {

// A fixture for two kinds of test. Some write one object by Record and look at its bytes; the
// others hand a list of chunks to Read, or take one from Written, and compare the resulting tree
// as text. Both kinds use the same holder, so a test that reads several runs has to empty it with
// doh_Init between them, or ids and views of one run would meet those of the next.
class Records : public ObjRun {
protected:
    void SetUp() override {
        ObjRun::SetUp();
        // Entries 2 and 3 are the colours the tests use by number: an object with line colour 3
        // must store the sixteen-letter name, and a stored "Red" must come back as 2.
        std::strcpy(ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[2].ce_Name, "Red");
        std::strcpy(ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[3].ce_Name, "Sixteen letters!");   // no NUL in its field
    }
    // the chunks an object writes in a document (its members' after its own), its stored id the one given
    Chunks Record(APTR o, ULONG stored) {
        MemIFF m;
        struct IFFHandle *iff = m.open(IFFF_WRITE);
        // The size is not known yet, so the chunk is opened with IFFSIZE_UNKNOWN and PopChunk
        // fills the size in. The bytes can be walked only after that.
        PushChunk(iff, ID_QVRT, ID_FORM, IFFSIZE_UNKNOWN);
        // The writer raises the counter before it uses it, so it starts one below the wanted id:
        // for 9 it starts at 8, the object is stored as 9 and members that follow take the next
        // numbers.
        ULONG counter = stored - 1;
        struct dobWrite w = {DOBM_WRITE, iff, DOBWRITE_DOCUMENT, &counter};
        EXPECT_EQ(Send(o, &w), 0u);
        PopChunk(iff);
        MemIFF::close(iff);
        Chunks out;
        // The first chunk starts at 12, after "FORM", its size and its type. Each chunk has an
        // 8-byte header with the size in its second half.
        for (size_t at = 12; at + 8 <= m.bytes.size();) {
            const size_t n = be32(m.bytes, at + 4);
            out.push_back({std::string(m.bytes.begin() + long(at), m.bytes.begin() + long(at) + 4),
                           Bytes(m.bytes.begin() + long(at) + 8, m.bytes.begin() + long(at + 8 + n))});
            // IFF pads odd chunks to an even length without counting the pad in the size. Data of
            // 5 bytes moves on by 14 and data of 6 bytes, such as "Arrow" with its NUL, also by
            // 14.
            at += 8 + n + (n & 1);
        }
        return out;
    }
};

// Each landed class's attributes at their offsets; fields a class does not answer are 0; GRTX only when named.
TEST_F(Records, EachClassAtItsOffsets) {
    struct DocObject *arrow = Line({100, 200, 300, -40}, {{DOBA_LineWeight, 5}, {DOBA_ShapeVariant, 1},
                                                          {DOBA_WrapMode, DOBWRAP_CONTOUR}, {DOBA_WrapDistance, 30},
                                                          {DOBA_LineColour, 3}, {DOBA_Locked, 1},
                                                          {DOBA_Name, IPTR("Arrow")}});
    struct DocObject *plain = Line({0, 0, 10, 0}, {{DOBA_LineColour, 2}});
    struct DocObject *g = Group(500, 600, {plain});
    struct DocObject *box = Shape(BOX_CLASS, {-100, 50, 400, 300},
                                  {{DOBA_Filled, 1}, {DOBA_FillColour, 2}, {DOBA_LineColour, 3}, {DOBA_Rotation, 30},
                                   {DOBA_ShapeVariant, 1}, {DOBA_LineWeight, 8}, {DOBA_WrapMode, DOBWRAP_LEFT}});
    struct DocObject *oval = Shape(ELLIPSE_CLASS, {0, 0, 50, 60});
    struct PathBuffer path = {};
    path_MoveTo(RC(), &path, 0, 0);
    path_LineTo(RC(), &path, 100, 0);
    path_LineTo(RC(), &path, 0, 100);
    // The drawing is made directly and not by a fixture helper, so it takes its id from the holder
    // by hand; without the increment it would share an id with the object made last.
    const struct TagItem drawing[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_ID, ++Holder()->doh_LastID},
                                      {DOBA_Left, 10}, {DOBA_Top, 20}, {DRAWA_Path, IPTR(&path)}, {DRAWA_Closed, 1},
                                      {TAG_DONE, 0}};
    auto *figure = static_cast<struct DocObject *>(NewShellObjectA(nullptr, DRAW_CLASS, drawing));
    // The path goes before the figure is written, so this test also depends on the drawing not
    // needing the caller's buffer once it is made.
    path_FreeBuffer(RC(), &path);
    ASSERT_NE(figure, nullptr);
    // The five objects are put into the view in this order; the view's row expects that 5 at
    // offset 342 and the page code at 346. The arrow's own record has 0 at both places, as a
    // member stores no page code.
    APTR v = View(0x05000003, {arrow, g, box, oval, figure});
    struct Field {
        size_t at, size;
        uint32_t value;
    };
    // One row per object, with only the offsets worth checking. The filled state is stored
    // inverted: the box, which is filled, lacks GINFF_NOTFILLED, and the line has it. The group
    // has width 10, taken from its only member, but an empty colour name, although that member is
    // coloured.
    const struct {
        const char *what;
        APTR object;
        std::vector<Field> fields;
        const char *lineColour;
        const char *name;   // GRTX, or nullptr for none
    } rows[] = {
        {"line", arrow,
         {{0, 4, 9}, {4, 4, OT_LINE}, {8, 4, GINFF_NOTFILLED | GINFF_EMBEDDED | GINFF_VARIANT | GINFF_LOCKED},
          {14, 2, 201}, {16, 4, 0}, {300, 4, 100}, {304, 4, 200}, {308, 4, 300}, {312, 4, uint32_t(-40)},
          {318, 1, 0}, {319, 1, DOBWRAP_CONTOUR}, {320, 4, 30}, {328, 4, 5}, {342, 4, 0}, {346, 4, 0}, {350, 4, 0}},
         "Sixteen letters!", "Arrow"},
        {"group", g, {{4, 4, OT_GROUP}, {8, 4, GINFF_NOTFILLED | GINFF_EMBEDDED}, {300, 4, 500}, {304, 4, 600},
                      {308, 4, 10}, {342, 4, 1}, {328, 4, 0}}, "", nullptr},
        {"box", box, {{4, 4, OT_BOX}, {8, 4, GINFF_EMBEDDED | GINFF_VARIANT}, {300, 4, uint32_t(-100)}, {304, 4, 50},
                      {308, 4, 400}, {312, 4, 300}, {319, 1, DOBWRAP_LEFT}, {328, 4, 8}, {350, 4, 30}},
         "Sixteen letters!", nullptr},
        {"ellipse", oval, {{4, 4, OT_ELLIPSE}, {8, 4, GINFF_NOTFILLED | GINFF_EMBEDDED}, {308, 4, 50}, {312, 4, 60},
                           {350, 4, 0}}, "", nullptr},
        {"closed drawing", figure, {{4, 4, OT_DRAW}, {8, 4, GINFF_NOTFILLED | GINFF_EMBEDDED | GINFF_CLOSED},
                                    {300, 4, 10}, {304, 4, 20}}, "", nullptr},
        {"view", v, {{4, 4, OT_VIEW}, {342, 4, 5}, {346, 4, 0x05000003}}, "", nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Each object is written alone and asked for stored id 9, whatever its own id is. For the
        // view and the group, the members' chunks come after chunk 0, so the checks look at c[0].
        const Chunks c = Record(row.object, 9);
        ASSERT_GE(c.size(), 1u);
        ASSERT_EQ(c[0].id, "GINF");
        const Bytes &b = c[0].data;
        ASSERT_EQ(b.size(), size_t(GINF_SIZE));
        for (const Field &f : row.fields) {
            uint32_t got = 0;
            // Numbers are stored high byte first, so the field is built up byte by byte: FF FF FF
            // D8 at 312 gives 0xFFFFFFD8, the arrow's -40.
            for (size_t i = 0; i < f.size; i++) got = got << 8 | b[f.at + i];
            // The mask cuts the expected value to the field's width, for 2 bytes 0xFFFF. Four
            // bytes are kept apart because shifting a 32-bit 1 by 32 is undefined.
            const uint32_t want = f.size == 4 ? f.value : f.value & ((1u << (8 * f.size)) - 1);
            EXPECT_EQ(got, want) << "at " << f.at;
        }
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[358])), row.lineColour);
        // The name's field runs from 358 to 389, just before the fill colour's at 390. A zero in
        // its last byte guarantees that the string read above ended inside the field.
        EXPECT_EQ(b[358 + 31], 0);
        EXPECT_EQ(b[20], 0);   // no picture file
        if (row.object == box) {
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[390])), "Red");
        }
        if (row.name) {
            ASSERT_GE(c.size(), 2u);
            EXPECT_EQ(c[1].id, "GRTX");
            EXPECT_EQ(c[1].data, (Bytes{'A', 'r', 'r', 'o', 'w', 0}));
        } else {
            // For an object without a name, the next chunk may be a member's record or the
            // drawing's path, but not GRTX.
            EXPECT_TRUE(c.size() == 1 || c[1].id == "GINF" || c[1].id == "DRAW");   // a class's chunk may follow
        }
    }
    EXPECT_EQ(arrow->do_ID, 1u);   // the stored id is the caller's; the object keeps its own
}

// A document's run: views in top-list order, each followed by its members, groups by theirs, stored ids 1, 2, 3
// ... while the ids in memory stay; deleted objects are not written. Read into an emptied holder it is the same
// tree, and written again the same bytes.
TEST_F(Records, DocumentRunReadBackAndWrittenAgain) {
    // Starting at 100 keeps the ids in memory well apart from the stored ones. With ids from 1 the
    // test could not tell renumbering from writing do_ID.
    Holder()->doh_LastID = 100;
    struct DocObject *gone = Shape(BOX_CLASS, {0, 0, 5, 5}, {{DOBA_Page, DOB_PAGE_DELETED}});
    struct DocObject *g = Group(720, 720, {Shape(BOX_CLASS, {0, 0, 100, 50}, {{DOBA_Filled, 1}}), gone,
                                           Shape(BOX_CLASS, {-10, 20, 30, 40}, {{DOBA_Rotation, 90}})});
    View(0x05000000, {g, Line({1440, 1440, 200, 0}, {{DOBA_Name, IPTR("rule")}})});
    View(0x05000003, {Shape(ELLIPSE_CLASS, {0, 100, 7200, 50}, {{DOBA_LineWeight, 3}})});
    const std::string tree = "view 05000000[group(720,720)[2(0,0,100,50) 2(-10,20,30,40)] 1(1440,1440,200,0)] "
                             "view 05000003[4(0,100,7200,50)]";
    ASSERT_EQ(Tree(false), "view 05000000[group(720,720)[2(0,0,100,50) 2(0,0,5,5) 2(-10,20,30,40)] "
                           "1(1440,1440,200,0)] view 05000003[4(0,100,7200,50)]");
    std::vector<ULONG> before;
    for (struct IdNode *n = idh_First(Holder()->doh_ID_ht); n; n = idh_Next(n)) before.push_back(n->in_Key);

    LONG r = -1;
    const Chunks first = Written(&r);
    ASSERT_EQ(r, 0);
    EXPECT_EQ(Ids(first), "GINF GINF GINF GINF GINF GRTX GINF GINF");
    std::vector<uint32_t> stored, counts;
    for (const Chunk &c : first)
        if (c.id == "GINF") {
            stored.push_back(be32(c.data, 0));
            counts.push_back(be32(c.data, 342));
        }
    EXPECT_EQ(stored, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
    // The group is stored with 2 members although 3 are in its list, since the deleted box is not
    // written. A count of 3 would make the reader take the line after it as a member.
    EXPECT_EQ(counts, (std::vector<uint32_t>{2, 2, 0, 0, 0, 1, 0}));
    std::vector<ULONG> after;
    for (struct IdNode *n = idh_First(Holder()->doh_ID_ht); n; n = idh_Next(n)) after.push_back(n->in_Key);
    EXPECT_EQ(after, before);   // writing renumbers only what is stored

    // An empty holder lets the stored ids be kept as they are, and the last id falls back from
    // above 100 to 7 after the read.
    doh_Init(Holder());
    std::string stop;
    Chunks rows = first;
    rows.push_back({"PDF ", Bytes(4, 0)});
    // A run ends well in two ways: 0 when a chunk that is not the run's follows, as here, and
    // IFFERR_EOC when the file has no more chunks, as in most of the tests below.
    ASSERT_EQ(Read(rows, &stop), 0);
    EXPECT_EQ(stop, "PDF ");   // the chunk after the run is left for the document's reader
    EXPECT_EQ(Tree(false), tree);
    EXPECT_EQ(dob_Get(rc_ObjectById(RC(), 6), DOBA_Type), IPTR(OT_VIEW));   // ids are the stored ones
    EXPECT_EQ(Holder()->doh_LastID, 7u);
    EXPECT_EQ(leftOut_.dl_Kinds, 0u);
    auto *named = reinterpret_cast<struct DocObject *>(rc_ObjectById(RC(), 5));
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->do_Name, "rule");
    EXPECT_EQ(named->do_Flags & DOBF_FROMFILE, DOBF_FROMFILE);

    const Chunks second = Written(&r);
    ASSERT_EQ(r, 0);
    ASSERT_EQ(second.size(), first.size());
    // This holds only because the second tree has the same order and the same stored fields; the
    // ids in memory are now 1 to 7 and no longer above 100.
    for (size_t i = 0; i < first.size(); i++) EXPECT_TRUE(second[i].id == first[i].id && second[i].data == first[i].data) << i;
}

// Records of older versions, each read as a document's run into an emptied holder.
TEST_F(Records, OlderVersions) {
    // The namespace is needed: inside the fixture, plain Record finds the member that writes an
    // object's chunks. The arguments are type, stored id, rectangle, member count and version.
    struct GinfRecord v100 = dob_test::Record(OT_LINE, 3, {10, 20, 30, 40}, 0, 100);
    v100.gi_Page = 2;
    // The group's own place is zero and has to be worked out from its members. They span 100 to
    // 500 across and 100 to 400 down, so the group goes to the centre (300,250), and the members
    // become 100-300 = -200, 100-250 = -150 and 400-300 = 100, 300-250 = 50.
    struct GinfRecord absolute = dob_test::Record(OT_GROUP, 1, {0, 0, 0, 0}, 2, 150);
    struct GinfRecord m1 = dob_test::Record(OT_LINE, 2, {100, 100, 200, 100}, 0, 150);
    struct GinfRecord m2 = dob_test::Record(OT_LINE, 4, {400, 300, 100, 100}, 0, 150);
    for (struct GinfRecord *r : {&absolute, &m1, &m2}) r->gi_Page = 0x05000000;
    // The larger page code comes first on purpose: the views must follow the order of the records,
    // not the order of the codes.
    struct GinfRecord onA = dob_test::Record(OT_LINE, 7, {1, 1, 1, 1}, 0, 199);
    struct GinfRecord onB = dob_test::Record(OT_LINE, 8, {2, 2, 2, 2}, 0, 199);
    onA.gi_Page = 0x05000100;
    onB.gi_Page = 0x02000000;
    struct GinfRecord oldBox = dob_test::Record(OT_BOX, 6, {100, 100, 200, 100}, 0, 102);
    // The old rectangle reached to the outer edge of the line. Half the weight, 5, comes off each
    // side: 100 becomes 105, width 200 becomes 190 and height 100 becomes 90.
    oldBox.gi_LineWeight = 10;
    oldBox.gi_Page = 0;
    struct GinfRecord current = dob_test::Record(OT_LINE, 5, {9, 9, 9, 9});
    current.gi_Page = 0x05000000;
    const struct {
        const char *what;
        Chunks rows;
        const char *tree;
    } cases[] = {
        {"100: a master page of Main section 0", {Ginf(v100)}, "view 05000003[1#3(10,20,30,40)]"},
        {"102: a box's rectangle took in its whole line", {Ginf(oldBox)}, "view 05000000[2#6(105,105,190,90)]"},
        {"150: members at absolute places", {Ginf(absolute), Ginf(m1), Ginf(m2)},
         "view 05000000[group#1(300,250)[1#2(-200,-150,200,100) 1#4(100,50,100,100)]]"},
        {"199: no views stored, one per page code in order", {Ginf(onA), Ginf(onB)},
         "view 05000100[1#7(1,1,1,1)] view 02000000[1#8(2,2,2,2)]"},
        {"201: the views as stored", {Ginf(ViewRecord(1, 0x05000000, 1)), Ginf(current)},
         "view 05000000[1#5(9,9,9,9)]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        doh_Init(Holder());
        ASSERT_EQ(Read(c.rows), IFFERR_EOC);
        EXPECT_EQ(Tree(true), c.tree);
        // Both flags must be down after the read, or later work on the document would still count
        // as loading.
        EXPECT_EQ(RC()->rc_Flags & (RC_READING | RC_LOADING), 0u);
    }
}

// Colour names only from version 102 on; wrap modes with bit 3 only before 200.
TEST_F(Records, ColourNamesAndWrapModesByVersion) {
    const struct {
        UWORD version;
        BYTE wrap;
        LONG colour, wrapAfter;
    } cases[] = {{101, 4, 0, 4}, {102, 4, 2, 4}, {199, 9, 2, 0}, {200, 9, 2, 9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        doh_Init(Holder());
        struct GinfRecord rec = dob_test::Record(OT_LINE, 1, {0, 0, 10, 10}, 0, c.version);
        rec.gi_WrapMode = c.wrap;
        std::strcpy(rec.gi_LineColourName, "red");
        ASSERT_EQ(Read({Ginf(ViewRecord(2, 0, 1)), Ginf(rec)}), IFFERR_EOC);
        auto *line = reinterpret_cast<struct DocObject *>(rc_ObjectById(RC(), 1));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(LONG(dob_Get(line, DOBA_LineColour)), c.colour);
        EXPECT_EQ(LONG(dob_Get(line, DOBA_WrapMode)), c.wrapAfter);
    }
}

// Objects whose class is not built are left out with all their chunks; the others around them are read, their
// containers' counts stay in step, and the kinds are told once.
TEST_F(Records, ObjectsWithoutAClassAreLeftOutWithTheirChunks) {
    const Bytes rule(24, 0), attr(22, 0);
    // The view claims 4 members and the table is one of them. Leaving it out must still use up its
    // place, so that the line with id 5 is counted as the fourth and stays in this view.
    Chunks rows = {Ginf(ViewRecord(1, 0x05000000, 4)), Ginf(dob_test::Record(OT_LINE, 2, {1, 2, 3, 4})),
                   Ginf(dob_test::Record(OT_TEXTBLOCK, 3, {0, 0, 100, 100})), {"GRTX", {'t', 0}}, {"TXOB", Bytes(184, 0)},
                   Ginf(dob_test::Record(OT_TABLE, 4, {0, 0, 100, 100})), {"TABL", Bytes(1150, 0)},
                   {"TCLS", Bytes(36, 0)}, {"CELL", {}}, {"RULE", rule}, {"ATTR", attr}, {"CHRS", {'x'}},
                   {"CLLE", {}}, doc_test::Nested("ILBM", {{"BMHD", Bytes(20, 0)}, {"BODY", Bytes(8, 0)}}),
                   Ginf(dob_test::Record(OT_LINE, 5, {5, 6, 7, 8})), {"RULE", rule}};
    std::string stop;
    ASSERT_EQ(Read(rows, &stop), 0);
    // RULE occurs twice: the first belongs to the table being left out and is skipped with it, the
    // second follows a line, which has no such chunk, and so ends the run.
    EXPECT_EQ(stop, "RULE");   // a paragraph after the run is the document's
    EXPECT_EQ(Tree(true), "view 05000000[1#2(1,2,3,4) 5#3(0,0,100,100) 1#5(5,6,7,8)]");   // the text block has its class
    EXPECT_EQ(leftOut_.dl_Kinds, ULONG(DOCOBJ_TABLES | DOCOBJ_PICTURES));
    EXPECT_EQ(leftOut_.dl_Count[0], 0u);   // by kind: the bare picture, the table
    EXPECT_EQ(leftOut_.dl_Count[1], 1u);
    EXPECT_EQ(leftOut_.dl_Count[2], 1u);
    EXPECT_EQ(leftOut_.dl_Count[3], 0u);
    EXPECT_NE(rc_ObjectById(RC(), 3), nullptr);
    EXPECT_EQ(rc_ObjectById(RC(), 4), nullptr);
}

// Records a file may hold on purpose: short and long records, a size beyond the file, names without their
// NUL, ids the document cannot keep, counts beyond the objects, and nesting deeper than anyone draws.
TEST_F(Records, HostileRecords) {
    {
        SCOPED_TRACE("a 400-byte record: colour names and rotation 0");
        struct GinfRecord rec = dob_test::Record(OT_LINE, 1, {1, 1, 1, 1});
        // The name starts at offset 358, inside the 400 bytes that are written. The colour must
        // still be 0, so the reader has to go by the length of the record and not by which bytes
        // happen to be there.
        std::strcpy(rec.gi_LineColourName, "Red");
        rec.gi_Rotation = 45;
        ASSERT_EQ(Read({Ginf(ViewRecord(2, 0, 1)), Ginf(rec, 400)}), IFFERR_EOC);
        EXPECT_EQ(LONG(dob_Get(rc_ObjectById(RC(), 1), DOBA_LineColour)), 0);
    }
    {
        SCOPED_TRACE("a record longer than 422 bytes: the rest is passed");
        doh_Init(Holder());
        ASSERT_EQ(Read({Ginf(ViewRecord(2, 0, 1)), Ginf(dob_test::Record(OT_LINE, 1, {4, 4, 4, 4}), 5000)}), IFFERR_EOC);
        EXPECT_EQ(Tree(true), "view 00000000[1#1(4,4,4,4)]");
    }
    {
        SCOPED_TRACE("a header claiming 0x7FFFFFF0 bytes");
        doh_Init(Holder());
        Bytes file = doc_test::Form({Ginf(ViewRecord(2, 0, 1)), Ginf(dob_test::Record(OT_LINE, 1, {4, 4, 4, 4}))});
        // This is the size field of the second record: 12 bytes of FORM header, the first chunk's
        // 8-byte header and data, then the second chunk's id.
        const size_t at = 12 + 8 + GINF_SIZE + 4;
        file[at] = 0x7F, file[at + 1] = 0xFF, file[at + 2] = 0xFF, file[at + 3] = 0xF0;
        // Any negative result will do here; what matters is that the read ends and the tree holds
        // no half-read line.
        EXPECT_LT(Read({}, nullptr, &file), 0);
        EXPECT_EQ(Tree(true), "view 00000000[]");   // the view read before is placed, nothing else is made
    }
    {
        SCOPED_TRACE("names without their NUL");
        doh_Init(Holder());
        struct GinfRecord rec = dob_test::Record(OT_LINE, 1, {1, 1, 1, 1});
        // The fields are filled to their last byte, so the reader has to stop at the field's end
        // by itself. The GRTX of 300 letters is cut to GINF_MAXNAME.
        std::memset(rec.gi_FileName, 'f', sizeof rec.gi_FileName);
        std::memset(rec.gi_LineColourName, 'c', sizeof rec.gi_LineColourName);
        std::memset(rec.gi_FillColourName, 'c', sizeof rec.gi_FillColourName);
        ASSERT_EQ(Read({Ginf(ViewRecord(2, 0, 1)), Ginf(rec), {"GRTX", Bytes(300, 'n')}}), IFFERR_EOC);
        auto *line = reinterpret_cast<struct DocObject *>(rc_ObjectById(RC(), 1));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(std::string(line->do_Name), std::string(GINF_MAXNAME, 'n'));
    }
    {
        SCOPED_TRACE("ids 0, repeated and 0xFFFFFFFF");
        doh_Init(Holder());
        // The view takes 5. Id 0 cannot be kept and becomes 6, the second 5 becomes 7 and
        // 0xFFFFFFFF becomes 8, each one above the last id so far; 9 is still free and is kept.
        ASSERT_EQ(Read({Ginf(ViewRecord(5, 0, 4)), Ginf(dob_test::Record(OT_LINE, 0, {1, 1, 1, 1})),
                        Ginf(dob_test::Record(OT_LINE, 5, {2, 2, 2, 2})),
                        Ginf(dob_test::Record(OT_LINE, 0xFFFFFFFF, {3, 3, 3, 3})),
                        Ginf(dob_test::Record(OT_LINE, 9, {4, 4, 4, 4}))}),
                  IFFERR_EOC);
        EXPECT_EQ(Tree(true), "view 00000000[1#6(1,1,1,1) 1#7(2,2,2,2) 1#8(3,3,3,3) 1#9(4,4,4,4)]");
        EXPECT_EQ(Holder()->doh_LastID, 9u);
    }
    {
        SCOPED_TRACE("counts beyond the objects, and a negative one from an old file");
        doh_Init(Holder());
        ASSERT_EQ(Read({Ginf(ViewRecord(1, 0, 1000)), Ginf(dob_test::Record(OT_GROUP, 2, {7, 7, 0, 0}, 0x7FFFFFFF)),
                        Ginf(dob_test::Record(OT_LINE, 3, {1, 1, 1, 1}))}),
                  IFFERR_EOC);
        EXPECT_EQ(Tree(true), "view 00000000[group#2(7,7)[1#3(1,1,1,1)]]");
        doh_Init(Holder());
        // The count is negative as a LONG, yet the line still becomes a member. No centring takes
        // place although the records are version 150: that would give (15,15) for the group and
        // (-5,-5) for the line.
        ASSERT_EQ(Read({Ginf(dob_test::Record(OT_GROUP, 2, {4, 4, 0, 0}, LONG(0x80000000), 150)),
                        Ginf(dob_test::Record(OT_LINE, 3, {10, 10, 10, 10}, 0, 150))}),
                  IFFERR_EOC);
        EXPECT_EQ(Tree(true), "view 00000000[group#2(4,4)[1#3(10,10,10,10)]]");
    }
    {
        SCOPED_TRACE("a view among a group's members; places beyond any page");
        doh_Init(Holder());
        // The inner view goes to the top list and stays empty, ahead of the outer one. The line
        // lands in the outer view, beyond its count of 1. Its place is clamped to 268435456, which
        // is 2 to the 28th, either way, while width -1 and height 5 pass unchanged.
        ASSERT_EQ(Read({Ginf(ViewRecord(1, 0, 1)), Ginf(dob_test::Record(OT_GROUP, 2, {0, 0, 0, 0}, 1)),
                        Ginf(ViewRecord(3, 0x05000003, 1)),
                        Ginf(dob_test::Record(OT_LINE, 4, {LONG(0x80000000), 0x7FFFFFFF, -1, 5}))}),
                  IFFERR_EOC);
        EXPECT_EQ(Tree(true), "view 05000003[] view 00000000[group#2(0,0)[] 1#4(-268435456,268435456,-1,5)]");
    }
    {
        SCOPED_TRACE("10,000 nested groups");
        doh_Init(Holder());
        Chunks rows = {Ginf(ViewRecord(1, 0, 1))};
        for (ULONG i = 0; i < 10000; i++) rows.push_back(Ginf(dob_test::Record(OT_GROUP, 2 + i, {0, 0, 0, 0}, 1)));
        rows.push_back(Ginf(dob_test::Record(OT_LINE, 20000, {1, 1, 1, 1})));
        ASSERT_EQ(Read(rows), IFFERR_EOC);
        // every object is kept, no container deeper than the limit, every count its list's
        LONG deepest = 0, objects = 0;
        // A std::function, because the walk calls itself. An Exec list ends at the node whose
        // mln_Succ is null, so that node is not counted. Objects that answer 0 for GRPA_Members
        // are leaves.
        std::function<void(struct MinList *, LONG)> walk = [&](struct MinList *l, LONG depth) {
            for (struct MinNode *n = l->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
                objects++;
                deepest = std::max(deepest, depth);
                if (auto *m = reinterpret_cast<struct MinList *>(dob_Get(n, GRPA_Members))) {
                    LONG count = 0;
                    for (struct MinNode *k = m->mlh_Head; k->mln_Succ; k = k->mln_Succ) count++;
                    EXPECT_EQ(LONG(dob_Get(n, GRPA_MemberCount)), count);
                    walk(m, depth + 1);
                }
            }
        };
        walk(&Holder()->doh_top_object_list, 0);
        // One view, 10,000 groups and one line: groups too deep to nest must be moved up, not
        // dropped.
        EXPECT_EQ(objects, 10002);
        EXPECT_LE(deepest, GOB_MAXNESTING + 1);   // a view and the groups below it
    }
}

// The clipboard's mode: only the selected objects of the current list, ids kept; read back (twice) they get
// fresh ids and the current page code, and are selected.
TEST_F(Records, ClipboardTransfer) {
    struct DocObject *picked = Line({10, 10, 20, 20});
    struct DocObject *other = Line({30, 30, 20, 20});
    APTR v = View(0x05000000, {picked, other});
    picked->do_Flags |= DOBF_SELECTED;
    // The current list serves both directions: the writer looks there for selected objects, and
    // the reader appends pasted ones to it.
    Holder()->doh_currentlist = reinterpret_cast<struct MinList *>(dob_Get(v, GRPA_Members));
    Holder()->doh_ActivePage = 0x05000000;
    RC()->rc_Flags |= RC_CLIPTRANSFER;
    const Chunks clip = Written();
    ASSERT_EQ(Ids(clip), "GINF");
    // Unlike a document's run, this one has no view record and no renumbering: the stored id is
    // the object's own.
    EXPECT_EQ(be32(clip[0].data, 0), picked->do_ID);
    const ULONG page = rc_CurrentPage(RC());
    for (int paste = 0; paste < 2; paste++) {
        SCOPED_TRACE(paste);
        const ULONG last = Holder()->doh_LastID;
        Calls().Clear();
        ASSERT_EQ(Read(clip), IFFERR_EOC);
        // Pasted objects go to the end of the current list, so the tail's predecessor is the new
        // one.
        auto *pasted = reinterpret_cast<struct DocObject *>(Holder()->doh_currentlist->mlh_TailPred);
        EXPECT_TRUE(pasted->do_Flags & DOBF_SELECTED) << "a pasted object is selected";
        EXPECT_EQ(pasted->do_ID, last + 1);
        EXPECT_EQ(pasted->do_Page, page);
    }
    EXPECT_EQ(Tree(false), "view 05000000[1(10,10,20,20) 1(30,30,20,20) 1(10,10,20,20) 1(10,10,20,20)]");
    // Reading leaves the mode on, which is why the second paste needs no new setting, so the test
    // turns it off itself.
    RC()->rc_Flags &= ~ULONG(RC_CLIPTRANSFER);
}

} // namespace
} // namespace dob_test
