// Imported pictures: a file placed at its natural size, its colours drawn at computed window pixels on a
// true-colour and an 8-plane screen, transparent pixels over what lies beneath, the chunks it stores (the file's
// bytes, or a FORM ILBM) read back into the same pixels, a purged bitmap decoded again, a picture whose format is
// not read yet left out, the pens in their spread order, and the undo state.
#include "objrun_fixture.h"

#include "graphics/picture.h"
#include "objects/create.h"
#include "objects/image.h"
#include "objects/objdraw.h"
#include "pixstore/pixstore.h"
#include "print/psimage.h"
#include "print/psjob.h"

#include "pixstore/stubs/purge.h"
#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/stubs/pixstore.h"
#include "testkit/input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dob_test {
namespace {

using doc_test::Bytes;
using doc_test::Chunk;
using doc_test::Chunks;

// a P6 file of the pixels (0x00RRGGBB), row by row
Bytes Pnm(LONG w, LONG h, const std::vector<ULONG> &px) {
    const std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    Bytes b(head.begin(), head.end());
    for (ULONG c : px) b.insert(b.end(), {UBYTE(c >> 16), UBYTE(c >> 8), UBYTE(c)});
    return b;
}

// a FORM ILBM of one plane row per plane (width up to 16), uncompressed, with the palette and masking given
Bytes Ilbm(UWORD w, UWORD h, UBYTE planes, UBYTE masking, UWORD transparent, const std::vector<ULONG> &palette,
           const std::vector<UBYTE> &indices, UWORD pageW, UWORD pageH, ULONG camg = 0) {
    Bytes bmhd;
    doc_test::put16(bmhd, w);
    doc_test::put16(bmhd, h);
    doc_test::put32(bmhd, 0);
    bmhd.insert(bmhd.end(), {planes, masking, 0, 0});
    doc_test::put16(bmhd, transparent);
    bmhd.insert(bmhd.end(), {10, 11});
    doc_test::put16(bmhd, pageW);
    doc_test::put16(bmhd, pageH);
    Bytes cmap;
    for (ULONG c : palette) cmap.insert(cmap.end(), {UBYTE(c >> 16), UBYTE(c >> 8), UBYTE(c)});
    const ULONG bpr = ((w + 15) / 16) * 2;
    Bytes body;
    for (UWORD y = 0; y < h; ++y)
        for (UBYTE p = 0; p < planes; ++p) {
            Bytes row(bpr, 0);
            for (UWORD x = 0; x < w; ++x)
                if ((indices[size_t(y) * w + x] >> p) & 1) row[x >> 3] |= UBYTE(0x80 >> (x & 7));
            body.insert(body.end(), row.begin(), row.end());
        }
    Chunks chunks = {{"BMHD", bmhd}, {"CMAP", cmap}};
    if (camg) {
        Bytes c;
        doc_test::put32(c, camg);
        chunks.push_back({"CAMG", c});
    }
    chunks.push_back({"BODY", body});
    return doc_test::Form(chunks, "ILBM");
}

const ULONG kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

class Images : public ObjRun {
protected:
    void SetUp() override {
        ObjRun::SetUp();
        PixStoreBase = OpenLibrary(PIXSTORE_NAME, 0);
        ASSERT_NE(PixStoreBase, nullptr);
        ad_->ad_Pens.pt_Flags |= 1;                   // the window's pens may be obtained
        ad_->ad_Prefs.dp_DispPrefs.dsp_Shading = 2;   // colours shown as they are
    }
    void TearDown() override {
        for (APTR o : made_) Dispose(o);
        made_.clear();
        if (Holder()) doh_Init(Holder());   // the pictures read go before their bitmaps' store
        rc_FreePens(RC());
        wc_.wc_DrawInfo = nullptr;
        if (app_) DeleteShellApp(app_);
        wc_.wc_Window = nullptr;
        if (window_) CloseWindow(window_);
        if (screen_) CloseScreen(screen_);
        if (pub_) UnlockPubScreen(nullptr, pub_);
        if (PixStoreBase) CloseLibrary(PixStoreBase);
        PixStoreBase = nullptr;
        ObjRun::TearDown();
    }
    void WriteFile(const char *path, const Bytes &b) {
        BPTR f = Open(reinterpret_cast<CONST_STRPTR>(path), MODE_NEWFILE);
        ASSERT_NE(f, 0);
        ASSERT_EQ(Write(f, b.data(), LONG(b.size())), LONG(b.size()));
        Close(f);
    }
    // A borderless window at (20, 10) on the true-colour default screen (depth 0) or a custom screen.
    void OpenView(UWORD depth) {
        struct Screen *on;
        if (depth) {
            const struct TagItem st[] = {{SA_Width, 320}, {SA_Height, 200}, {SA_Depth, depth}, {TAG_DONE, 0}};
            screen_ = OpenScreenTagList(nullptr, st);
            ASSERT_NE(screen_, nullptr);
            on = screen_;
        } else {
            pub_ = LockPubScreen(nullptr);
            ASSERT_NE(pub_, nullptr);
            on = pub_;
        }
        const struct TagItem wt[] = {{WA_Left, 20},          {WA_Top, 10},          {WA_Width, 200},
                                     {WA_Height, 100},       {WA_Borderless, TRUE}, {WA_CustomScreen, IPTR(on)},
                                     {TAG_DONE, 0}};
        window_ = OpenWindowTagList(nullptr, wt);
        ASSERT_NE(window_, nullptr);
        wc_.wc_Window = window_;
        wc_.wc_DrawInfo = CreateScreenPens(on);
        ASSERT_NE(wc_.wc_DrawInfo, nullptr);
        app_ = CreateShellApp("ScriboraImages", "ScriboraImages_Process", nullptr, nullptr);
        ASSERT_NE(app_, nullptr);
        app_->sa_PenInfo = wc_.wc_DrawInfo;
    }
    ULONG At(LONG x, LONG y) const {
        return rt_test::ScreenPixel(window_->WScreen, window_->LeftEdge + x, window_->TopEdge + y) & 0xFFFFFF;
    }
    struct DocObject *Image(const char *path, struct Rect32 box = {0, 0, 0, 0}) {
        auto *o = static_cast<struct DocObject *>(gob_app_NewImage(ad_.get(), reinterpret_cast<CONST_STRPTR>(path)));
        if (!o) return nullptr;
        made_.push_back(o);
        if (box.w) Set(o, {{DOBA_Rect, IPTR(&box)}});
        return o;
    }
    // the object's box drawn with its top left at (x, y) of the window
    void Draw(APTR o, LONG x, LONG y, struct RastPort *rp = nullptr) {
        struct Rect32 area = {};
        const struct TagItem get[] = {{DOBA_Rect, IPTR(&area)}, {TAG_DONE, 0}};
        struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(get)};
        Send(o, &og);
        rc_DocToDevice(RC(), &area);
        struct dobDraw d = {DOBM_DRAW, rp ? rp : window_->RPort, area, {x, y}, nullptr};
        Send(o, &d);
    }
    // The picture's chunks as the object writes them (clipboard mode: always with its data).
    Bytes Written(APTR o) {
        MemIFF m;
        struct IFFHandle *iff = m.open(IFFF_WRITE);
        EXPECT_NE(iff, nullptr);
        if (!iff) return {};
        EXPECT_EQ(PushChunk(iff, ID_QVRT, ID_FORM, IFFSIZE_UNKNOWN), 0);
        ULONG counter = 0;
        struct dobWrite w = {DOBM_WRITE, iff, DOBWRITE_CLIP, &counter};
        EXPECT_EQ(Send(o, &w), 0u);
        EXPECT_EQ(PopChunk(iff), 0);
        MemIFF::close(iff);
        return m.bytes;
    }
    // A fresh image read from the first picture chunk (DTRW or an ILBM BODY) of a form.
    struct DocObject *ReadBack(const Bytes &form) {
        MemIFF m;
        m.bytes = form;
        struct IFFHandle *iff = m.open(IFFF_READ);
        if (!iff) return nullptr;
        const LONG props[] = {ID_ILBM, ID_BMHD, ID_ILBM, ID_CMAP, ID_ILBM, ID_CAMG};
        const LONG stops[] = {ID_QVRT, ID_DTRW, ID_ILBM, ID_BODY};
        struct DocObject *o = nullptr;
        if (PropChunks(iff, props, 3) == 0 && StopChunks(iff, stops, 2) == 0 && ParseIFF(iff, IFFPARSE_SCAN) == 0) {
            const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {TAG_DONE, 0}};
            o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, IMAGE_CLASS, tags));
            if (o) {
                made_.push_back(o);
                struct dobRead r = {DOBM_READ, iff};
                if (Send(o, &r) != 0) o = nullptr;
            }
        }
        MemIFF::close(iff);
        return o;
    }
    // the picture's source values, row by row (with the mask bit of opaque pixels)
    std::vector<UWORD> Values(APTR o) {
        struct PictureInstance *pic = image_Picture(o);
        std::vector<UWORD> out;
        const IPTR got = pic ? pic_Ensure(pic) : 0;
        if (got <= 1) return out;
        auto *src = reinterpret_cast<struct OffscreenBitmap *>(got);
        std::vector<UWORD> row(size_t((pic->pi_PixelWidth & ~15) + 16));
        for (LONG y = 0; y < pic->pi_PixelHeight; ++y) {
            pic_SourceRow(pic, src, y, row.data());
            out.insert(out.end(), row.begin(), row.begin() + pic->pi_PixelWidth);
        }
        pic_Unlock(pic);
        return out;
    }
    static std::map<std::string, Bytes> Chunked(const Bytes &form) {
        std::map<std::string, Bytes> out;
        // FORM size QVRT, then chunks; a nested FORM's chunks by their own ids
        std::function<void(size_t, size_t)> walk = [&](size_t at, size_t end) {
            while (at + 8 <= end) {
                const std::string id(form.begin() + long(at), form.begin() + long(at) + 4);
                const size_t n = size_t(form[at + 4]) << 24 | size_t(form[at + 5]) << 16 | size_t(form[at + 6]) << 8 |
                                 form[at + 7];
                if (id == "FORM") walk(at + 12, at + 8 + n);
                else out[id] = Bytes(form.begin() + long(at) + 8, form.begin() + long(at + 8 + n));
                at += 8 + n + (n & 1);
            }
        };
        walk(12, form.size());
        return out;
    }

    struct Window *window_ = nullptr;
    struct Screen *screen_ = nullptr, *pub_ = nullptr;
    struct ShellApp *app_ = nullptr;
};

