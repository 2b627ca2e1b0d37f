// A differential test of editing: a sequence of edits chosen by bytes (typing, Tab, Return, Backspace,
// Delete, caret moves and selections, attribute changes over selections, paste of strings with line ends),
// each one undo step, on a multi-page two-column text. After every step the integrity check answers 0 and the
// lines the incremental re-flow left equal the lines of a copy of the paragraphs laid out whole from scratch;
// the step's undo gives the paragraphs of before the step back byte for byte and its redo those of after it.
// The window has one undo level, so each step is undone and redone at once: the chain of undos reaches the
// start. Used by the plain test (seeded bytes) and the fuzz target (the fuzzer's bytes).
#pragma once

#include "sections/section.h"
#include "text/attrs.h"
#include "text/edit.h"
#include "text/tcmove.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/typing.h"
#include "text/undo.h"

#include "plat/stubs/qvshell.h"

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace edit_seq {

// the steps one input runs at most: the plain test, the fuzz target and the saved fixtures agree on it
constexpr int kSteps = 300;

// The document the steps start from: its paragraphs (words + growth * index words each) and its pages.
struct Shape {
    int paras, words, growth;
    LONG pageHeight;
};
// several pages of a few hundred characters: the plain test's
constexpr Shape kLongDoc = {6, 20, 9, 2880};
// a short text on small pages, still across columns and pages, and few steps: an input costs little, so the
// fuzz target runs thousands a second; the saved fixtures replay under both shapes
constexpr Shape kShortDoc = {3, 6, 4, 2160};
constexpr int kShortSteps = 24, kShortLayoutEvery = 4;

struct Bytes {
    const uint8_t *data;
    size_t size, at = 0;
    bool done() const { return at >= size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

// a byte source from a seed, for the plain test
inline std::vector<uint8_t> SeededBytes(uint64_t seed, size_t n) {
    std::vector<uint8_t> v(n);
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (auto &b : v) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        b = uint8_t(x >> 24);
    }
    return v;
}

inline std::vector<struct TextPara *> Paras(struct te *te) {
    std::vector<struct TextPara *> v;
    v.reserve(32);
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ)
        v.push_back(reinterpret_cast<struct TextPara *>(n));
    return v;
}

// the dumps are made for every step (the fuzz target's several thousand a second): formatted by the C library
// line by line into the string, never character by character
inline void Hex(std::string &o, const struct DataStream &d) {
    static const char digits[] = "0123456789abcdef";
    const auto *p = static_cast<const uint8_t *>(d.Data);
    const size_t at = o.size();
    o.resize(at + 3 * size_t(d.DataLength));
    char *out = o.data() + at;
    for (ULONG i = 0; i < d.DataLength; ++i) {
        out[3 * i] = ' ';
        out[3 * i + 1] = digits[p[i] >> 4];
        out[3 * i + 2] = digits[p[i] & 15];
    }
}

// the paragraphs byte for byte: format, characters, runs, tab stops (bytes in hex)
inline std::string ParaDump(struct te *te) {
    std::string o;
    o.reserve(4096);
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        char head[96];
        const int k = std::snprintf(head, sizeof head, "%ld,%ld,%ld,%d,%u,%u [", long(p->tpLeft), long(p->tpRight),
                                    long(p->tpFirst), int(p->tpHotZone), unsigned(p->tpFlags), unsigned(p->tpStyleId));
        o.append(head, size_t(k));
        o.append(reinterpret_cast<const char *>(p->tpData.Data), p->tpData.DataLength);
        o.append("] runs", 6);
        Hex(o, p->tpAttrs);
        o.append(" tabs", 5);
        Hex(o, p->tpTabs);
        o += '\n';
    }
    return o;
}

