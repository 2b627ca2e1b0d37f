// Name conversion, the Latin-1 case fold and the path grammar.
#include "dos/names.h"

#include "plat/dos.h"

namespace rt::dos {

namespace {

// Translates names between host UTF-8 and Latin-1, folds their case and splits a path into steps.
// HostToLatin1 decodes one code point at a time and writes what a Latin-1 name cannot hold as an
// escape, which Latin1ToHost recognises and undoes. Both directions depend on the same escape
// format, so a change to it has to be made in both. ParsePath converts a component only to measure
// it; the steps it hands out stay in Latin-1.
const char kHex[] = "0123456789ABCDEF";

// Writes two digits even for small values, because Latin1ToHost reads a fixed width: ':' (0x3A)
// becomes DEL, '3', 'A'.
void appendByteEscape(std::string &out, unsigned char b) {
    out += kEscape;
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Does no checking of its own; callers pass a single byte value or a code point already tested for
// range and surrogates. 0xE9 comes out as C3 A9.
void appendUtf8(std::string &out, unsigned cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Answers the length, 0 if invalid.
size_t decodeUtf8(std::string_view s, size_t i, unsigned &cp) {
    unsigned char c = (unsigned char)s[i];
    size_t len;
    unsigned min;
    if (c < 0x80) { cp = c; return 1; }
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2. The min value
    // catches the longer overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char d = (unsigned char)s[i + k];
        if ((d & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

} // namespace

std::string HostToLatin1(std::string_view host) {
    std::string out;
    out.reserve(host.size());
    for (size_t i = 0; i < host.size();) {
        unsigned cp;
        size_t len = decodeUtf8(host, i, cp);
        if (len == 0) {
            // Only one byte is escaped before decoding resumes, so valid text right after a bad
            // byte survives: FF 41 becomes DEL, "FF", 'A'.
            appendByteEscape(out, (unsigned char)host[i]);
            i += 1;
            continue;
        }
        // ParsePath would take a bare colon for the end of a volume name, and a bare DEL could be
        // read back as the start of an escape.
        if (cp == ':' || cp == (unsigned char)kEscape) {
            appendByteEscape(out, (unsigned char)cp);
        } else if (cp <= 0xFF) {
            out += char(cp);
        } else {
            out += kEscape;
            out += '{';
            char buf[8];
            int n = 0;
            // Digits are collected lowest first and then written in reverse: U+20AC fills buf with
            // C, A, 0, 2 and prints 20AC. Six digits is the most a valid code point needs.
            for (unsigned v = cp; v; v >>= 4) buf[n++] = kHex[v & 15];
            while (n) out += buf[--n];
            out += '}';
        }
        i += len;
    }
    return out;
}

std::string Latin1ToHost(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + 8);
    for (size_t i = 0; i < latin1.size(); ++i) {
        unsigned char c = (unsigned char)latin1[i];
        if (c == (unsigned char)kEscape) {
            if (i + 2 < latin1.size() && hexValue(latin1[i + 1]) >= 0 && hexValue(latin1[i + 2]) >= 0) {
                // The byte is appended raw, not through appendUtf8, so an invalid host byte FF
                // returns as FF and not as C3 BF.
                out += char(hexValue(latin1[i + 1]) * 16 + hexValue(latin1[i + 2]));
                i += 2;
                continue;
            }
            if (i + 1 < latin1.size() && latin1[i + 1] == '{') {
                size_t j = i + 2;
                unsigned cp = 0;
                int digits = 0;
                // Six digits reach 10FFFF and keep cp from overflowing. A seventh digit leaves j
                // short of the brace, so the text is kept literally.
                while (j < latin1.size() && hexValue(latin1[j]) >= 0 && digits < 6) {
                    cp = cp * 16 + unsigned(hexValue(latin1[j]));
                    ++j;
                    ++digits;
                }
                if (digits > 0 && j < latin1.size() && latin1[j] == '}' && cp > 0xFF && cp <= 0x10FFFF &&
                    !(cp >= 0xD800 && cp <= 0xDFFF)) {
                    appendUtf8(out, cp);
                    i = j;
                    continue;
                }
            }
            out += char(c);   // a lone escape character stays itself
            continue;
        }
        appendUtf8(out, c);
    }
    return out;
}

unsigned char FoldLatin1(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // Capitals C0 to DE have their small letter 32 higher, except D7, the multiplication sign. DF
    // and FF have no Latin-1 capital and pass through.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

std::string FoldName(std::string_view latin1) {
    std::string out(latin1);
    for (char &c : out) c = char(FoldLatin1((unsigned char)c));
    return out;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
    // Folding maps one byte to one byte, so names of different length can never match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldLatin1((unsigned char)a[i]) != FoldLatin1((unsigned char)b[i])) return false;
    return true;
}

int ParsePath(std::string_view path, ParsedPath &out) {
    out = ParsedPath{};
    if (path.size() > kMaxPathLength) return ERROR_INVALID_COMPONENT_NAME;
    std::string_view rest = path;
    size_t colon = path.find(':');
    if (colon != std::string_view::npos) {
        std::string_view vol = path.substr(0, colon);
        if (vol.find('/') != std::string_view::npos) return ERROR_INVALID_COMPONENT_NAME;
        rest = path.substr(colon + 1);
        if (rest.find(':') != std::string_view::npos) return ERROR_INVALID_COMPONENT_NAME;
        if (vol.empty()) {
            out.start = ParsedPath::RootOfCurrent;
        } else {
            out.start = ParsedPath::Volume;
            out.volume.assign(vol);
        }
    }
    size_t i = 0;
    while (i < rest.size()) {
        // A slash met where a name could start is a step to the parent: "a//b" gives a, parent, b,
        // while "a/" gives only a because the slash after a name is consumed below.
        if (rest[i] == '/') {
            out.steps.push_back({true, {}});
            ++i;
            continue;
        }
        size_t j = rest.find('/', i);
        if (j == std::string_view::npos) j = rest.size();
        std::string_view comp = rest.substr(i, j - i);
        // "." and ".." would name host directories the platform path did not mean
        if (comp == "." || comp == "..") return ERROR_INVALID_COMPONENT_NAME;
        // The limit counts converted bytes, as accented letters double in UTF-8: 128 of them make
        // 256 bytes and are refused.
        if (Latin1ToHost(comp).size() > kMaxComponentLength) return ERROR_INVALID_COMPONENT_NAME;
        out.steps.push_back({false, std::string(comp)});
        i = j;
        if (i < rest.size()) ++i;   // the separator after a name
    }
    return 0;
}

} // namespace rt::dos