TEST_F(Images, AFileIsPlacedAtItsNaturalSize) {
    WriteFile("RAM:p.ppm", Pnm(3, 2, std::vector<ULONG>(6, kRed)));
    // 320 x 200, low resolution, not interlaced, page 320 x 200, aspect 10:11 (the ILBM rule)
    WriteFile("RAM:lores.iff", Ilbm(320, 200, 1, 0, 0, {0, kWhite}, std::vector<UBYTE>(320 * 200, 0), 320, 200));
    WriteFile("RAM:hires.iff",
              Ilbm(640, 400, 1, 0, 0, {0, kWhite}, std::vector<UBYTE>(640 * 400, 0), 640, 400, 0x8004));
    WriteFile("RAM:bad", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    const struct {
        const char *path;
        LONG w, h;
    } cases[] = {{"RAM:p.ppm", 108, 72}, {"RAM:lores.iff", 23040, 15840}, {"RAM:hires.iff", 23040, 17018}};
    for (const auto &c : cases) {
        struct DocObject *o = Image(c.path);
        ASSERT_NE(o, nullptr) << c.path;
        EXPECT_EQ(LONG(dob_Get(o, IMGA_PictureWidth)), c.w) << c.path;
        EXPECT_EQ(LONG(dob_Get(o, IMGA_PictureHeight)), c.h) << c.path;
        struct Rect32 crop {};
        const struct TagItem get[] = {{IMGA_CropRect, IPTR(&crop)}, {TAG_DONE, 0}};
        struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(get)};
        Send(o, &og);
        EXPECT_EQ(crop.w, c.w);
        EXPECT_EQ(crop.h, c.h);
        EXPECT_EQ(dob_Get(o, DOBA_Type), IPTR(OT_IMAGE));
        EXPECT_EQ(dob_Get(o, DOBA_SettingsKind), IPTR(SK_GRAPHICS));
        EXPECT_EQ(dob_Get(o, IMGA_Linked), 0u) << "a new picture travels in the document";
    }
    EXPECT_EQ(Image("RAM:bad"), nullptr);
    EXPECT_EQ(Image("RAM:missing"), nullptr);
}