// The same paragraphs as raw bytes, for the comparisons of every step: each paragraph's format fields, then its
// three streams, each with its length. Readable() turns one into ParaDump's form for a failure's message.
// (into a string the caller keeps, so that a step allocates nothing new for it)
inline void Snapshot(struct te *te, std::string &o) {
    o.clear();
    auto stream = [&](const struct DataStream &d) {
        const ULONG n = d.DataLength;
        o.append(reinterpret_cast<const char *>(&n), sizeof n);
        if (n) o.append(reinterpret_cast<const char *>(d.Data), n);
    };
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        const LONG format[] = {p->tpLeft, p->tpRight, p->tpFirst, p->tpHotZone, p->tpFlags, p->tpStyleId};
        o.append(reinterpret_cast<const char *>(format), sizeof format);
        stream(p->tpData);
        stream(p->tpAttrs);
        stream(p->tpTabs);
    }
}
inline std::string Readable(const std::string &snap) {
    std::string o;
    size_t at = 0;
    auto take = [&](void *to, size_t n) {
        if (at + n > snap.size()) return false;
        std::memcpy(to, snap.data() + at, n);
        at += n;
        return true;
    };
    LONG format[6];
    while (take(format, sizeof format)) {
        char head[96];
        const int k = std::snprintf(head, sizeof head, "%ld,%ld,%ld,%ld,%ld,%ld [", long(format[0]), long(format[1]),
                                    long(format[2]), long(format[3]), long(format[4]), long(format[5]));
        o.append(head, size_t(k));
        for (const char *label : {"] runs", " tabs", "\n"}) {
            ULONG n = 0;
            if (!take(&n, sizeof n) || at + n > snap.size()) return o + "(cut)\n";
            struct DataStream d{};
            d.Data = reinterpret_cast<UBYTE *>(const_cast<char *>(snap.data() + at));
            d.DataLength = n;
            if (o.back() == '[') o.append(snap.data() + at, n);
            else Hex(o, d);
            at += n;
            o += label;
        }
    }
    return o;
}

// every laid-out value of every line, paragraphs by their place (into o, whose room is kept)
inline void LineDump(struct te *te, std::string &o) {
    o.clear();
    // lines come in paragraph order: the index is looked for from the last line's paragraph on
    struct MinNode *at = te->te_Paras.mlh_Head;
    long atIndex = 0;
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(n);
        long pi = -1;
        for (struct MinNode *m = at; m->mln_Succ; m = m->mln_Succ, ++atIndex)
            if (reinterpret_cast<struct TextPara *>(m) == l->tlPara) {
                pi = atIndex;
                at = m;
                break;
            }
        if (pi < 0) {   // not after the last one: from the start
            atIndex = 0;
            for (struct MinNode *m = te->te_Paras.mlh_Head; m->mln_Succ; m = m->mln_Succ, ++atIndex)
                if (reinterpret_cast<struct TextPara *>(m) == l->tlPara) {
                    pi = atIndex;
                    at = m;
                    break;
                }
            if (pi < 0) {
                at = te->te_Paras.mlh_Head;
                atIndex = 0;
            }
        }
        const std::pair<const char *, long> fields[] = {
            {"p", pi}, {" off", l->tlDataOff}, {" n", l->tlBytes}, {" y", l->tlYOff}, {" h", l->tlLineHt},
            {" b", l->tlBaseLine}, {" c", l->tlColumn}, {" x", l->tlXOff}, {",", l->tlXOff2}, {" m", l->tlMps},
            {" s", l->tlSpaces}, {",", l->tlSpMps}, {",", l->tlSpChrs}, {" hy", l->tlHyMps}, {",", l->tlHyChrs},
            {",", long(l->tlHyKind)}, {",", long(l->tlHyChar)}, {" f", long(l->tlFrame)}};
        char line[400];
        char *out = line;
        for (const auto &f : fields) {
            for (const char *c = f.first; *c;) *out++ = *c++;
            out = std::to_chars(out, line + sizeof line, f.second).ptr;
        }
        *out++ = '\n';
        o.append(line, size_t(out - line));
    }
}
inline std::string LineDump(struct te *te) {
    std::string o;
    LineDump(te, o);
    return o;
}

// The document: a window context whose data holds a font table and a font cache (the caller's), a section
// whose body is the te, and the window's undo context.
class Doc {
public:
    // 2 columns on pages of 4 inches: a few hundred characters fill several pages
    static struct TECreateInfo Info(const Shape &shape = kLongDoc) {
        struct TECreateInfo ci;
        std::memset(&ci, 0, sizeof(ci));
        ci.ci_PageHeight = shape.pageHeight;
        ci.ci_View[2] = 600;
        ci.ci_View[3] = 400;
        ci.ci_Columns = 2;
        ci.ci_Gutter = 360;
        ci.ci_PageWidth = 6120;
        ci.ci_TopMargin = ci.ci_BotMargin = ci.ci_LeftMargin = ci.ci_RightMargin = 720;
        ci.ci_XDpi = ci.ci_YDpi = 72;
        ci.ci_TextPen = ci.ci_BackPen = -1;
        ci.ci_TabInterval = 360;
        ci.ci_DefFlags = TPF_LEFT | TPF_SINGLE;
        ci.ci_Layout[0] = 1;
        ci.ci_Layout[2] = 1;
        return ci;
    }

