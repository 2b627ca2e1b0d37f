// The editing tests' fixture: a laid-out text edit made current, the caret placed by paragraph and offset, and a
// dump of the paragraphs' contents (text, format, runs, tab stops) that compares byte for byte.
#pragma once

#include "text_fixture.h"
#include "text/attrs.h"
#include "text/edit.h"
#include "text/undo.h"

#include <sstream>

namespace txt_test {

// The shell's stream calls (170 Append, 171 Extend, 172 AddTo) and AllocPoolArray succeed `left` more times
// between them, then fail.
struct NthFailure {
    // Negative means no limit: Take lets calls through and does not count them. At 0 each further
    // call is refused, and the count stays at 0.
    static inline LONG left = -1;
    // Static, because a replaced library function is called without an object. So only one
    // NthFailure may live at a time: a second would record the first one's hooks as its originals
    // and forward to itself.
    static inline APTR orig[3] = {};
    static inline APTR origAlloc = nullptr;
    static bool Take() {
        if (left == 0) return false;
        if (left > 0) --left;
        return true;
    }
    using StreamFn = BOOL (*)(struct DataStream *, CONST_APTR, ULONG, struct QvShellBase *);
    template <int I> static BOOL Stream(struct DataStream *s, CONST_APTR d, ULONG n, struct QvShellBase *b) {
        return Take() ? reinterpret_cast<StreamFn>(orig[I])(s, d, n, b) : FALSE;
    }
    static APTR Alloc(struct MemPool *pool, IPTR size, IPTR count, struct QvShellBase *base) {
        return Take() ? reinterpret_cast<APTR (*)(struct MemPool *, IPTR, IPTR, struct QvShellBase *)>(origAlloc)(
                            pool, size, count, base)
                      : nullptr;
    }
    // With `after` 2, two calls in any mix of the four functions succeed and the third fails, as
    // do those after it. SetFunction returns the former entry, kept for forwarding and for the
    // destructor.
    explicit NthFailure(LONG after) {
        left = after;
        orig[0] = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(170), RT_LIBFUNC(Stream<0>));
        orig[1] = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(171), RT_LIBFUNC(Stream<1>));
        orig[2] = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(172), RT_LIBFUNC(Stream<2>));
        origAlloc = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(166), RT_LIBFUNC(Alloc));
    }
    ~NthFailure() {
        for (int i = 0; i < 3; ++i) SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(170 + i), orig[i]);
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(166), origAlloc);
        left = -1;
    }
};

class EditFixture : public TextFixture {
protected:
    // Gives an empty text edit. The tests add their paragraphs next, then call Layout, then Caret
    // or Select, which look up laid-out lines.
    struct te *Prepare() {
        te_ = MakeTE();
        MakeCurrent(te_);
        return te_;
    }
    void Layout() { ASSERT_TRUE(tei_Relayout(te_)); }

    // `para` is not range-checked and must index an existing paragraph. The line is cleared and
    // looked up from paragraph and offset, so no pointer from an earlier layout survives.
    void Place(struct TextCaret *c, int para, LONG off) {
        c->Para = Paras(te_)[size_t(para)];
        c->DataOff = off;
        c->Attr = tmv_AttrIndexAt(c->Para, off);
        c->Line = nullptr;
        struct TextLine *h = nullptr;
        te_FindCaretLine(te_, c, &h, 0);
    }
    void Caret(int para, LONG off) {
        Place(&te_->te_CaretFrom, para, off);
        te_->te_CaretTo = te_->te_CaretFrom;
        te_->te_CaretMode = TCM_INSERT;
    }
    // The ends are stored as given, without sorting. Select(0, 1, 0, 3) over "abcd" covers "bc".
    void Select(int p1, LONG o1, int p2, LONG o2) {
        Place(&te_->te_CaretFrom, p1, o1);
        Place(&te_->te_CaretTo, p2, o2);
        te_->te_CaretMode = TCM_SELECT;
    }
    // Compares pointers only, without following the caret's; -1 when its paragraph is not in the
    // list.
    int CaretPara() {
        auto v = Paras(te_);
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == te_->te_CaretFrom.Para) return int(i);
        return -1;
    }

    // The length comes from the paragraph, so no terminating zero is needed and tabs or zero bytes
    // are kept.
    static std::string Text(struct TextPara *p) {
        return std::string(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p)));
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> v;
        for (auto *p : Paras(te_)) v.push_back(Text(p));
        return v;
    }
    // runs as "len:mode" with the size when it is not 20, e.g. "3:0 1:1 2:0/24"
    static std::string Runs(struct TextPara *p) {
        std::ostringstream o;
        for (LONG i = 0; i < TA_COUNT(p); ++i) {
            const struct TextAttr *a = &TA_ARRAY(p)[i];
            if (i) o << ' ';
            o << a->Len << ':' << int(a->Mode);
            if (a->FSize != 20) o << '/' << a->FSize;
            if (a->Style) o << 's' << int(a->Style);
            if (a->Color) o << 'c' << int(a->Color);
        }
        return o.str();
    }
    std::string Dump() {
        std::ostringstream o;
        for (auto *p : Paras(te_)) {
            o << "[" << Text(p) << "] f" << p->tpFlags << " st" << int(p->tpStyleId) << " m" << p->tpLeft << ','
              << p->tpRight << ',' << p->tpFirst << ',' << p->tpHotZone << " runs";
            const UBYTE *r = reinterpret_cast<const UBYTE *>(p->tpAttrs.Data);
            // Raw bytes of the whole run array: two equal neighbouring runs differ here from one
            // merged run. Lines and caret are not in the dump, so tests check those separately.
            for (ULONG i = 0; i < p->tpAttrs.DataLength; ++i) o << ' ' << int(r[i]);
            o << " tabs";
            const UBYTE *t = reinterpret_cast<const UBYTE *>(p->tpTabs.Data);
            for (ULONG i = 0; i < p->tpTabs.DataLength; ++i) o << ' ' << int(t[i]);
            o << '\n';
        }
        return o.str();
    }

    // Set by Prepare, or directly by a test that brings a text edit from elsewhere; the helpers
    // above need it set.
    struct te *te_ = nullptr;
};

} // namespace txt_test
