// The catalog file, IFF FORM CTLG: FVER (the version string "$VER: name v.r (date)"), LANG (the language,
// NUL-terminated), CSET (32 bytes, the code set first) and STRS ({ULONG id, ULONG length, bytes padded to
// 4} repeated; the length counts the terminating NUL, which the reader also does without). Pure C++: the
// layer's OpenCatalogA, the mkcatalog tool and the fuzz target share it.
#pragma once

#include "plat/types.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace rt::catalog {

struct CatalogData {
    std::string versionString;   // FVER, without the NUL
    std::string language;        // LANG
    ULONG codeSet = 0;           // CSET
    UWORD version = 0, revision = 0;   // from the version string
    std::vector<std::pair<ULONG, std::string>> strings;   // by id, each id once (the first in the file wins)
};

// Files larger than this are not catalogs.
constexpr size_t kMaxCatalogSize = 16u << 20;

// False for anything that is not a well-formed FORM CTLG within the bytes given.
bool ParseCatalog(const UBYTE *data, size_t size, CatalogData &out);

// The file for in (strings in any order; versionString and language left out when empty).
std::vector<UBYTE> EncodeCatalog(const CatalogData &in);

// "$VER: name 1.4 (1.1.2026)" -> 1, 4; false when there is no "$VER:" with a number after the name.
bool ParseVersionString(const std::string &s, UWORD &version, UWORD &revision);

}  // namespace rt::catalog