    explicit Doc(struct WinContext *wc, const Shape &shape = kLongDoc)
        : wc_(wc), ad_(static_cast<struct CTAppData *>(wc->wc_Data)) {
        ci_ = Info(shape);
        te_ = Make();
        std::memset(&sec_, 0, sizeof(sec_));
        sec_.sec_main = te_;
        sec_.sec_Type = 5;
        sec_.sec_Prefs.se_Top = ci_.ci_TopMargin;
        sec_.sec_Prefs.se_Bottom = ci_.ci_BotMargin;
        sec_.sec_Prefs.se_Columns = ci_.ci_Columns;
        ad_->ad_CurSection = &sec_;
        ad_->ad_CurTE = te_;
        und_Init(wc_, ad_);
        static const char *const words[] = {"the", "quick", "brown", "fox", "jumps", "over", "a", "lazy", "dog",
                                            "and", "runs", "far", "into", "columns", "of", "text"};
        for (int p = 0; p < shape.paras; ++p) {
            std::string s;
            for (int w = 0; w < shape.words + shape.growth * p; ++w) {
                if (w) s += ' ';
                s += words[(w * 5 + p * 3) % 16];
            }
            struct TextPara *para = te_NewPara(te_);
            struct TextAttr a;
            std::memset(&a, 0, sizeof(a));
            a.Len = LONG(s.size());
            a.FSize = 20;
            a.Width = 100;
            a.Leading = 20;
            AppendDataStream(&para->tpData, s.data(), ULONG(s.size()));
            AppendDataStream(&para->tpAttrs, &a, sizeof(a));
            AddTail(reinterpret_cast<struct List *>(&te_->te_Paras), reinterpret_cast<struct Node *>(para));
        }
        ok_ = te_ && tei_Relayout(te_);
        if (ok_) Place(&te_->te_CaretFrom, Paras(te_)[0], 0);
        te_->te_CaretTo = te_->te_CaretFrom;
        te_->te_CaretMode = TCM_INSERT;
    }
    ~Doc() {
        und_Free(ad_, 0);
        if (te_) tei_Dispose(te_);
        ad_->ad_CurSection = nullptr;
        ad_->ad_CurTE = nullptr;
    }
    Doc(const Doc &) = delete;
    Doc &operator=(const Doc &) = delete;

    bool ok() const { return ok_; }
    struct te *te() const { return te_; }
    long PageCount() const { return te_PageCount(te_); }

    // The lines of the same paragraphs laid out whole in a fresh te.
    std::string FreshLines() {
        std::string d;
        FreshLines(d);
        return d;
    }
    void FreshLines(std::string &d) {
        d.clear();
        struct te *fresh = Make();
        if (!fresh) {
            d = "no te";
            return;
        }
        for (struct TextPara *p : Paras(te_)) {
            struct TextPara *q = und_CopyPara(wc_, p, UCP_FORMAT | UCP_CHARS | UCP_RUNS | UCP_TABS);
            if (!q) {
                tei_Dispose(fresh);
                d = "no copy";
                return;
            }
            AddTail(reinterpret_cast<struct List *>(&fresh->te_Paras), reinterpret_cast<struct Node *>(q));
        }
        if (tei_Relayout(fresh)) LineDump(fresh, d);
        else d = "relayout failed";
        tei_Dispose(fresh);
    }