// A 2 x 2 picture scaled into 8 x 8 device pixels: 4 x 4 blocks of its own colours on either screen.
TEST_F(Images, ItsColoursAtComputedWindowPixels) {
    WriteFile("RAM:q.ppm", Pnm(2, 2, {kRed, kGreen, kBlue, kWhite}));
    for (UWORD depth : {0, 8}) {
        SCOPED_TRACE(depth ? "8-plane screen" : "true-colour screen");
        OpenView(depth);
        struct DocObject *o = Image("RAM:q.ppm", {0, 0, 80, 80});   // 72 dpi: 8 x 8 pixels
        ASSERT_NE(o, nullptr);
        SetRast(window_->RPort, 0);
        Draw(o, 10, 20);
        const ULONG want[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
        for (LONG y = 0; y < 8; ++y)
            for (LONG x = 0; x < 8; ++x) ASSERT_EQ(At(10 + x, 20 + y), want[y / 4][x / 4]) << x << "," << y;
        EXPECT_NE(At(18, 20), kGreen) << "nothing right of the box";
        // display 1: a cross box in the text pen instead of the picture
        Set(o, {{IMGA_Display, 1}});
        SetRast(window_->RPort, 0);
        Draw(o, 10, 20);
        EXPECT_NE(At(11, 21), kRed);
        EXPECT_EQ(At(10, 20), At(17, 27)) << "a corner and the diagonal's end";
        Dispose(o);
        Forget(o);
        rc_FreePens(RC());
        wc_.wc_DrawInfo = nullptr;
        DeleteShellApp(app_);
        app_ = nullptr;
        CloseWindow(window_);
        window_ = nullptr;
        wc_.wc_Window = nullptr;
        if (screen_) CloseScreen(screen_);
        screen_ = nullptr;
        if (pub_) UnlockPubScreen(nullptr, pub_);
        pub_ = nullptr;
    }
}

// Printing: the band's rows come from their own source rows at the box's size as 12-bit colours; a band that
// starts half-way down the box shows the picture's lower half, not its top again.
TEST_F(Images, PrinterBandsTakeTheirOwnRowsAtTheBoxesSize) {
    WriteFile("RAM:b.ppm", Pnm(2, 2, {kRed, kGreen, kBlue, kWhite}));
    struct DocObject *o = Image("RAM:b.ppm", {0, 0, 80, 80});
    ASSERT_NE(o, nullptr);
    gob_app_SetPrinting(ad_.get(), TRUE);
    struct OffscreenBitmap *band = obm_Obtain(RC(), 12, 16, 4, OBM_ANYMEM);
    ASSERT_NE(band, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = obm_BitMapOf(band);
    const UWORD want[2][2] = {{0xF00, 0x0F0}, {0x00F, 0xFFF}};
    for (LONG top : {0, 4}) {
        SetRast(&rp, 0);
        struct dobDraw d = {DOBM_DRAW, &rp, {0, top, 16, 4}, {0, 0}, nullptr};
        Send(o, &d);
        std::vector<UWORD> row(32);
        for (LONG y = 0; y < 4; ++y) {
            bs_GetRowPens(band, y, 16, row.data());
            for (LONG x = 0; x < 8; ++x) ASSERT_EQ(row[size_t(x)], want[(top + y) / 4][x / 4]) << x << "," << top + y;
            EXPECT_EQ(row[8], 0) << "nothing right of the box";
        }
    }
    obm_Release(band);
    gob_app_SetPrinting(ad_.get(), FALSE);
}

TEST_F(Images, TransparentPixelsShowWhatLiesBeneathWhenNotFilled) {
    // index 0 is the transparent colour (masking 2)
    WriteFile("RAM:t.iff", Ilbm(2, 1, 1, 2, 0, {kRed, kBlue}, {0, 1}, 2, 1));
    OpenView(0);
    struct DocObject *o = Image("RAM:t.iff", {0, 0, 20, 10});
    ASSERT_NE(o, nullptr);
    for (ULONG filled : {1u, 0u}) {
        Set(o, {{DOBA_Filled, filled}});
        SetRast(window_->RPort, 0);
        SetAPen(window_->RPort, 1);
        RectFill(window_->RPort, 0, 0, 40, 10);
        const ULONG beneath = At(5, 5);
        Draw(o, 5, 5);
        EXPECT_EQ(At(5, 5), filled ? kRed : beneath) << filled;
        EXPECT_EQ(At(6, 5), kBlue) << filled;
    }
}

TEST_F(Images, StoredChunksReadBackIntoTheSamePixels) {
    const Bytes file = Pnm(3, 2, {kRed, kGreen, kBlue, kWhite, 0x123456, 0});
    WriteFile("RAM:r.ppm", file);
    struct DocObject *o = Image("RAM:r.ppm");
    ASSERT_NE(o, nullptr);
    const std::vector<UWORD> values = Values(o);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[4], 0x135) << "deep pictures keep the top nibble of each component";
    // the file's own bytes, kept with the picture
    const Bytes raw = Written(o);
    auto chunks = Chunked(raw);
    ASSERT_TRUE(chunks.count("DTRW"));
    EXPECT_EQ(chunks["DTRW"], file);
    struct DocObject *back = ReadBack(raw);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Values(back), values);
    // without the kept bytes: a FORM ILBM of 12 planes, no palette, read by our reader
    struct PictureInstance *pic = image_Picture(back);
    ASSERT_NE(pic, nullptr);
    ASSERT_TRUE(pic_Ensure(pic) > 1);
    FreeVec(pic->pi_Bitmap->obm_RawData);
    pic->pi_Bitmap->obm_RawData = nullptr;
    pic->pi_Bitmap->obm_RawSize = 0;
    pic_Unlock(pic);
    const Bytes ilbm = Written(back);
    chunks = Chunked(ilbm);
    ASSERT_TRUE(chunks.count("BMHD"));
    EXPECT_EQ(chunks["BMHD"][8], 12) << "true colour stored as 12 planes";
    EXPECT_FALSE(chunks.count("CMAP"));
    EXPECT_FALSE(chunks.count("DTRW"));
    struct DocObject *again = ReadBack(ilbm);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Values(again), values);
    EXPECT_EQ(Written(again), ilbm) << "written again byte for byte";
}

