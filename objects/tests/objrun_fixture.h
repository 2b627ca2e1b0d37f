// Runs of object chunks in memory: objects written through the run writer into a FORM QVRT and taken apart
// again, chunk rows read back through the run reader, and the document's objects shown as one line of text.
#pragma once

#include "probe_class.h"

#include "../../fileio/fuzz/memiff.h"
#include "../../fileio/tests/docfile.h"

#include "fileio/docread.h"
#include "fileio/iffcv.h"
#include "graphics/path.h"
#include "objects/box.h"
#include "objects/drawing.h"
#include "objects/group.h"
#include "objects/line.h"
#include "objects/objrecord.h"

#include <string>
#include <vector>

namespace dob_test {

using doc_test::Bytes;
using doc_test::Chunk;
using doc_test::Chunks;

// A record chunk of `size` bytes (the stored record cut or padded with zeros).
inline Chunk Ginf(const struct GinfRecord &rec, size_t size = GINF_SIZE) {
    Bytes b(GINF_SIZE);
    iffcv_WriteStruct(nullptr, b.data(), &rec, &iffcv_GinfRecord, GINF_SIZE);
    b.resize(size, 0);
    return {"GINF", b};
}
inline struct GinfRecord Record(ULONG type, ULONG id, struct Rect32 r, LONG members = 0, UWORD version = GINF_VERSION) {
    struct GinfRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.gi_Type = type;
    rec.gi_ID = id;
    rec.gi_Version = version;
    rec.gi_Left = r.x;
    rec.gi_Top = r.y;
    rec.gi_Width = r.w;
    rec.gi_Height = r.h;
    rec.gi_MemberCount = members;
    return rec;
}
inline struct GinfRecord ViewRecord(ULONG id, ULONG page, LONG members, UWORD version = GINF_VERSION) {
    struct GinfRecord rec = Record(OT_VIEW, id, {0, 0, 1, 1}, members, version);
    rec.gi_ViewPageCode = page;
    return rec;
}
inline uint32_t be32(const Bytes &b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

class ObjRun : public RootFixture {
protected:
    void TearDown() override {
        if (Holder()) doh_Init(Holder());
        FreeDataStream(&ad_->ad_DocFonts);   // text blocks read enter their fonts
        RootFixture::TearDown();
    }
    struct DocObject *Line(struct Rect32 r, std::initializer_list<struct TagItem> more = {}) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_ID, ++Holder()->doh_LastID},
                                            {DOBA_Left, IPTR(r.x)}, {DOBA_Top, IPTR(r.y)},
                                            {DOBA_Width, IPTR(r.w)}, {DOBA_Height, IPTR(r.h)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        return static_cast<struct DocObject *>(NewShellObjectA(nullptr, LINE_CLASS, tags.data()));
    }
    struct DocObject *Shape(CONST_STRPTR cls, struct Rect32 r, std::initializer_list<struct TagItem> more = {}) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_ID, ++Holder()->doh_LastID},
                                            {DOBA_Rect, IPTR(&r)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        return static_cast<struct DocObject *>(NewShellObjectA(nullptr, cls, tags.data()));
    }
    struct DocObject *Group(LONG ox, LONG oy, std::initializer_list<struct DocObject *> members) {
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_ID, ++Holder()->doh_LastID},
                                       {DOBA_Left, IPTR(ox)}, {DOBA_Top, IPTR(oy)}, {TAG_DONE, 0}};
        auto *g = static_cast<struct DocObject *>(NewShellObjectA(nullptr, DOBGROUP_CLASS, tags));
        for (struct DocObject *m : members) Member(g, m);
        return g;
    }
    // a member joins as the grouping commands add one: the count kept, the geometry taken again
    static void Member(APTR container, struct DocObject *m) {
        struct dobMember add = {DOBM_ADDMEMBER, m};
        Send(container, &add);
        const struct TagItem count[] = {{GRPA_MemberCount, dob_Get(container, GRPA_MemberCount) + 1}, {TAG_DONE, 0}};
        SetShellAttrsA(container, count);
    }
    APTR View(ULONG page, std::initializer_list<struct DocObject *> members = {}) {
        APTR v = view_New(ad_.get(), page);
        for (struct DocObject *m : members) Member(v, m);
        return v;
    }

    // The document's run (or, during a clipboard transfer, the current list's) as chunk rows.
    Chunks Written(LONG *result = nullptr) {
        MemIFF m;
        struct IFFHandle *iff = m.open(IFFF_WRITE);
        EXPECT_NE(iff, nullptr);
        if (!iff) return {};
        LONG r = PushChunk(iff, ID_QVRT, ID_FORM, IFFSIZE_UNKNOWN);
        if (r == 0) r = gob_app_WriteAllObjects(iff, ad_.get());
        if (r == 0) r = PopChunk(iff);
        MemIFF::close(iff);
        if (result) *result = r;
        Chunks out;
        for (size_t at = 12; at + 8 <= m.bytes.size();) {
            const size_t n = be32(m.bytes, at + 4);
            out.push_back({std::string(m.bytes.begin() + long(at), m.bytes.begin() + long(at) + 4),
                           Bytes(m.bytes.begin() + long(at) + 8, m.bytes.begin() + long(at + 8 + n))});
            at += 8 + n + (n & 1);
        }
        return out;
    }
    static std::string Ids(const Chunks &c) {
        std::string s;
        for (const Chunk &k : c) s += (s.empty() ? "" : " ") + k.id;
        return s;
    }

    // Reads a FORM QVRT of the rows through the run reader from its first stop chunk; *after is the chunk the
    // reader left current ("" at the end).
    LONG Read(const Chunks &rows, std::string *after = nullptr, const Bytes *raw = nullptr) {
        MemIFF m;
        m.bytes = raw ? *raw : doc_test::Form(rows);
        struct IFFHandle *iff = m.open(IFFF_READ);
        if (!iff) return -100;
        static const char kStops[] = "GINFGRTXTIFFEPSFDTRWTXOBDRAWTABLTCLSSTRYSCLSCELLCLLERULETABSATTRCHRSPDF SHD1";
        std::vector<LONG> stops;
        for (size_t i = 0; i + 4 <= sizeof kStops - 1; i += 4)
            stops.insert(stops.end(), {ID_QVRT, MAKE_ID(kStops[i], kStops[i + 1], kStops[i + 2], kStops[i + 3])});
        stops.insert(stops.end(), {MAKE_ID('I', 'L', 'B', 'M'), MAKE_ID('B', 'O', 'D', 'Y')});
        LONG r = StopChunks(iff, stops.data(), LONG(stops.size() / 2));
        if (r == 0) r = StopOnExit(iff, ID_QVRT, ID_FORM);
        if (r == 0) r = ParseIFF(iff, IFFPARSE_SCAN);
        leftOut_ = {};
        if (r == 0) r = gob_app_ReadDocGOBs(iff, ad_.get(), &leftOut_);
        if (after) {
            struct ContextNode *cn = CurrentChunk(iff);
            *after = r == 0 && cn ? std::string{char(cn->cn_ID >> 24), char(cn->cn_ID >> 16), char(cn->cn_ID >> 8),
                                                char(cn->cn_ID)}
                                  : "";
        }
        MemIFF::close(iff);
        return r;
    }

    // The document's objects: views as "view <page>[...]", groups "group#id(x,y)[...]", others
    // "<type>#id(x,y,w,h)" (without "#id" unless ids are asked); a container's stored count is shown when it
    // differs from its list.
    std::string Tree(bool ids) { return Dump(&Holder()->doh_top_object_list, ids); }
    static std::string Dump(struct MinList *list, bool ids) {
        std::string s;
        for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *o = reinterpret_cast<struct DocObject *>(n);
            if (!s.empty()) s += " ";
            const ULONG type = ULONG(dob_Get(o, DOBA_Type));
            char buf[96];
            const std::string id = ids ? "#" + std::to_string(o->do_ID) : "";
            if (type == OT_VIEW) {
                std::snprintf(buf, sizeof buf, "view %08x", unsigned(dob_Get(o, VIEWA_PageCode)));
            } else if (type == OT_GROUP) {
                std::snprintf(buf, sizeof buf, "group%s(%d,%d)", id.c_str(), int(LONG(dob_Get(o, DOBA_Left))),
                              int(LONG(dob_Get(o, DOBA_Top))));
            } else {
                std::snprintf(buf, sizeof buf, "%u%s(%d,%d,%d,%d)", unsigned(type), id.c_str(),
                              int(LONG(dob_Get(o, DOBA_Left))), int(LONG(dob_Get(o, DOBA_Top))),
                              int(LONG(dob_Get(o, DOBA_Width))), int(LONG(dob_Get(o, DOBA_Height))));
            }
            s += buf;
            if (auto *members = reinterpret_cast<struct MinList *>(dob_Get(o, GRPA_Members))) {
                LONG count = 0;
                for (struct MinNode *m = members->mlh_Head; m->mln_Succ; m = m->mln_Succ) count++;
                if (LONG(dob_Get(o, GRPA_MemberCount)) != count) s += "{count " + std::to_string(LONG(dob_Get(o, GRPA_MemberCount))) + "}";
                s += "[" + Dump(members, ids) + "]";
            }
        }
        return s;
    }

    struct DocLeftOut leftOut_ = {};
};

} // namespace dob_test