    // Runs the steps the bytes choose, at most `steps`; "" when every check held, else what failed first. The
    // lines are compared with a layout from scratch after every `layoutEvery`-th step (its undo and redo too)
    // and after the last; the integrity check and the paragraphs of undo and redo after every step.
    std::string Run(Bytes &b, int steps, int layoutEvery = 1) {
        if (!ok_) return "set-up failed";
        for (int i = 0; i < steps && !b.done(); ++i) {
            und_Begin(ad_, UA_NONE, nullptr, 0, nullptr);   // each step an undo step of its own
            Snapshot(te_, before_);
            const std::string what = Step(b);
            const bool lines = (i + 1) % layoutEvery == 0 || i + 1 == steps || b.done();
            if (const std::string bad = Verify(lines); !bad.empty()) return Where(i, what, bad);
            if (!und_CanUndo(ad_)) continue;
            Snapshot(te_, after_);
            und_UndoRedo(ad_);
            Snapshot(te_, now_);
            if (now_ != before_)
                return Where(i, what, "undo did not restore the paragraphs:\n" + Diff(Readable(before_), Readable(now_)));
            if (const std::string bad = Verify(lines); !bad.empty()) return Where(i, what, "after undo: " + bad);
            und_UndoRedo(ad_);
            Snapshot(te_, now_);
            if (now_ != after_) return Where(i, what, "redo did not repeat the step");
            if (const std::string bad = Verify(lines); !bad.empty()) return Where(i, what, "after redo: " + bad);
        }
        return "";
    }

private:
    struct te *Make() {
        struct te *te = tei_Create(&ci_, wc_);
        if (!te) return nullptr;
        te->te_FontDefs = &ad_->ad_FontDefs;
        te->te_FontNames = &ad_->ad_DocFonts;
        te->te_FontCount = &ad_->ad_DocFontCount;
        return te;
    }
    void Place(struct TextCaret *c, struct TextPara *p, LONG off) {
        c->Para = p;
        c->DataOff = off;
        c->Attr = tmv_AttrIndexAt(p, off);
        c->Line = nullptr;
        struct TextLine *h = nullptr;
        te_FindCaretLine(te_, c, &h, 0);
    }
    struct TextPara *PickPara(Bytes &b) {
        const std::vector<struct TextPara *> v = Paras(te_);
        return v[b.next() % v.size()];
    }
    LONG PickOffset(Bytes &b, struct TextPara *p) { return LONG(b.next() % (TP_CHARS(p) + 1)); }
    bool selection() const { return te_->te_CaretMode == TCM_SELECT; }

    std::string Verify(bool lines = true) {
        if (const LONG c = td_IntegrityCheck(wc_); c != 0) return "integrity check " + std::to_string(c);
        if (!lines) return "";
        LineDump(te_, lines_);
        FreshLines(fresh_);
        if (lines_ != fresh_)
            return "incremental lines differ from a fresh layout:\n" + Diff(fresh_, lines_) + "paragraphs:\n" + ParaDump(te_);
        return "";
    }
    // the first differing lines of two dumps
    static std::string Diff(const std::string &want, const std::string &got) {
        std::istringstream a(want), b(got);
        std::string la, lb, out;
        for (int n = 0; n < 4 && (std::getline(a, la), true) && (std::getline(b, lb), true);) {
            if (!a && !b) break;
            if (la != lb) {
                out += "want " + la + "\n got " + lb + "\n";
                ++n;
            }
            if (!a || !b) break;
        }
        return out;
    }
    static std::string Where(int i, const std::string &what, const std::string &bad) {
        return "step " + std::to_string(i) + " (" + what + "): " + bad;
    }