TEST_F(Images, APaletteIlbmRoundTripsWithItsMask) {
    std::vector<ULONG> palette;
    for (int i = 0; i < 16; ++i) palette.push_back(ULONG(i) * 0x110000);
    const std::vector<UBYTE> idx = {0, 1, 2, 3, 4, 5, 15, 14, 13, 12, 11, 10};
    WriteFile("RAM:m.iff", Ilbm(6, 2, 4, 0, 0, palette, idx, 6, 2));
    struct DocObject *o = Image("RAM:m.iff");
    ASSERT_NE(o, nullptr);
    struct PictureInstance *pic = image_Picture(o);
    ASSERT_TRUE(pic_Ensure(pic) > 1);
    EXPECT_EQ(pic->pi_PaletteCount, 16u);
    EXPECT_EQ(pic->pi_Depth, 4);
    FreeVec(pic->pi_Bitmap->obm_RawData);
    pic->pi_Bitmap->obm_RawData = nullptr;
    pic->pi_Bitmap->obm_RawSize = 0;
    pic_Unlock(pic);
    const Bytes ilbm = Written(o);
    auto chunks = Chunked(ilbm);
    ASSERT_TRUE(chunks.count("CMAP"));
    EXPECT_EQ(chunks["CMAP"].size(), 48u);
    struct DocObject *back = ReadBack(ilbm);
    ASSERT_NE(back, nullptr);
    const std::vector<UWORD> values = Values(back);
    ASSERT_EQ(values.size(), idx.size());
    for (size_t i = 0; i < idx.size(); ++i) EXPECT_EQ(values[i], idx[i]) << i;
    EXPECT_EQ(pic_ColourOf(image_Picture(back), 15), 0xFF0000u);
}

// Chunks from a stranger: sizes that claim more than there is, bodies too short, headers outside the limits.
TEST_F(Images, HostileChunksAreRefusedBeforeAnythingIsMade) {
    Bytes good = Ilbm(4, 2, 1, 0, 0, {0, kWhite}, std::vector<UBYTE>(8, 1), 4, 2);
    struct Case {
        const char *what;
        Bytes form;
    } cases[] = {
        {"BODY short of its rows", Ilbm(4, 2, 1, 0, 0, {0, kWhite}, std::vector<UBYTE>(8, 1), 4, 2)},
        {"16385 pixels wide", good},
        {"9 planes", good},
        {"DTRW of no picture", doc_test::Form({{"DTRW", Bytes(40, 'x')}})},
    };
    cases[0].form.resize(cases[0].form.size() - 2);   // the last row's bytes gone (the sizes say otherwise)
    const size_t bmhd = 12 + 8;                      // the BMHD's data in a FORM ILBM
    cases[1].form[bmhd] = 0x40, cases[1].form[bmhd + 1] = 0x01;
    cases[2].form[bmhd + 8] = 9;
    for (const Case &c : cases) EXPECT_EQ(ReadBack(c.form), nullptr) << c.what;
    EXPECT_NE(ReadBack(good), nullptr);
}

TEST_F(Images, APurgedBitmapDecodesAgainFromItsKeptBytes) {
    WriteFile("RAM:g.ppm", Pnm(2, 1, {kRed, kBlue}));
    struct DocObject *o = Image("RAM:g.ppm");
    ASSERT_NE(o, nullptr);
    const std::vector<UWORD> values = Values(o);
    DeleteFile(reinterpret_cast<CONST_STRPTR>("RAM:g.ppm"));   // nothing else to come back from
    struct PictureInstance *pic = image_Picture(o);
    ASSERT_TRUE(PurgeBitmapObject(pic->pi_Bitmap->obm_Object));
    EXPECT_EQ(Values(o), values);
    EXPECT_EQ(o->do_Flags & DOBF_NOPICTURE, 0);
    EXPECT_TRUE(Chunked(Written(o)).count("DTRW")) << "the bytes are kept again";
}

