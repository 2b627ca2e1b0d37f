// Reading and writing FORM CTLG. Every size is checked against what is left of its parent before use.
#include "locale/catalog_file.h"

#include <algorithm>
#include <cstring>

namespace rt::catalog {
namespace {

// Converts between the bytes of a catalog file and CatalogData. ParseCatalog checks the FORM
// header, walks the chunks and leaves the STRS chunk to parseStrings, then sorts the strings and
// drops repeated ids. EncodeCatalog goes the other way, building chunk bodies in memory and
// wrapping them with chunk. Numbers are stored high byte first, whatever the host's byte order,
// through be32 and put32.
ULONG be32(const UBYTE *p) { return (ULONG(p[0]) << 24) | (ULONG(p[1]) << 16) | (ULONG(p[2]) << 8) | ULONG(p[3]); }
void put32(std::vector<UBYTE> &v, ULONG x) {
    v.push_back(UBYTE(x >> 24));
    v.push_back(UBYTE(x >> 16));
    v.push_back(UBYTE(x >> 8));
    v.push_back(UBYTE(x));
}
void putId(std::vector<UBYTE> &v, const char *id) { v.insert(v.end(), id, id + 4); }

constexpr ULONG id(const char *s) {
    return (ULONG(UBYTE(s[0])) << 24) | (ULONG(UBYTE(s[1])) << 16) | (ULONG(UBYTE(s[2])) << 8) | ULONG(UBYTE(s[3]));
}

// The text up to the first NUL, at most n bytes.
std::string cString(const UBYTE *p, size_t n) {
    const void *nul = std::memchr(p, 0, n);
    return std::string(reinterpret_cast<const char *>(p), nul ? static_cast<const UBYTE *>(nul) - p : n);
}

// Entries are appended to out, so several STRS chunks add up. One to seven bytes left over cannot
// hold an entry header and make the whole chunk invalid.
bool parseStrings(const UBYTE *p, size_t n, std::vector<std::pair<ULONG, std::string>> &out) {
    while (n) {
        if (n < 8) return false;
        ULONG sid = be32(p), len = be32(p + 4);
        p += 8;
        n -= 8;
        if (len > n) return false;
        out.emplace_back(sid, cString(p, len));
        // Rounds up to a multiple of 4: a length of 10 advances 12 bytes.
        size_t step = (size_t(len) + 3) & ~size_t(3);
        step = std::min(step, n);   // the last string may go without its padding
        p += step;
        n -= step;
    }
    return true;
}

// The length written is that of the body alone; an odd body gets a pad byte that is not counted,
// so 5 bytes are stored as length 5 and 6 bytes.
void chunk(std::vector<UBYTE> &v, const char *cid, const std::vector<UBYTE> &body) {
    putId(v, cid);
    put32(v, ULONG(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    if (body.size() & 1) v.push_back(0);
}

}  // namespace

bool ParseVersionString(const std::string &s, UWORD &version, UWORD &revision) {
    size_t at = s.find("$VER:");
    if (at == std::string::npos) return false;
    at += 5;
    while (at < s.size() && s[at] == ' ') ++at;
    while (at < s.size() && s[at] != ' ') ++at;   // the name
    while (at < s.size() && s[at] == ' ') ++at;
    // Reads at most six digits, enough to tell that a value is above 65535 without x overflowing:
    // 70000 is refused.
    auto number = [&](UWORD &v) {
        size_t start = at;
        unsigned long x = 0;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9' && at - start < 6) x = x * 10 + ULONG(s[at++] - '0');
        if (at == start || x > 0xFFFF) return false;
        v = UWORD(x);
        return true;
    };
    if (!number(version)) return false;
    // A version without a dot is valid and has revision 0, but a dot with no digit after it fails.
    revision = 0;
    if (at < s.size() && s[at] == '.') {
        ++at;
        if (!number(revision)) return false;
    }
    return true;
}

bool ParseCatalog(const UBYTE *data, size_t size, CatalogData &out) {
    out = CatalogData{};
    // Twelve bytes hold FORM, its size and CTLG; this also keeps size - 8 below from wrapping.
    if (!data || size < 12 || size > kMaxCatalogSize) return false;
    if (be32(data) != id("FORM") || be32(data + 8) != id("CTLG")) return false;
    ULONG formSize = be32(data + 4);
    // The FORM size counts the CTLG id, hence at least 4. Bytes after the FORM are ignored.
    if (formSize < 4 || formSize > size - 8) return false;
    const UBYTE *p = data + 12;
    size_t n = formSize - 4;
    bool haveStrings = false;
    while (n) {
        if (n < 8) return false;
        ULONG cid = be32(p), len = be32(p + 4);
        p += 8;
        n -= 8;
        if (len > n) return false;
        if (cid == id("FVER")) {
            out.versionString = cString(p, len);
            // ParseVersionString may have set the version before failing on the revision, so both
            // are cleared; the catalog itself stays valid.
            if (!ParseVersionString(out.versionString, out.version, out.revision)) out.version = out.revision = 0;
        } else if (cid == id("LANG")) {
            out.language = cString(p, len);
        } else if (cid == id("CSET")) {
            if (len >= 4) out.codeSet = be32(p);
        } else if (cid == id("STRS")) {
            if (!parseStrings(p, len, out.strings)) return false;
            haveStrings = true;
        }
        size_t step = len + (len & 1);
        // The pad byte may be missing after the last chunk; without the limit n would wrap below
        // zero.
        step = std::min(step, n);
        p += step;
        n -= step;
    }
    // An empty STRS chunk is enough, but one must be present.
    if (!haveStrings) return false;
    // The sort must be stable: equal ids stay in file order, so the erase below keeps the first of
    // them.
    std::stable_sort(out.strings.begin(), out.strings.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    out.strings.erase(std::unique(out.strings.begin(), out.strings.end(),
                                  [](const auto &a, const auto &b) { return a.first == b.first; }),
                      out.strings.end());
    return true;
}

std::vector<UBYTE> EncodeCatalog(const CatalogData &in) {
    std::vector<UBYTE> body;
    putId(body, "CTLG");
    if (!in.versionString.empty()) {
        std::vector<UBYTE> b(in.versionString.begin(), in.versionString.end());
        b.push_back(0);
        chunk(body, "FVER", b);
    }
    if (!in.language.empty()) {
        std::vector<UBYTE> b(in.language.begin(), in.language.end());
        b.push_back(0);
        chunk(body, "LANG", b);
    }
    std::vector<UBYTE> cset;
    put32(cset, in.codeSet);
    // Fills the 28 bytes after the code set with zeros.
    cset.resize(32, 0);
    chunk(body, "CSET", cset);
    std::vector<UBYTE> strs;
    for (const auto &[sid, text] : in.strings) {
        put32(strs, sid);
        put32(strs, ULONG(text.size() + 1));
        strs.insert(strs.end(), text.begin(), text.end());
        // The entry header is 8 bytes and strs starts empty, so padding the total also pads this
        // entry: a text of 9 letters has length 10 and takes 12 bytes.
        strs.push_back(0);
        while (strs.size() & 3) strs.push_back(0);
    }
    chunk(body, "STRS", strs);
    std::vector<UBYTE> file;
    putId(file, "FORM");
    // The body already begins with CTLG, so its size is the FORM size as it stands.
    put32(file, ULONG(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace rt::catalog
