// The paragraph format conversions as tables: every alignment and spacing value and ones out of range, the
// bits a format never touches, the flag that leaves indents alone, reading back, and the caret paragraph.
#include "styles/formats.h"

#include "app/window.h"
#include "prefs/records.h"
#include "text/edit.h"
#include "text/te.h"
#include "text/textmodel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

struct TextPara Para(LONG left, LONG right, LONG first, WORD hot, UWORD flags) {
    struct TextPara p;
    std::memset(&p, 0, sizeof p);
    p.tpLeft = left;
    p.tpRight = right;
    p.tpFirst = first;
    p.tpHotZone = hot;
    p.tpFlags = flags;
    return p;
}

TEST(ParaFormat, AlignmentSpacingAndHyphenationBits) {
    struct Case {
        WORD align, spacing, hyphen;
        UWORD flags;
    } cases[] = {
        {0, 0, 0, TPF_LEFT | TPF_SINGLE},
        {1, 1, 1, TPF_RIGHT | TPF_ONEHALF | TPF_HYPHEN},
        {2, 2, 0, TPF_CENTER | TPF_DOUBLE},
        {3, 3, -1, TPF_JUSTIFY | TPF_VARIABLE | TPF_HYPHEN},   // any non-zero switches it on
        {4, 0, 0, TPF_SINGLE},                                // out of range: no bit of its kind
        {-1, 7, 0, 0},
        {2, -1, 2, TPF_CENTER | TPF_HYPHEN},
    };
    // what a format leaves: keep-together, new-paragraph, edit and restyle marks; all else of align and spacing goes
    const UWORD kept = TPF_KEEP10 | TPF_PAGEBREAK | TPF_KEEP400 | TPF_KEEP800 | TPF_KEEP1000 | TPF_EDITED | TPF_DEFERRED;
    for (const Case &c : cases) {
        for (UWORD before : {UWORD(0), UWORD(0xFFFF)}) {
            SCOPED_TRACE(testing::Message() << c.align << "/" << c.spacing << "/" << c.hyphen << " over " << before);
            struct TextPara p = Para(11, 22, 33, 44, before);
            const struct ParPrefs f = {100, 200, -300, c.spacing, c.align, c.hyphen, 90, 0};
            pf_SetParaFormat(&p, nullptr, &f, 0);
            EXPECT_EQ(p.tpFlags, UWORD((before & kept) | c.flags));
            // flag 0: indents and hot zone stay
            EXPECT_EQ(p.tpLeft, 11);
            EXPECT_EQ(p.tpRight, 22);
            EXPECT_EQ(p.tpFirst, 33);
            EXPECT_EQ(p.tpHotZone, 44);
            pf_SetParaFormat(&p, nullptr, &f, 1);
            EXPECT_EQ(p.tpLeft, 100);
            EXPECT_EQ(p.tpRight, 200);
            EXPECT_EQ(p.tpFirst, -300);   // sign-extended
            EXPECT_EQ(p.tpHotZone, 90);
        }
    }
    // the window set-up's default flags come from the same table
    const struct ParPrefs def = {0, 0, 0, 0, 0, 1, 180, 0};
    EXPECT_EQ(pf_FormatFlags(0, &def), TPF_LEFT | TPF_SINGLE | TPF_HYPHEN);
}

TEST(ParaFormat, ReadingBack) {
    struct Case {
        UWORD flags;
        WORD align, spacing, hyphen;
    } cases[] = {
        {TPF_LEFT | TPF_SINGLE, 0, 0, 0},
        {TPF_RIGHT | TPF_ONEHALF | TPF_HYPHEN, 1, 1, 1},
        {TPF_CENTER | TPF_DOUBLE | TPF_PAGEBREAK, 2, 2, 0},
        {TPF_JUSTIFY | TPF_VARIABLE | TPF_HYPHEN | TPF_DEFERRED, 3, 3, 1},
        {0, 9, 9, 0},                                           // no bit: the fields stay as they were
        {TPF_LEFT | TPF_RIGHT | TPF_SINGLE | TPF_DOUBLE, 9, 9, 0},   // two bits are no value either
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        const struct TextPara p = Para(0x12345, -720, 70000, -5, c.flags);
        struct ParPrefs f = {1, 1, 1, 9, 9, 7, 1, 7};
        pf_GetParaFormat(&p, &f);
        EXPECT_EQ(f.pp_Align, c.align);
        EXPECT_EQ(f.pp_Spacing, c.spacing);
        EXPECT_EQ(f.pp_Hyphenate, c.hyphen);
        EXPECT_EQ(f.pp_Left, WORD(0x2345));   // the low 16 bits
        EXPECT_EQ(f.pp_Right, -720);
        EXPECT_EQ(f.pp_First, WORD(70000 & 0xFFFF));
        EXPECT_EQ(f.pp_HotZone, -5);
        EXPECT_EQ(f.pp_Reserved, 0);
    }
}

// Reading a paragraph and writing it back with its indents leaves it as it was, when the indents fit 16 bits
// and one alignment and one spacing bit are set.
TEST(ParaFormat, ReadThenWriteIsTheSameParagraph) {
    for (UWORD a : {TPF_LEFT, TPF_RIGHT, TPF_CENTER, TPF_JUSTIFY})
        for (UWORD s : {TPF_SINGLE, TPF_ONEHALF, TPF_DOUBLE, TPF_VARIABLE})
            for (UWORD other : {UWORD(0), UWORD(TPF_HYPHEN | TPF_PAGEBREAK), UWORD(TPF_KEEP10 | TPF_DEFERRED)}) {
                struct TextPara p = Para(-32768, 32767, 1440, 180, UWORD(a | s | other));
                const struct TextPara before = p;
                struct ParPrefs f = {};
                pf_GetParaFormat(&p, &f);
                pf_SetParaFormat(&p, nullptr, &f, 1);
                EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0) << a << " " << s << " " << other;
            }
}

// The caret's paragraph, and as the last one the selection's end paragraph (also at its offset 0), or the same
// paragraph without a selection; without a text nothing.
TEST(ParaFormat, TheCurrentParagraph) {
    auto ad = std::make_unique<CTAppData>();
    std::memset(ad.get(), 0, sizeof(CTAppData));
    auto te = std::make_unique<struct te>();
    std::memset(te.get(), 0, sizeof(struct te));
    struct TextPara a = Para(0, 0, 0, 0, 0), b = a;
    struct TextPara *last = &a;
    EXPECT_EQ(pf_CurrentPara(ad.get(), &last), nullptr);
    EXPECT_EQ(last, nullptr);
    ad->ad_CurTE = te.get();
    te->te_CaretFrom.Para = &a;
    te->te_CaretTo.Para = &b;
    te->te_CaretTo.DataOff = 0;
    te->te_CaretMode = TCM_INSERT;
    EXPECT_EQ(pf_CurrentPara(ad.get(), &last), &a);
    EXPECT_EQ(last, &a);
    te->te_CaretMode = TCM_SELECT;
    EXPECT_EQ(pf_CurrentPara(ad.get(), &last), &a);
    EXPECT_EQ(last, &b);
    EXPECT_EQ(pf_CurrentPara(ad.get(), nullptr), &a);
    // no paragraph named: the caret's
    const struct ParPrefs f = {360, 0, 0, 2, 1, 0, 0, 0};
    pf_SetParaFormat(nullptr, ad.get(), &f, 1);
    EXPECT_EQ(a.tpLeft, 360);
    EXPECT_EQ(a.tpFlags, TPF_RIGHT | TPF_DOUBLE);
    EXPECT_EQ(b.tpFlags, 0);
}

} // namespace