TEST_F(Images, AnEpsRecordStaysLeftOutATiffRecordIsReadAndABarePictureIsMade) {
    RC()->rc_Flags |= RC_CLIPTRANSFER;
    const Bytes ilbm = Ilbm(2, 1, 1, 0, 0, {0, kWhite}, {1, 0}, 2, 1);
    Chunk bare = {"FORM", Bytes(ilbm.begin() + 8, ilbm.end())};
    struct GinfRecord rec = Record(OT_IMAGE, 7, {0, 0, 100, 100});
    // a 2 x 1 TIFF of one bit a pixel: II, one directory of the width, height, compression and its strip
    const Bytes tiff = {'I', 'I', 42, 0, 10, 0, 0, 0, 0x40, 0xC0, 4, 0, 0, 1, 3, 0, 1, 0, 0, 0, 2, 0, 0, 0,
                        1, 1, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3, 1, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                        0x11, 1, 4, 0, 1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0};
    const LONG r = Read({Ginf(Record(OT_IMAGE, 5, {0, 0, 100, 100})), {"TIFF", tiff}, Ginf(rec),
                         {"EPSF", Bytes(16, 0)}, bare});
    RC()->rc_Flags &= ~ULONG(RC_CLIPTRANSFER);
    EXPECT_TRUE(r == 0 || r == IFFERR_EOC || r == IFFERR_EOF) << r;
    EXPECT_EQ(leftOut_.dl_Kinds, ULONG(DOCOBJ_PICTURES));
    EXPECT_EQ(leftOut_.dl_Count[1], 2u) << "the EPS record; the bare picture without its BMHD";
    std::vector<struct DocObject *> images;
    for (struct MinNode *n = Holder()->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
        if (dob_Get(n, DOBA_Type) == OT_IMAGE) images.push_back(reinterpret_cast<struct DocObject *>(n));
    ASSERT_EQ(images.size(), 1u) << "the TIFF record is read through the class";
    EXPECT_EQ(Values(images[0]), (std::vector<UWORD>{0, 1})) << "one bit a pixel: 0x40";
    // with the properties declared (as the document and the clipboard do) the bare picture is read
    RC()->rc_Flags |= RC_CLIPTRANSFER;
    MemIFF m;
    m.bytes = ilbm;
    struct IFFHandle *iff = m.open(IFFF_READ);
    ASSERT_NE(iff, nullptr);
    const LONG props[] = {ID_ILBM, ID_BMHD, ID_ILBM, ID_CMAP, ID_ILBM, ID_CAMG};
    const LONG stops[] = {ID_QVRT, MAKE_ID('G', 'I', 'N', 'F'), ID_ILBM, ID_BODY};
    ASSERT_EQ(PropChunks(iff, props, 3), 0);
    ASSERT_EQ(StopChunks(iff, stops, 2), 0);
    ASSERT_EQ(ParseIFF(iff, IFFPARSE_SCAN), 0);
    gob_app_ReadDocGOBs(iff, ad_.get(), &leftOut_);
    MemIFF::close(iff);
    RC()->rc_Flags &= ~ULONG(RC_CLIPTRANSFER);
    struct DocObject *bareImage = nullptr;
    for (struct MinNode *n = Holder()->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
        if (dob_Get(n, DOBA_Type) == OT_IMAGE) bareImage = reinterpret_cast<struct DocObject *>(n);
    ASSERT_NE(bareImage, nullptr) << "a plain FORM ILBM clip is a picture";
    EXPECT_EQ(Values(bareImage), (std::vector<UWORD>{1, 0}));
    EXPECT_NE(bareImage->do_Flags & DOBF_SELECTED, 0);
}

// The document written with the picture in it, the picture's file deleted, the document read back: the picture
// is not decoded while reading, and comes back from the saved document on its first use; after a second save
// that renumbers the records it is found by its new id.
TEST_F(Images, ADocumentsPictureComesBackFromTheDocumentByItsId) {
    WriteFile("RAM:d.ppm", Pnm(2, 2, {kRed, kGreen, kBlue, kWhite}));
    auto writeDoc = [&](std::initializer_list<APTR> objects) {
        for (APTR o : objects) {
            struct dobList add = {DOBM_ADDTAIL, &Holder()->doh_top_object_list};
            Send(o, &add);
            Forget(o);
        }
        MemIFF m;
        struct IFFHandle *iff = m.open(IFFF_WRITE);
        ASSERT_NE(iff, nullptr);
        ASSERT_EQ(PushChunk(iff, ID_QVRT, ID_FORM, IFFSIZE_UNKNOWN), 0);
        ASSERT_EQ(gob_app_WriteAllObjects(iff, ad_.get()), 0);
        ASSERT_EQ(PopChunk(iff), 0);
        MemIFF::close(iff);
        WriteFile("RAM:doc", m.bytes);
        gob_app_PicturesSaved(ad_.get(), reinterpret_cast<CONST_STRPTR>("RAM:doc"));
    };
    struct DocObject *o = Image("RAM:d.ppm", {0, 0, 80, 80});
    ASSERT_NE(o, nullptr);
    const std::vector<UWORD> values = Values(o);
    writeDoc({o});
    doh_Init(Holder());
    DeleteFile(reinterpret_cast<CONST_STRPTR>("RAM:d.ppm"));
    std::strcpy(ad_->DocPath, "RAM:doc");
    MemIFF file;
    {
        BPTR f = Open(reinterpret_cast<CONST_STRPTR>("RAM:doc"), MODE_OLDFILE);
        ASSERT_NE(f, 0);
        Bytes b(4096);
        b.resize(size_t(::Read(f, b.data(), LONG(b.size()))));
        Close(f);
        file.bytes = b;
    }
    EXPECT_EQ(Read({}, nullptr, &file.bytes), IFFERR_EOC);
    auto find = [&]() -> struct DocObject * {
        for (struct MinNode *v = Holder()->doh_top_object_list.mlh_Head; v->mln_Succ; v = v->mln_Succ) {
            if (dob_Get(v, DOBA_Type) == OT_IMAGE) return reinterpret_cast<struct DocObject *>(v);
            if (auto *m = reinterpret_cast<struct MinList *>(dob_Get(v, GRPA_Members)))
                for (struct MinNode *n = m->mlh_Head; n->mln_Succ; n = n->mln_Succ)
                    if (dob_Get(n, DOBA_Type) == OT_IMAGE) return reinterpret_cast<struct DocObject *>(n);
        }
        return nullptr;
    };
    struct DocObject *read = find();
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read->do_Flags & DOBF_NOTLOADED, 0) << "not decoded while the document is read";
    EXPECT_EQ(image_Picture(read)->pi_Header, nullptr);
    EXPECT_EQ(Values(read), values) << "from the saved document";
    EXPECT_EQ(image_Picture(read)->pi_ReloadId, 1u) << "the id its record has in the file";

    // a second save with another record first: the picture's record is stored under another id
    WriteFile("RAM:e.ppm", Pnm(1, 1, {kBlue}));
    struct DocObject *first = Image("RAM:e.ppm", {0, 0, 10, 10});
    ASSERT_NE(first, nullptr);
    dob_ListRemove(read);
    writeDoc({first, read});
    struct PictureInstance *pic = image_Picture(read);
    const ULONG readId = pic->pi_ReloadId;
    EXPECT_EQ(readId, 3u) << "stored after the view and the new picture";
    pic_FreeRenderings(pic, 0x20);   // forgotten: only the document has it now
    read->do_Flags = UWORD(read->do_Flags | DOBF_NOTLOADED);
    EXPECT_EQ(Values(read), values) << "found by the id the last save gave it";
}

// A save that can have a picture's data from nowhere writes its record alone and names it for the message after
// the save; a picture it can have is not named.
TEST_F(Images, ASaveNamesThePicturesItCouldNotStore) {
    WriteFile("RAM:kept.ppm", Pnm(1, 1, {kRed}));
    WriteFile("RAM:gone.ppm", Pnm(1, 1, {kBlue}));
    struct DocObject *kept = Image("RAM:kept.ppm", {0, 0, 36, 36});
    struct DocObject *gone = Image("RAM:gone.ppm", {0, 0, 36, 36});
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(gone, nullptr);
    struct PictureInstance *pic = image_Picture(gone);
    pic_FreeRenderings(pic, 0x20);   // nothing kept in memory ...
    DeleteFile(reinterpret_cast<CONST_STRPTR>("RAM:gone.ppm"));   // ... nor on disk
    for (APTR o : {kept, gone}) {
        struct dobList add = {DOBM_ADDTAIL, &Holder()->doh_top_object_list};
        Send(o, &add);
        Forget(o);
    }
    MemIFF m;
    struct IFFHandle *iff = m.open(IFFF_WRITE);
    ASSERT_NE(iff, nullptr);
    ASSERT_EQ(PushChunk(iff, ID_QVRT, ID_FORM, IFFSIZE_UNKNOWN), 0);
    ASSERT_EQ(gob_app_WriteAllObjects(iff, ad_.get()), 0) << "the save goes on";
    ASSERT_EQ(PopChunk(iff), 0);
    MemIFF::close(iff);
    EXPECT_EQ(RC()->rc_PicturesNotStored, 1u);
    EXPECT_STREQ(RC()->rc_PictureNames, "RAM:gone.ppm");
    const std::string text(m.bytes.begin(), m.bytes.end());
    size_t chunks = 0;
    for (size_t at = text.find("DTRW"); at != std::string::npos; at = text.find("DTRW", at + 4)) ++chunks;
    EXPECT_EQ(chunks, 1u) << "the kept picture's chunk only";
}

// A TIFF or EPS picture keeps no bytes of its own in memory: a save copies its file, and when the file is gone,
// its own chunk from the document being replaced (found by its record's id there); without either, nothing.
TEST_F(Images, AFileChunkComesFromTheFileElseFromTheReplacedDocument) {
    const Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 2, 3};
    struct GinfRecord other = Record(OT_IMAGE, 4, {0, 0, 10, 10}), ours = Record(OT_IMAGE, 9, {0, 0, 10, 10});
    WriteFile("RAM:old.doc", doc_test::Form({Ginf(other), {"TIFF", Bytes(5, 7)}, Ginf(ours), {"TIFF", tiff}}));
    WriteFile("RAM:t.tif", Bytes(20, 'f'));
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {IMGA_FileName, IPTR("RAM:t.tif")},
                                   {TAG_DONE, 0}};
    auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, IMAGE_CLASS, tags));
    ASSERT_NE(o, nullptr);
    made_.push_back(o);
    struct PictureInstance *pic = image_Picture(o);
    pic_SetTiffOps(pic);
    pic->pi_ReloadId = 9;
    std::strcpy(RC()->rc_DocPath, "RAM:old.doc");
    auto chunkOf = [&]() {
        MemIFF m;
        struct IFFHandle *iff = m.open(IFFF_WRITE);
        EXPECT_EQ(PushChunk(iff, ID_QVRT, ID_FORM, IFFSIZE_UNKNOWN), 0);
        EXPECT_EQ(pic_WriteFileChunk(pic, iff, MAKE_ID('T', 'I', 'F', 'F')), 0);
        EXPECT_EQ(PopChunk(iff), 0);
        MemIFF::close(iff);
        auto c = Chunked(m.bytes);
        return c.count("TIFF") ? c["TIFF"] : Bytes{};
    };
    EXPECT_EQ(chunkOf(), Bytes(20, 'f')) << "the file, copied";
    DeleteFile(reinterpret_cast<CONST_STRPTR>("RAM:t.tif"));
    EXPECT_EQ(chunkOf(), tiff) << "its own chunk of the replaced document";
    EXPECT_EQ(o->do_Flags & DOBF_NOPICTURE, 0);
    pic->pi_ReloadId = 5;
    EXPECT_EQ(chunkOf(), Bytes{}) << "a record of no picture there: the chunk is missing";
    EXPECT_NE(o->do_Flags & DOBF_NOPICTURE, 0) << "and the save names it";
}

