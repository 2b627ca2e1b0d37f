/*
 * Turns the text of a preset into a Preset line by line and gives up at the first malformed line,
 * when the output may already be partly filled. Keys are lower-cased through the Latin-1 table
 * before they are compared; four of them fill fields of their own and the rest go into the values
 * map, where a repeated key keeps its last value.
 */
#include "locale/preset.h"

#include "utility/latin1.h"

namespace rt::locale {

namespace {

std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Empty items are dropped, so "a,, b," gives "a" and "b".
std::vector<std::string> splitList(const std::string &s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        std::string item = trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!item.empty()) out.push_back(item);
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

}  // namespace

bool ParsePreset(const std::string &text, const std::string &fileName, Preset &out) {
    constexpr size_t kMaxText = 64 * 1024;
    if (text.size() > kMaxText) return false;
    out = Preset{};
    out.name = fileName;
    // The length test leaves a file called just ".prefs" with its whole name.
    if (out.name.size() > 6 && out.name.compare(out.name.size() - 6, 6, ".prefs") == 0) out.name.resize(out.name.size() - 6);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) return false;
        std::string key = trim(t.substr(0, eq));
        // Only the first '=' splits the line, so a value may contain more of them.
        std::string value = trim(t.substr(eq + 1));
        if (key.empty()) return false;
        for (char &c : key) c = char(rt_Latin1Lower[UBYTE(c)]);
        if (key == "name") {
            out.name = value;
        } else if (key == "language") {
            for (char &c : value) c = char(rt_Latin1Lower[UBYTE(c)]);
            out.language = value;
        } else if (key == "preflanguages") {
            out.prefLanguages = splitList(value);
        } else if (key == "grouping") {
            out.grouping.clear();
            for (const std::string &n : splitList(value)) {
                // Two digits at most keep stoi from overflowing and the number within a UBYTE.
                if (n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos) return false;
                int v = std::stoi(n);
                // A zero ends the list: "3,0,2" is stored as 3, 0.
                if (v <= 0) break;
                out.grouping.push_back(UBYTE(v));
            }
            out.grouping.push_back(0);
        } else {
            out.values[key] = value;
        }
    }
    return true;
}

}  // namespace rt::locale
