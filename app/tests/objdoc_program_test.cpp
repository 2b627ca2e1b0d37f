// A document holding objects, end to end in the running program: a filled box the text runs around and a closed
// drawing, saved by the program as a native document, opened again with Project / Open in a fresh start, shown
// with both at their place and the text around the box, and saved once more with the drawing's bytes unchanged.
#include "appfixture/program.h"
#include "object_helpers.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/docobject.h"
#include "objects/drawing.h"
#include "objects/group.h"
#include "objects/registry.h"
#include "sections/section.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using sb_test::Near;
using sb_test::Pixels;

std::string Slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ULONG BigEndian(const std::string &b, size_t at) {
    return ULONG(UBYTE(b[at])) << 24 | ULONG(UBYTE(b[at + 1])) << 16 | ULONG(UBYTE(b[at + 2])) << 8 | UBYTE(b[at + 3]);
}

// The bodies of every chunk `id` of an IFF file, in file order, through every FORM, LIST and CAT.
void ChunksOf(const std::string &b, size_t from, size_t to, const char *id, std::vector<std::string> &out) {
    while (from + 8 <= to) {
        const std::string kind = b.substr(from, 4);
        const size_t size = BigEndian(b, from + 4);
        const size_t body = from + 8, end = body + size;
        if (end > to) return;
        if (kind == "FORM" || kind == "LIST" || kind == "CAT ") ChunksOf(b, body + 4, end, id, out);
        else if (kind == id) out.push_back(b.substr(body, size));
        from = end + (size & 1);
    }
}
std::vector<std::string> Chunks(const std::string &file, const char *id) {
    std::vector<std::string> out;
    ChunksOf(file, 0, file.size(), id, out);
    return out;
}

class ObjectDocument : public sb_test::ProgramFixture {
protected:
    void Begin() {
        ASSERT_TRUE(WaitForWindows(1));
        wc_ = Windows()[0];
        ad_ = static_cast<struct CTAppData *>(wc_->wc_Data);
        rt_test::Settle();
    }
    APTR BodyView() const { return sb_test::BodyView(ad_); }
    // an object of the body layer made with these tags, at the window's resolution
    struct DocObject *Add(const char *cls, std::vector<struct TagItem> tags) {
        return sb_test::AddBodyObject(ad_, cls, std::move(tags));
    }
    // the body view's first member of this class
    struct DocObject *Find(int slot) const {
        APTR view = BodyView();
        auto *members = view ? reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members)) : nullptr;
        for (struct MinNode *n = members ? members->mlh_Head : nullptr; n && n->mln_Succ; n = n->mln_Succ)
            if (SHELL_OBJECT_CLASS(n) == gob_Classes[slot]) return reinterpret_cast<struct DocObject *>(n);
        return nullptr;
    }
    // two document colours that are neither paper nor ink
    std::vector<LONG> Colours() const { return sb_test::DocColours(ad_, 2); }
    std::string Host(const char *name) const { return HomeDir() + "/" + name; }

    struct WinContext *wc_ = nullptr;
    struct CTAppData *ad_ = nullptr;
};

constexpr LONG kBoxW = 1800, kBoxH = 480;                   // 1/720 inch
constexpr const char *kWords = "Boxes and drawings stay where the page puts them ";

