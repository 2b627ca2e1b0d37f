// A TIFF decoded from memory into a bare picture record of the render fixture's context, and its pixels read
// back as plane values (bit p of a value = plane p), its mask bits and its colours.
#pragma once

#include "render_fixture.h"
#include "tiff_writer.h"

#include "graphics/picture.h"
#include "graphics/tiff.h"

#include "plat/library.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <vector>

extern "C" struct QvShellBase *QvShellBase;

namespace tiff_test {

class TiffFixture : public render_test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
    }
    void TearDown() override {
        Drop();
        EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&rc_.rc_Pool), IPTR(0)) << "the reader leaves nothing in the pool";
        FreeMemPool(&rc_.rc_Pool);
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        RenderFixture::TearDown();
    }

    // The picture's results given back to the pool.
    void Drop() {
        obm_Release(pic_.pi_Bitmap);
        if (pic_.pi_Palette) rc_Free(&rc_, pic_.pi_Palette, pic_.pi_PaletteCount * sizeof(struct PicColour));
        if (pic_.pi_Header) rc_Free(&rc_, pic_.pi_Header, pic_.pi_HeaderSize);
        pic_ = {};
    }

    // tiff_Open of the bytes through the memory reader; on 0 the picture gets its information.
    LONG Decode(const Bytes &bytes) {
        Drop();
        pic_.pi_Render = &rc_;
        data_ = bytes;
        struct TiffReader *r = tiff_NewReader(&rc_);
        if (!r) return 99;
        r->tr_Flags |= TIFFR_MEMORY;
        r->tr_Memory = data_.data();
        r->tr_MemLength = LONG(data_.size());
        const LONG result = tiff_Open(&pic_, r);
        if (result == 0) tiff_SetPictureInfo(r, &pic_);
        tiff_FreeReader(r);
        return result;
    }

    // Plane values of a row.
    std::vector<UWORD> Row(LONG y) const {
        const LONG w = pic_.pi_PixelWidth;
        std::vector<UWORD> pens(size_t((w & ~15) + 16));
        bs_GetRowPens(pic_.pi_Bitmap, y, w, pens.data());
        pens.resize(size_t(w));
        return pens;
    }
    std::vector<UWORD> All() const {
        std::vector<UWORD> out;
        for (LONG y = 0; y < pic_.pi_PixelHeight; ++y) {
            const std::vector<UWORD> r = Row(y);
            out.insert(out.end(), r.begin(), r.end());
        }
        return out;
    }
    bool MaskBit(LONG x, LONG y) const {
        const struct BitMap &m = pic_.pi_Bitmap->obm_Mask;
        return (m.Planes[0][ULONG(y) * m.BytesPerRow + ULONG(x >> 3)] >> (7 - (x & 7))) & 1;
    }

    struct PictureInstance pic_ {};
    Bytes data_;
};

} // namespace tiff_test