TEST_F(Images, PensInTheSpreadOrderAndReleasedInReverse) {
    OpenView(8);
    std::vector<ULONG> palette;
    for (int i = 0; i < 32; ++i) palette.push_back(ULONG(i * 7) * 0x010101);   // greys: each its own level
    std::vector<UBYTE> idx(32);
    for (int i = 0; i < 32; ++i) idx[size_t(i)] = UBYTE(i);
    WriteFile("RAM:p32.iff", Ilbm(16, 2, 5, 0, 0, palette, idx, 16, 2));
    struct DocObject *o = Image("RAM:p32.iff");
    ASSERT_NE(o, nullptr);
    struct PictureInstance *pic = image_Picture(o);
    struct ShellMsg obtain = {DOBM_OBTAINPENS}, release = {DOBM_RELEASEPENS};
    EXPECT_EQ(Send(o, &obtain), 1u) << "pens changed";
    EXPECT_NE(o->do_Flags & DOBF_PICPENS, 0);
    for (ULONG i = 0; i < 32; ++i) EXPECT_GE(LONG(pic->pi_Palette[i].pc_Pen), 0) << i;
    EXPECT_EQ(Send(o, &obtain), 0u) << "held: nothing again";
    Send(o, &release);
    EXPECT_EQ(o->do_Flags & DOBF_PICPENS, 0);
    EXPECT_EQ(Send(o, &obtain), 0u) << "the same pens again: no rebuild";
    Send(o, &release);
}

