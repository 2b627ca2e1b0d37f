// mkcatalog: a catalog (IFF FORM CTLG) from a text file of "id: text" lines.
//
//   mkcatalog [-l language] [-v version[.revision]] [-n name] [--latin1] input.txt output.catalog
//
// The input is UTF-8 (or ISO-8859-1 bytes with --latin1); the catalog's texts are ISO-8859-1, so characters
// beyond U+00FF are an error. Blank lines and lines starting with '#' are skipped. id is decimal or 0x hex;
// spaces after the colon are skipped; escapes in the text: \n \t \r \\ \xHH. Each id may appear once.
// The version string is "$VER: <name> <version>.<revision>", name defaulting to the output's file name.
#include "locale/catalog_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// Turns a text file of numbered strings into a catalog, stopping at the first error with a message
// and exit code 1. main reads the options, then takes each line through the same steps: split at
// the colon, check the id, convert the text to ISO-8859-1, then resolve escapes. The results
// gather in one CatalogData, which is encoded and written only after the whole input was accepted,
// so bad input leaves an existing output file alone. Wrong options print the usage and return 2.
int fail(const std::string &where, const std::string &what) {
    std::fprintf(stderr, "mkcatalog: %s: %s\n", where.c_str(), what.c_str());
    return 1;
}

// UTF-8 to ISO-8859-1; false for invalid UTF-8 or a character beyond U+00FF.
bool toLatin1(std::string in, std::string &out) {
    out.clear();
    for (size_t i = 0; i < in.size();) {
        unsigned char c = UBYTE(in[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < in.size() && (UBYTE(in[i + 1]) & 0xC0) == 0x80) {
            // Two bytes carry 5 + 6 bits: C3 A9 gives 0xC0 | 0x29 = 0xE9. Values below 0x80 are
            // overlong forms and are refused; C4 80 would be 0x100, which is too large.
            unsigned cp = ((c & 0x1Fu) << 6) | (UBYTE(in[i + 1]) & 0x3Fu);
            if (cp < 0x80 || cp > 0xFF) return false;
            out += char(cp);
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// Returns -1 for anything that is not a hex digit, which the caller also uses for a digit past the
// end.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescape(const std::string &in, std::string &out, std::string &why) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        // Steps onto the character after the backslash, so the switch sees the escape letter.
        if (++i == in.size()) {
            why = "a lone \\ at the end";
            return false;
        }
        switch (in[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // Each digit's position is checked by itself, so a text ending in \x or \x4 is
            // reported and not read past its end.
            int hi = i + 1 < in.size() ? hexDigit(in[i + 1]) : -1, lo = i + 2 < in.size() ? hexDigit(in[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
                why = "\\x needs two hex digits";
                return false;
            }
            if (hi == 0 && lo == 0) {
                why = "\\x00 cannot be in a text";
                return false;
            }
            // \x41 gives 4 * 16 + 1 = 65, the letter A. The index moves over both digits, and the
            // loop's own step passes the x.
            out += char(hi * 16 + lo);
            i += 2;
            break;
        }
        default: why = std::string("unknown escape \\") + in[i]; return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    rt::catalog::CatalogData cat;
    std::string name, input, output;
    unsigned long version = 1, revision = 0;
    bool latin1 = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option without its value, as the last argument, fails this test and ends in the usage
        // message.
        if ((a == "-l" || a == "-v" || a == "-n") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "-l") cat.language = v;
            else if (a == "-n") name = v;
            else {
                char *end = nullptr;
                version = std::strtoul(v.c_str(), &end, 10);
                // Reset so that a second -v without a revision does not keep the first one's.
                revision = 0;
                if (*end == '.') revision = std::strtoul(end + 1, &end, 10);
                // end must stand at the end of the string, so "2.5" passes and "2.5b" does not.
                if (*end || version > 0xFFFF || revision > 0xFFFF) return fail(v, "not a version");
            }
        } else if (a == "--latin1") {
            latin1 = true;
        } else if (input.empty() && a[0] != '-') {
            input = a;
        } else if (output.empty() && a[0] != '-') {
            output = a;
        } else {
            std::fputs("usage: mkcatalog [-l language] [-v version[.revision]] [-n name] [--latin1] input.txt "
                       "output.catalog\n", stderr);
            return 2;
        }
    }
    if (input.empty() || output.empty()) return fail("arguments", "an input and an output file are needed");
    // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, which takes the whole
    // string.
    if (name.empty()) name = output.substr(output.find_last_of('/') + 1);
    // Done after the option loop, so --latin1 counts wherever it stands on the command line.
    if (!latin1 && !toLatin1(cat.language, cat.language)) return fail("-l", "not ISO-8859-1");
    cat.versionString = "$VER: " + name + " " + std::to_string(version) + "." + std::to_string(revision);

    std::ifstream in(input, std::ios::binary);
    if (!in) return fail(input, "cannot be read");
    std::set<unsigned long> seen;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        std::string where = input + ":" + std::to_string(lineNo);
        // The file is opened in binary mode, so lines ending in CR LF still carry the CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // The first colon separates the id, so the text may contain further ones.
        size_t colon = line.find(':');
        if (colon == std::string::npos) return fail(where, "no ':' after the id");
        std::string idText = line.substr(first, colon - first);
        while (!idText.empty() && (idText.back() == ' ' || idText.back() == '\t')) idText.pop_back();
        char *end = nullptr;
        unsigned long sid = std::strtoul(idText.c_str(), &end, 0);
        // The minus sign is refused by hand because strtoul accepts it and wraps the value into
        // the unsigned range.
        if (idText.empty() || *end || idText[0] == '-' || sid > 0xFFFFFFFFul) return fail(where, "not an id: " + idText);
        // Numbers are compared, not spellings: 16 and 0x10 are the same id.
        if (!seen.insert(sid).second) return fail(where, "id " + idText + " appears twice");
        size_t textAt = line.find_first_not_of(" \t", colon + 1);
        // Nothing after the colon makes an empty text, which is allowed. Trailing spaces are kept.
        std::string raw = textAt == std::string::npos ? std::string() : line.substr(textAt), text, why;
        if (!latin1 && !toLatin1(raw, raw)) return fail(where, "not UTF-8 within ISO-8859-1");
        // Escapes come after the conversion, so \xE9 puts in that ISO-8859-1 byte directly and is
        // not taken for broken UTF-8.
        if (!unescape(raw, text, why)) return fail(where, why);
        cat.strings.emplace_back(ULONG(sid), text);
    }
    std::vector<UBYTE> bytes = rt::catalog::EncodeCatalog(cat);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    // The flush brings out errors that buffering would hide until the stream closes.
    if (!out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size())) || !out.flush())
        return fail(output, "cannot be written");
    return 0;
}