    std::string Step(Bytes &b) {
        struct te *te = te_;
        const uint8_t op = b.next() % 11;
        switch (op) {
        case 0:
        case 1: {   // a batch of typed characters
            static const char keys[] = "abcdefghij klmnop qrstuvw xyz ";
            const int n = 1 + b.next() % 12;
            const LONG u = und_Begin(ad_, UA_TYPING, und_TypingHook, 0, nullptr);
            if (!u) return "type refused";
            if (selection() && tcb_DeleteSel(te)) return "type: delete failed";
            for (int k = 0; k < n; ++k) wc_->wc_KeyBuf[k] = UBYTE(keys[b.next() % (sizeof keys - 1)]);
            wc_->wc_KeyCount = UWORD(n);
            tg_GrowKeys(te);
            if (u == 2) und_End(ad_, 0);
            return "type " + std::string(reinterpret_cast<const char *>(wc_->wc_KeyBuf), size_t(n));
        }
        case 2: {   // Tab: a batch of its own
            const LONG u = und_Begin(ad_, UA_TYPING, und_TypingHook, 0, nullptr);
            if (selection()) tcb_DeleteSel(te);
            wc_->wc_KeyBuf[0] = 9;
            wc_->wc_KeyCount = 1;
            tg_GrowKeys(te);
            if (u == 2) und_End(ad_, 0);
            return "tab";
        }
        case 3: {   // Return
            const LONG u = und_Begin(ad_, UA_TYPING, und_TypingHook, 0, nullptr);
            if (selection()) tcb_DeleteSel(te);
            te_NewParagraph(te, 0);
            if (u == 2) und_End(ad_, 0);
            return "return";
        }
        case 4:
        case 5: {   // Backspace, Delete
            const bool del = op == 5;
            if (selection()) {
                const LONG u = und_Begin(ad_, UA_DELETE, und_TextHook, UT_DELSELECTION, nullptr);
                tcb_DeleteSel(te);
                if (u == 2) und_End(ad_, 0);
                return del ? "delete selection" : "backspace selection";
            }
            const LONG u = und_Begin(ad_, UA_DELETE, und_TextHook, del ? UT_DELETE : UT_BACKSPACE, nullptr);
            if (!del) {
                tg_ShrinkPara(te, 0);
            } else if (tmv_NextChar(te)) {
                te->te_CaretFrom.Attr = tmv_AttrIndexAt(te->te_CaretFrom.Para, te->te_CaretFrom.DataOff);
                tg_ShrinkPara(te, 1);
            }
            if (u == 2) und_End(ad_, 0);
            return del ? "delete" : "backspace";
        }
        case 6: {   // a click: an insertion point
            struct TextPara *p = PickPara(b);
            Place(&te->te_CaretFrom, p, PickOffset(b, p));
            te->te_CaretTo = te->te_CaretFrom;
            te->te_CaretMode = TCM_INSERT;
            return "caret";
        }
        case 7: {   // a selection across paragraphs
            struct TextPara *p = PickPara(b), *q = PickPara(b);
            struct TextCaret a{}, c{};
            Place(&a, p, PickOffset(b, p));
            Place(&c, q, PickOffset(b, q));
            if (tcr_CompareCarets(te, &a, &c) > 0) std::swap(a, c);
            if (tcr_CompareCarets(te, &a, &c) == 0) return "no selection";
            te->te_CaretFrom = a;
            te->te_CaretTo = c;
            te->te_CaretMode = TCM_SELECT;
            return "select";
        }
        case 8: {   // an attribute over the selection
            if (!selection()) return "no attribute without a selection";
            static const WORD kinds[] = {TAK_SIZE, TAK_COLOR, TAK_LINE, TAK_LEADING};
            static const WORD actions[] = {UA_SIZE, UA_COLOR, UA_STYLE, UA_LEADING};
            const int k = b.next() % 4;
            static const LONG values[][3] = {{14, 30, 48}, {1, 4, 15}, {1, 2, 0}, {16, 30, 60}};
            const LONG value = values[k][b.next() % 3];
            attrKind = kinds[k];
            UndoCmdFunc fn = AttrCommand;
            const LONG u = und_Begin(ad_, actions[k], und_AttrHook, 0, reinterpret_cast<APTR>(fn));
            AttrCommand(wc_, ad_, value, 1);
            if (u == 2) und_End(ad_, 0);
            return "attribute " + std::to_string(kinds[k]) + "=" + std::to_string(value);
        }
        case 9: {   // paste of a string with line ends
            static const char *const texts[] = {"xy\rz", "p\nq", "one\r\ntwo", "\r", "tab\there\rnext"};
            const char *s = texts[b.next() % 5];
            const LONG u = und_Begin(ad_, UA_PASTE, und_TextHook, UT_PASTE, nullptr);
            tcb_InsertString(te, reinterpret_cast<CONST_STRPTR>(s), 1);
            if (u == 2) und_End(ad_, 0);
            return "paste";
        }
        default: {   // a select-all and a small size change over everything
            tcr_SelectAll(te);
            if (!selection()) return "empty text";
            attrKind = TAK_SIZE;
            UndoCmdFunc fn = AttrCommand;
            const LONG u = und_Begin(ad_, UA_SIZE, und_AttrHook, 0, reinterpret_cast<APTR>(fn));
            AttrCommand(wc_, ad_, 18 + b.next() % 6, 1);
            if (u == 2) und_End(ad_, 0);
            return "size of all";
        }
        }
    }

    // what the dispatcher's attribute commands do: apply the value to the selection; (0, 0) only refreshes
    static inline WORD attrKind = TAK_SIZE;
    static LONG AttrCommand(struct WinContext *, struct CTAppData *ad, LONG value, LONG apply) {
        if (!apply) return 1;
        struct te *te = ad->ad_CurTE;
        ad->ad_AttrValue = WORD(value);
        if (te->te_CaretMode == TCM_SELECT) return tat_ChangeSelAttr(te, attrKind, value);
        tat_SetPendingAttr(te, attrKind, value);
        return 1;
    }

    struct WinContext *wc_;
    struct CTAppData *ad_;
    struct TECreateInfo ci_;
    struct te *te_ = nullptr;
    struct Section sec_;
    bool ok_ = false;
    std::string before_, after_, now_, lines_, fresh_;   // the checks' buffers, kept from step to step
};

} // namespace edit_seq
