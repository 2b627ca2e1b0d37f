// Locale preset files: ISO-8859-1 text, one "key = value" a line (see README.md).
#pragma once

#include "plat/types.h"

#include <map>
#include <string>
#include <vector>

namespace rt::locale {

struct Preset {
    std::string name;                        // "name", else the file name without ".prefs"
    std::string language;                    // "language"
    std::vector<std::string> prefLanguages;  // "preflanguages", comma-separated
    std::vector<UBYTE> grouping;             // "grouping", comma-separated digit counts, 0 appended
    std::map<std::string, std::string> values;   // every other key, in lower case

    const std::string *get(const char *key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
};

// Parses the text of a preset; false for a malformed line or a file that is too large.
bool ParsePreset(const std::string &text, const std::string &fileName, Preset &out);
// Reads and parses the preset at a platform path; false when it cannot be read or parsed.
bool ReadPreset(CONST_STRPTR path, Preset &out);

}  // namespace rt::locale