TEST_F(ObjectDocument, OpensWithTheTextAroundItsBoxAndSavesTheSameDrawing) {
    // ---- made and saved by the program ----
    Start({"-W"});
    ASSERT_NO_FATAL_FAILURE(Begin());
    std::string typed;
    for (int i = 0; i < 8; ++i) typed += kWords;
    ASSERT_TRUE(rt_test::TypeText(typed.c_str()));
    rt_test::Settle();
    struct te *te = ad_->ad_CurTE;
    ASSERT_NE(te, nullptr);
    const std::vector<LONG> colours = Colours();
    ASSERT_EQ(colours.size(), 2u) << "two colours that are neither paper nor ink";
    const LONG colLeft = te->te_ColLeft[0];
    const LONG firstY = reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_Head)->tlYOff;
    // the box from a quarter inch into the left margin over the first lines; the drawing well below the text
    const struct Rect32 boxRect = {colLeft - 360, firstY, kBoxW, kBoxH};
    struct DocObject *box = Add(BOX_CLASS, {{DOBA_Rect, IPTR(&boxRect)}, {DOBA_Filled, 1},
                                            {DOBA_FillColour, IPTR(colours[0])}, {DOBA_LineColour, IPTR(colours[0])},
                                            {DOBA_LineWeight, 0}, {DOBA_WrapMode, DOBWRAP_LEFT}});
    ASSERT_NE(box, nullptr);
    struct RenderContext *rc = ad_->ad_Render;
    struct PathBuffer figure = {};
    ASSERT_TRUE(path_InitBuffer(rc, &figure));
    path_MoveTo(rc, &figure, 0, 0);
    path_LineTo(rc, &figure, 1440, 0);
    path_LineTo(rc, &figure, 720, 1080);
    path_LineTo(rc, &figure, 0, 0);
    struct DocObject *drawing = Add(DRAW_CLASS, {{DOBA_Left, IPTR(colLeft + 1440)}, {DOBA_Top, IPTR(firstY + 2880)},
                                                 {DRAWA_Path, IPTR(&figure)}, {DRAWA_Closed, 1}, {DOBA_Filled, 1},
                                                 {DOBA_FillColour, IPTR(colours[1])},
                                                 {DOBA_LineColour, IPTR(colours[1])}, {DOBA_LineWeight, 10}});
    path_FreeBuffer(rc, &figure);
    ASSERT_NE(drawing, nullptr);
    const auto *points = reinterpret_cast<const UBYTE *>(dob_Get(drawing, DRAWA_Points));
    const std::string made(reinterpret_cast<const char *>(points), size_t(dob_Get(drawing, DRAWA_PointsSize)));
    ASSERT_FALSE(made.empty());
    sb_test::SendWindowCommand(wc_, CMD_SAVENAMED, IPTR("Home:objects.sb"));
    rt_test::Settle();
    ASSERT_EQ(ad_->ad_DocStatus, DOCSTATUS_LOADED) << "saved";
    EXPECT_EQ(End(), 0);
    const std::string written = Slurp(Host("objects.sb"));
    ASSERT_EQ(written.substr(0, 4), "FORM");
    ASSERT_EQ(Chunks(written, "DRAW"), std::vector<std::string>{made}) << "the drawing's points as they were made";

    // ---- opened with Project / Open in a fresh start ----
    Start({"-W"});
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer file \"Open Document\"\n"
                                                                 "  file \"Home:objects.sb\"\nend\n")));
    sb_test::SendWindowCommand(wc_, CMD_OPEN);
    rt_test::Settle();
    EXPECT_EQ(rt_ReqScriptPending(), 0u) << "the file was chosen";
    ASSERT_EQ(std::string(ad_->DocName), "objects.sb");
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_LOADED);
    te = ad_->ad_CurTE;
    ASSERT_NE(te, nullptr);
    EXPECT_EQ(sb_test::BodyText(ad_), typed);
    box = Find(GOB_BOX);
    drawing = Find(GOB_DRAW);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(box->do_Rect.x, boxRect.x);
    EXPECT_EQ(box->do_Rect.y, boxRect.y);

    // laid out around the box: the lines beside it start at its right edge, the ones below it at the column's
    const LONG boxRight = boxRect.x + kBoxW - colLeft;
    int beside = 0, below = 0;
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        const auto *l = reinterpret_cast<const struct TextLine *>(n);
        SCOPED_TRACE(l->tlYOff);
        if (l->tlYOff < boxRect.y + kBoxH) {
            EXPECT_EQ(LONG(l->tlXOff), boxRight) << "beside the box";
            ++beside;
        } else if (l->tlYOff > boxRect.y + kBoxH + 180) {
            EXPECT_EQ(LONG(l->tlXOff), 0) << "below it";
            ++below;
        }
    }
    EXPECT_GE(beside, 2);
    EXPECT_GE(below, 1);

    // on the window: the box's fill everywhere inside it (no text ink there), text ink just right of it, the
    // drawing's fill inside the triangle
    const Pixels seen = sb_test::ReadRect(wc_->wc_Window->RPort, te->teRect);
    auto winX = [&](LONG x) { return te->teRect[0] + x - *te->teLftValPtr; };
    auto winY = [&](LONG y) { return te->teRect[1] + y - *te->teTopValPtr; };
    const ULONG boxRGB = rc_ColourRGB(ad_->ad_Render, colours[0]);
    const struct Rect32 d = box->do_DevRect;
    ASSERT_GE(winX(d.x + 1), te->teRect[0]);
    ASSERT_LE(winY(d.y + d.h - 2), te->teRect[3]);
    int foreign = 0;
    std::string first;
    for (LONG y = d.y + 1; y < d.y + d.h - 1; ++y)
        for (LONG x = std::max<LONG>(d.x + 1, *te->teLftValPtr); x < d.x + d.w - 1; ++x)
            if (!Near(seen.at(winX(x), winY(y)), boxRGB) && foreign++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(seen.at(winX(x), winY(y)));
    EXPECT_EQ(foreign, 0) << "inside the box, first at " << first;
    int ink = 0;
    for (LONG y = d.y; y < d.y + d.h; ++y)
        for (LONG x = d.x + d.w + 1; x < d.x + d.w + 60; ++x) {
            const ULONG c = seen.at(winX(x), winY(y));
            ink += ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60;
        }
    EXPECT_GT(ink, 20) << "text right beside the box";
    const struct Rect32 t = drawing->do_DevRect;
    EXPECT_TRUE(Near(seen.at(winX(t.x + t.w / 2), winY(t.y + t.h / 3)), rc_ColourRGB(ad_->ad_Render, colours[1])))
        << "the drawing's fill";

    // ---- saved once more: the same drawing ----
    sb_test::SendWindowCommand(wc_, CMD_SAVENAMED, IPTR("Home:again.sb"));
    rt_test::Settle();
    EXPECT_EQ(std::string(ad_->DocName), "again.sb");
    EXPECT_EQ(End(), 0);
    EXPECT_EQ(Chunks(Slurp(Host("again.sb")), "DRAW"), std::vector<std::string>{made});
}

} // namespace