TEST_F(Images, UndoStatesHoldTheBoxAndTheCrop) {
    WriteFile("RAM:u.ppm", Pnm(4, 4, std::vector<ULONG>(16, kRed)));
    struct DocObject *o = Image("RAM:u.ppm", {100, 100, 144, 144});
    ASSERT_NE(o, nullptr);
    auto *d = static_cast<struct ImageData *>(SHELL_INST_DATA(gob_Classes[GOB_IMAGE], o));
    const struct ImageData before = *d;
    const struct Rect32 crop = {36, 36, 72, 72};
    Set(o, {{IMGA_CropRect, IPTR(&crop)}, {DOBA_Left, 500}, {DOBA_LineWeight, 20}});
    EXPECT_EQ(d->id_CropWidth, 72);
    EXPECT_EQ(d->id_X, 500);
    struct PictureInstance *pic = image_Picture(o);
    EXPECT_EQ(pic->pi_Source.x, 1);
    EXPECT_EQ(pic->pi_Source.w, 2);
    EXPECT_NE(std::memcmp(&before, d, 56), 0);
}

// Alt with a handle crops instead of resizing: the box's new edge takes the picture's part with it, kept
// within the whole picture; the move handle and a plain drag stay the root's.
TEST_F(Images, AltDragsCropWithinThePicture) {
    WriteFile("RAM:c.ppm", Pnm(4, 2, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}));
    struct DocObject *o = Image("RAM:c.ppm", {0, 0, 144, 72});   // its natural size: 36 units a pixel
    ASSERT_NE(o, nullptr);
    struct DragState *drag = Drag();
    struct IntuiMessage ev {};
    auto dragRight = [&](UWORD qualifier, LONG dx) {
        drag->ds_Object = o;
        drag->ds_Handle = HDL_RIGHT;
        ev.Qualifier = qualifier;
        struct dobDragStart start = {DOBM_DRAGSTART, drag, &ev};
        EXPECT_EQ(Send(o, &start), 0u);
        drag->ds_Transform.newX = drag->ds_Transform.oldX + dx;
        drag->ds_Transform.newY = drag->ds_Transform.oldY;
        struct dobDrag move = {DOBM_DRAGMOVE, drag}, end = {DOBM_DRAGEND, drag};
        Send(o, &move);
        Send(o, &end);
        drag->ds_Object = nullptr;
    };
    auto crop = [&] {
        struct Rect32 c {};
        const struct TagItem get[] = {{IMGA_CropRect, IPTR(&c)}, {TAG_DONE, 0}};
        struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(get)};
        Send(o, &og);
        return c;
    };
    dragRight(0x10, -72);   // left Alt: the right half cropped away
    EXPECT_EQ(o->do_Rect.w, 72);
    struct Rect32 c = crop();
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.w, 72);
    EXPECT_EQ(c.h, 72);
    EXPECT_EQ(image_Picture(o)->pi_Source.w, 2);
    EXPECT_EQ(Values(o)[0], Values(o)[1]) << "the picture is whole: only the part shown changed";
    dragRight(0x20, 500);   // right Alt, far past the picture: back to its whole width, no further
    EXPECT_EQ(o->do_Rect.w, 144);
    c = crop();
    EXPECT_EQ(c.w, 144);
    dragRight(0, -72);      // no Alt: a plain resize keeps the crop
    EXPECT_EQ(o->do_Rect.w, 72);
    EXPECT_EQ(crop().w, 144);
}

// netpbm's converters, a reader and writer nobody here wrote: our reader reads their ILBMs (palette, HAM, 24
// planes, packed or not) into the file's colours, and theirs reads what we write into the same colours.
TEST_F(Images, NetpbmReadsOursAndWeReadTheirs) {
    if (std::system("command -v ppmtoilbm >/dev/null && command -v ilbmtoppm >/dev/null") != 0)
        GTEST_SKIP() << "netpbm is not installed (scripts/bootstrap installs it)";
    auto slurp = [](const std::string &path) {
        std::FILE *f = std::fopen(path.c_str(), "rb");
        Bytes b;
        if (!f) return b;
        int c;
        while ((c = std::fgetc(f)) != EOF) b.push_back(UBYTE(c));
        std::fclose(f);
        return b;
    };
    // 6 x 3 pixels whose components are multiples of 17: exact in 4 bits as in 8
    std::vector<ULONG> px;
    for (int i = 0; i < 18; ++i) px.push_back(ULONG((i * 5) % 16) * 0x110000 + ULONG((i * 3) % 16) * 0x1100 + ULONG(i % 16) * 0x11);
    const std::string ppm = SysDir() + "/in.ppm", iff = SysDir() + "/theirs.iff";
    {
        const Bytes b = Pnm(6, 3, px);
        std::FILE *f = std::fopen(ppm.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    // a PPM's pixels as 0x00RRGGBB at 8 bits (netpbm writes 4-bit components with their own maxval)
    auto pixelsOf = [&](const std::string &path) {
        const Bytes out = slurp(path);
        std::vector<ULONG> px8;
        unsigned w = 0, h = 0, maxval = 0;
        if (out.size() < 18 * 3 ||
            std::sscanf(reinterpret_cast<const char *>(out.data()), "P6 %u %u %u", &w, &h, &maxval) != 3 || !maxval)
            return px8;
        const Bytes p(out.end() - 18 * 3, out.end());
        auto scale = [&](UBYTE v) { return ULONG(v) * 255 / maxval; };
        for (size_t i = 0; i < 18; ++i) px8.push_back(scale(p[3 * i]) << 16 | scale(p[3 * i + 1]) << 8 | scale(p[3 * i + 2]));
        return px8;
    };
    for (const char *options : {"", "-compress", "-nocompress", "-24force", "-hamforce"}) {
        SCOPED_TRACE(options);
        const std::string cmd = std::string("ppmtoilbm ") + options + " " + ppm + " >" + iff + " 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // their own reading of their file is the reference (hold-and-modify cannot keep every colour)
        const std::string ref = SysDir() + "/ref.ppm";
        ASSERT_EQ(std::system(("ilbmtoppm " + iff + " >" + ref + " 2>/dev/null").c_str()), 0);
        const std::vector<ULONG> want = pixelsOf(ref);
        ASSERT_EQ(want.size(), 18u);
        if (options[0] != '-' || options[1] != 'h') EXPECT_EQ(want, px) << "netpbm keeps these colours";
        struct DocObject *o = ReadBack(slurp(iff));
        ASSERT_NE(o, nullptr);
        struct PictureInstance *pic = image_Picture(o);
        ASSERT_EQ(pic->pi_PixelWidth, 6);
        const std::vector<UWORD> values = Values(o);
        ASSERT_EQ(values.size(), 18u);
        RC()->rc_Flags |= RC_PRINTING;   // rows as 12-bit colours
        for (int y = 0; y < 3; ++y) {
            std::vector<UWORD> row(values.begin() + 6 * y, values.begin() + 6 * y + 6);
            pic_RowToPens(pic, pic->pi_Bitmap, row.data(), 6, 0, nullptr);
            for (int x = 0; x < 6; ++x) {
                const ULONG c = want[size_t(6 * y + x)];
                EXPECT_EQ(row[size_t(x)], UWORD(((c >> 12) & 0xF00) | ((c >> 8) & 0xF0) | ((c >> 4) & 0xF)))
                    << x << "," << y;
            }
        }
        RC()->rc_Flags &= ~ULONG(RC_PRINTING);
        // ours back to them: the FORM ILBM we write (the file's bytes dropped), read by ilbmtoppm
        ASSERT_TRUE(pic_Ensure(pic) > 1);
        if (pic->pi_Bitmap->obm_RawData) FreeVec(pic->pi_Bitmap->obm_RawData);
        pic->pi_Bitmap->obm_RawData = nullptr;
        pic->pi_Bitmap->obm_RawSize = 0;
        pic_Unlock(pic);
        const Bytes written = Written(o);
        const std::string text(written.begin(), written.end());
        const size_t at = text.find("ILBM", 12);   // the nested FORM ILBM after the record
        ASSERT_NE(at, std::string::npos);
        const Bytes form(written.begin() + long(at) - 8, written.end());
        const std::string ours = SysDir() + "/ours.iff", back = SysDir() + "/back.ppm";
        std::FILE *f = std::fopen(ours.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(form.data(), 1, form.size(), f);
        std::fclose(f);
        ASSERT_EQ(std::system(("ilbmtoppm " + ours + " >" + back + " 2>/dev/null").c_str()), 0);
        EXPECT_EQ(pixelsOf(back), want) << "theirs reads ours";
    }
}

TEST_F(Images, PostScriptImageDataOfTheCroppedPicture) {
    WriteFile("RAM:ps.ppm", Pnm(2, 2, {kRed, kGreen, kBlue, kWhite}));
    struct DocObject *o = Image("RAM:ps.ppm", {720, 1440, 720, 360});
    ASSERT_NE(o, nullptr);
    Set(o, {{IMGA_FileName, IPTR("RAM:ps\x01.ppm")}});   // a stranger's name: no control bytes written
    RC()->rc_Flags |= RC_PRINTING;
    struct PSJob *job = ps_OpenJob(ad_.get(), 0);
    ASSERT_NE(job, nullptr);
    job->pj_Flags |= PSJF_COLOUR;
    struct dobPrintPS msg = {DOBM_PRINTPS, job, {0, 0, 6120, 7920}};
    EXPECT_EQ(Send(o, &msg), 0u);
    ps_Write(job, nullptr, 0);
    ULONG n = 0;
    const auto *t = reinterpret_cast<const char *>(ps_MemoryText(job, &n));
    const std::string text(t, n);
    EXPECT_NE(text.find("% Image: RAM:ps?.ppm\n"), std::string::npos) << text;
    EXPECT_NE(text.find("/picstr 6 string def\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2 2 4\t\t\t\t% image dimensions ( in pixels )\n"), std::string::npos);
    EXPECT_NE(text.find("colorimage\nF000F0\n00FFFF\n%%EndData\n"), std::string::npos) << text;
    ps_Close(ad_.get());
    RC()->rc_Flags &= ~ULONG(RC_PRINTING);
}

} // namespace
} // namespace dob_test
