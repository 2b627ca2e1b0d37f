// iconfiles: turns a picture source into the laced and non-laced icon image files: a set of drawn sheets
// (gui/art) or text art.
//
//     iconfiles --art <base> <laced.b> <nonlaced.b>
//     iconfiles <source.pic> <laced.b> <nonlaced.b>
//
// An art set is <base>.table, <base>.palette, the sheet <base>.png and, for pictures that have a non-laced
// drawing of their own, <base>-nonlaced.png:
//     table:    size <width> <height>, count <n>, columns <c>, placeholder <plane>, then one line a drawn picture:
//               <n> [nonlaced] <meaning...>   (numbers not listed are numbered placeholders)
//     palette:  plane <k> #RRGGBB <entry>     one a plane in plane order: its colour in the sheets and its
//               palette entry (hex; bit 31 a standard pen)
//     sheets:   picture n in cell (n % columns, n / columns), cells of the laced size (half as high in the
//               non-laced sheet); a transparent pixel is empty, any other must be a plane's colour.
//
// Text art:
// Source lines (# starts a comment line):
//     size <width> <height>      the laced picture; the non-laced one is half as high (rows ORed in pairs)
//     count <n>                  pictures in the file; those not drawn are numbered placeholders
//     colour <c> <hex>           one per plane, in plane order: the character and its palette entry
//     placeholder <c>            the colour of the placeholders' frame and number
//     picture <n> <name...>      then <height> rows of at most <width> characters ('.' or ' ' is empty)
//     same <n> <m> <name...>     picture n is drawn as picture m
//     nonlaced <n>               then <height>/2 rows: picture n's own non-laced drawing (where ORing blurs)
// Any fault ends the tool with "file:line: text" and leaves no output file.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One picture as text rows. Empty rows mark an entry that a "same" line has claimed but not yet
// filled; an empty nonlaced means render derives the half-height picture from rows.
struct Picture {
    std::vector<std::string> rows;       // laced, padded to the width
    std::vector<std::string> nonlaced;   // its own non-laced drawing, if any
    int line = 0;
};

// What both parsers hand to render. A number below count with no entry in pictures is drawn as a
// numbered placeholder, so leaving an entry out is meaningful.
struct Source {
    int width = 0, height = 0, count = 0;
    // The index is the plane number. The character is matched against the picture rows and the
    // value goes into the file's palette.
    std::vector<std::pair<char, uint32_t>> colours;   // plane order
    char placeholder = 0;
    std::map<int, Picture> pictures;
};

// Exits with status 1 and does not return, so callers carry on without testing for the fault
// again.
[[noreturn]] void fail(const std::string &where, const std::string &what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

// The whole string must be a number: "12x" stops at x and is refused. out is overwritten even when
// the result is false, so callers test the result first.
bool parseNumber(const std::string &s, long &out, int base) {
    if (s.empty()) return false;
    char *end = nullptr;
    out = std::strtol(s.c_str(), &end, base);
    return !*end && out >= 0 && out <= 0xFFFFFFFFL;
}
// Limits values to 65535 and leaves out untouched on failure, unlike parseNumber.
bool parseInt(const std::string &s, int &out) {
    long v;
    if (!parseNumber(s, v, 10) || v > 0xFFFF) return false;
    out = int(v);
    return true;
}

// Reads line by line, with the first word choosing the branch. Picture rows are pulled from the
// same stream by readRows, and checks that need the whole file wait until the loop is over.
Source parse(const std::string &path) {
    std::ifstream in(path);
    if (!in) fail(path, "cannot be read");
    Source src;
    // Kept until the end of the file so that a "same" line may name a picture drawn further down.
    std::vector<std::pair<int, int>> sames;   // (n, m) with the line
    std::vector<int> sameLines;
    std::string line;
    int lineNo = 0;
    auto where = [&](int l) { return path + ":" + std::to_string(l); };
    auto isEmpty = [](char c) { return c == '.' || c == ' '; };
    // Takes the next height lines as they are: inside a drawing, a line starting with '#' is a row
    // and a blank line is an empty row. It advances the shared lineNo, and the colours used must
    // have been declared earlier.
    auto readRows = [&](int height, const std::string &number) {
        std::vector<std::string> rows;
        const int start = lineNo;
        for (int r = 0; r < height; r++) {
            std::string row;
            // Reports the line of the drawing's heading, because the end of the file says little
            // about which picture is short.
            if (!std::getline(in, row)) fail(where(start), "picture " + number + " ends early");
            ++lineNo;
            if (int(row.size()) > src.width) fail(where(lineNo), "row wider than the picture");
            for (char c : row) {
                if (isEmpty(c)) continue;
                bool known = false;
                for (auto &col : src.colours) known |= col.first == c;
                if (!known) fail(where(lineNo), std::string("no colour '") + c + "'");
            }
            // Short rows are filled up with empty pixels, since render indexes every column up to
            // the width.
            row.resize(size_t(src.width), '.');
            rows.push_back(row);
        }
        return rows;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::string a, b;
        if (key == "size") {
            words >> a >> b;
            // The height must be even because the non-laced picture is made from pairs of rows.
            if (!parseInt(a, src.width) || !parseInt(b, src.height) || src.width < 1 || src.width > 64 ||
                src.height < 2 || src.height > 64 || src.height % 2)
                fail(where(lineNo), "size wants a width of 1 to 64 and an even height of 2 to 64");
        } else if (key == "count") {
            words >> a;
            if (!parseInt(a, src.count) || src.count < 1 || src.count > 4096) fail(where(lineNo), "bad count");
        } else if (key == "colour") {
            words >> a >> b;
            long value;
            // '.' and ' ' are refused as colours since readRows takes them for empty pixels.
            if (a.size() != 1 || isEmpty(a[0]) || !parseNumber(b, value, 16)) fail(where(lineNo), "colour <c> <hex>");
            for (auto &c : src.colours)
                if (c.first == a[0]) fail(where(lineNo), "colour '" + a + "' given twice");
            if (src.colours.size() == 8) fail(where(lineNo), "at most 8 colours (planes)");
            src.colours.push_back({a[0], uint32_t(value)});
        } else if (key == "placeholder") {
            words >> a;
            if (a.size() != 1) fail(where(lineNo), "placeholder <c>");
            // Compared with the colours after the loop, so this line may stand before the colour
            // lines.
            src.placeholder = a[0];
        } else if (key == "picture" || key == "same") {
            // readRows needs the size to know how many rows belong to the picture, and the number
            // is checked against the count.
            if (!src.width || !src.count) fail(where(lineNo), "size and count come first");
            int n = -1, m = -1;
            words >> a;
            if (!parseInt(a, n) || n >= src.count) fail(where(lineNo), "picture number outside the count");
            // Entries made by "same" lines count too, so a number can be claimed once, whichever
            // keyword is used.
            if (src.pictures.count(n)) fail(where(lineNo), "picture " + a + " drawn twice");
            if (key == "same") {
                words >> b;
                if (!parseInt(b, m) || m >= src.count) fail(where(lineNo), "same <n> <m>: m outside the count");
                sames.push_back({n, m});
                sameLines.push_back(lineNo);
                // Makes the entry now so that a second claim on n is caught; its rows stay empty
                // as the sign that it has no drawing yet.
                src.pictures[n].line = lineNo;   // filled below
                continue;
            }
            Picture &p = src.pictures[n];
            p.line = lineNo;
            p.rows = readRows(src.height, a);
        } else if (key == "nonlaced") {
            int n = -1;
            words >> a;
            if (!src.width || !parseInt(a, n) || n >= src.count) fail(where(lineNo), "nonlaced <n> of a picture");
            auto it = src.pictures.find(n);
            // The empty rows test also refuses a picture made by "same", which has no rows until
            // the end and takes its non-laced drawing from its model.
            if (it == src.pictures.end() || it->second.rows.empty())
                fail(where(lineNo), "nonlaced " + a + " before its picture");
            if (!it->second.nonlaced.empty()) fail(where(lineNo), "nonlaced " + a + " drawn twice");
            it->second.nonlaced = readRows(src.height / 2, a);
        } else {
            fail(where(lineNo), "unknown line \"" + key + "\"");
        }
    }
    if (!src.width || !src.count || src.colours.empty()) fail(path, "size, count and a colour are needed");
    bool placeholderKnown = false;
    // With no placeholder line the character is still 0, which matches none of the colours and so
    // ends in the fault below.
    for (auto &c : src.colours) placeholderKnown |= c.first == src.placeholder;
    if (!placeholderKnown) fail(path, "the placeholder colour is none of the colours");
    // Filled in file order, so a chain works when the model comes first: "same 3 5" then "same 4
    // 3" is fine, but in the reverse order picture 3 is still empty when 4 asks for it.
    for (size_t i = 0; i < sames.size(); i++) {
        auto it = src.pictures.find(sames[i].second);
        if (it == src.pictures.end() || it->second.rows.empty())
            fail(where(sameLines[i]), "same: picture " + std::to_string(sames[i].second) + " is not drawn");
        // Copies both drawings, so the copy also looks like its model in the non-laced file.
        src.pictures[sames[i].first].rows = it->second.rows;
        src.pictures[sames[i].first].nonlaced = it->second.nonlaced;
    }
    return src;
}

// One sheet as rows of plane characters ('.' empty), or a fault naming the pixel.
std::vector<std::string> readSheet(const std::string &path, const std::vector<std::pair<char, uint32_t>> &colours,
                                   const std::vector<uint32_t> &rgb, int width, int height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) fail(path, "is no PNG that can be read");
    // The header already gives the size, so a wrong sheet is refused before a pixel buffer is
    // allocated.
    if (int(image.width) != width || int(image.height) != height) {
        png_image_free(&image);
        fail(path, "wants " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    }
    // Asks libpng to convert any PNG kind to four bytes a pixel. It must be set before
    // PNG_IMAGE_SIZE, which works out the buffer from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) fail(path, "is no PNG that can be read");
    std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const uint8_t *p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // Only an alpha of 0 is empty; a half-transparent pixel counts as drawn and its colour
            // must match a plane exactly.
            if (p[3] == 0) continue;
            // Packed as 0xRRGGBB, the form in which parseArt stores the palette colours.
            const uint32_t c = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            size_t k = 0;
            while (k < rgb.size() && rgb[k] != c) k++;
            if (k == rgb.size()) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%06X", unsigned(c));
                fail(path, "pixel " + std::to_string(x) + "," + std::to_string(y) + ": #" + hex + " is no plane's colour");
            }
            // Storing the plane's character gives sheets the same form as text art, so render need
            // not know the source.
            rows[size_t(y)][size_t(x)] = colours[k].first;
        }
    return rows;
}

// Reads the table, then the palette, then the sheets. The table fixes the sheet size and the
// palette gives the colours to match, so both must be complete before readSheet runs.
Source parseArt(const std::string &base) {
    Source src;
    int columns = 0, placeholderPlane = -1;
    // Collected first and turned into pictures once the sheets are loaded.
    std::vector<std::pair<int, bool>> drawn;   // number, has a non-laced drawing
    {
        const std::string path = base + ".table";
        std::ifstream in(path);
        if (!in) fail(path, "cannot be read");
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            const std::string where = path + ":" + std::to_string(lineNo);
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string key, a, b;
            words >> key;
            if (key == "size") {
                words >> a >> b;
                if (!parseInt(a, src.width) || !parseInt(b, src.height) || src.width < 1 || src.width > 64 ||
                    src.height < 2 || src.height > 64 || src.height % 2)
                    fail(where, "size wants a width of 1 to 64 and an even height of 2 to 64");
            } else if (key == "count") {
                words >> a;
                if (!parseInt(a, src.count) || src.count < 1 || src.count > 4096) fail(where, "bad count");
            } else if (key == "columns") {
                words >> a;
                if (!parseInt(a, columns) || columns < 1) fail(where, "bad columns");
            } else if (key == "placeholder") {
                words >> a;
                if (!parseInt(a, placeholderPlane)) fail(where, "placeholder <plane>");
            } else {
                int n = -1;
                // Any word that is no keyword must be a picture number, and the count has to come
                // before the first of them.
                if (!parseInt(key, n) || !src.count || n >= src.count) fail(where, "a picture number within the count");
                // Only the word right after the number is looked at; the rest of the line is free
                // text for the reader.
                words >> a;
                for (auto &d : drawn)
                    if (d.first == n) fail(where, "picture " + key + " listed twice");
                drawn.push_back({n, a == "nonlaced"});
            }
        }
    }
    std::vector<uint32_t> rgb;
    {
        const std::string path = base + ".palette";
        std::ifstream in(path);
        if (!in) fail(path, "cannot be read");
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string key, k, colour, entry;
            words >> key >> k >> colour >> entry;
            long plane, c, e;
            // Comparing with rgb.size() forces the numbers 0, 1, 2 and so on, without gaps or
            // repeats. "#FF8000" has 7 characters, and what follows the '#' is read as hex
            // 0xFF8000.
            if (key != "plane" || !parseNumber(k, plane, 10) || plane != long(rgb.size()) || colour.size() != 7 ||
                colour[0] != '#' || !parseNumber(colour.substr(1), c, 16) || !parseNumber(entry, e, 16))
                fail(path + ":" + std::to_string(lineNo), "plane <k> #RRGGBB <entry>, the planes in order");
            if (rgb.size() == 8) fail(path + ":" + std::to_string(lineNo), "at most 8 planes");
            // readSheet takes the first plane whose colour matches, so a second plane of the same
            // colour could not be reached.
            for (uint32_t other : rgb)
                if (other == uint32_t(c)) fail(path + ":" + std::to_string(lineNo), "two planes of one colour");
            rgb.push_back(uint32_t(c));
            // The sheets have no characters, so planes get letters. rgb has already grown here:
            // plane 0 sees size 1 and becomes 'A', plane 7 becomes 'H', and none clashes with '.'.
            src.colours.push_back({char('A' + rgb.size() - 1), uint32_t(e)});
        }
    }
    if (!src.width || !src.count || !columns || src.colours.empty()) fail(base + ".table", "size, count, columns and a plane are needed");
    // The value is still -1 when the table has no placeholder line.
    if (placeholderPlane < 0 || placeholderPlane >= int(src.colours.size())) fail(base + ".table", "the placeholder is no plane");
    src.placeholder = src.colours[size_t(placeholderPlane)].first;
    // Rounds up to whole rows of cells: 10 pictures in 4 columns give (10 + 3) / 4 = 3 rows, the
    // last one partly unused.
    const int rowsOfCells = (src.count + columns - 1) / columns;
    auto cells = [&](const std::string &path, int h) {
        return readSheet(path, src.colours, rgb, columns * src.width, rowsOfCells * h);
    };
    const std::vector<std::string> laced = cells(base + ".png", src.height);
    std::vector<std::string> half;
    // Loads the second sheet at the first picture that needs it and once only; a set without such
    // pictures needs no such file.
    for (auto &d : drawn)
        if (d.second && half.empty()) half = cells(base + "-nonlaced.png", src.height / 2);
    // Copies one cell out of a sheet. With 4 columns and cells of 32 x 16, picture 6 starts at x =
    // 2 * 32 = 64 and y = 1 * 16 = 16.
    auto cut = [&](const std::vector<std::string> &sheet, int n, int h) {
        std::vector<std::string> rows;
        const int x = (n % columns) * src.width, y = (n / columns) * h;
        for (int r = 0; r < h; r++) rows.push_back(sheet[size_t(y + r)].substr(size_t(x), size_t(src.width)));
        return rows;
    };
    // Numbers not listed in the table get no entry even if their cell has pixels, so render gives
    // them a placeholder.
    for (auto &d : drawn) {
        Picture &p = src.pictures[d.first];
        p.rows = cut(laced, d.first, src.height);
        if (d.second) p.nonlaced = cut(half, d.first, src.height / 2);
    }
    return src;
}

// 3 x 5 digits, a row a string
const char *const kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"}};

// A frame (when there is room) with the picture's number in the middle.
std::vector<std::string> placeholder(int n, int width, int height, char c) {
    std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
    // Seven rows are the least that hold the five-row digits with a frame line above and below;
    // lower pictures get the number alone.
    const bool frame = height >= 7;
    if (frame) {
        for (int x = 0; x < width; x++) rows[0][x] = rows[height - 1][x] = c;
        for (int y = 0; y < height; y++) rows[y][0] = rows[y][width - 1] = c;
    }
    const std::string digits = std::to_string(n);
    // Each digit takes 3 columns and a gap, less the gap after the last: "12" is 2 * 4 - 1 = 7
    // wide and starts at column 4 of a 16-pixel picture.
    const int w = int(digits.size()) * 4 - 1;
    const int left = (width - w) / 2, top = (height - 5) / 2;
    for (size_t d = 0; d < digits.size(); d++)
        for (int y = 0; y < 5; y++)
            for (int x = 0; x < 3; x++)
                if (kDigits[digits[d] - '0'][y][x] == '#') {
                    int px = left + int(d) * 4 + x, py = top + y;
                    // The number may be larger than the picture: four digits are 15 wide, so at
                    // width 8 left is -3 and the pixels outside are dropped.
                    if (px >= 0 && px < width && py >= 0 && py < height) rows[py][px] = c;
                }
    return rows;
}

// Writes the highest byte first, whatever the byte order of the host.
void put32(std::string &out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(char(v >> s));
}

// The file of all pictures at the given height (laced rows, or laced rows ORed in pairs).
std::string render(const Source &src, bool laced) {
    const int height = laced ? src.height : src.height / 2;
    // Rows are padded to whole 16-bit words: a width of 20 takes (20 + 15) / 16 = 2 words.
    const int words = (src.width + 15) / 16;
    const int planes = int(src.colours.size());
    std::string out;
    // The header is five 32-bit values, 20 bytes, in this order.
    for (uint32_t v : {uint32_t(src.count), uint32_t(words), uint32_t(src.width), uint32_t(height), uint32_t(planes)})
        put32(out, v);
    // All pictures take the same space, so their offsets follow from the number. At 20 x 16 with 3
    // planes each has 16 * 3 * 2 words, or 192 bytes.
    for (int n = 0; n < src.count; n++) {
        auto it = src.pictures.find(n);
        std::vector<std::string> rows;
        bool drawn = it != src.pictures.end();
        bool own = drawn && !laced && !it->second.nonlaced.empty();
        if (own) rows = it->second.nonlaced;
        else if (drawn) rows = it->second.rows;
        else rows = placeholder(n, src.width, height, src.placeholder);
        // The planes are interleaved by row: row 0 of every plane comes first, then row 1.
        for (int y = 0; y < height; y++) {
            for (int p = 0; p < planes; p++) {
                const char c = src.colours[size_t(p)].first;
                for (int w = 0; w < words; w++) {
                    uint16_t bits = 0;
                    for (int b = 0; b < 16; b++) {
                        const int x = w * 16 + b;
                        // The unused bits at the end of the last word stay 0.
                        if (x >= src.width) break;
                        bool set;
                        // Placeholders and own drawings already have the target height, so they
                        // are read at y; other non-laced pictures combine rows 2y and 2y + 1.
                        // Where such a pair holds two different colours, both planes get the bit
                        // and the pixel shows a third palette entry.
                        if (!drawn || own) set = rows[size_t(y)][size_t(x)] == c;
                        else if (laced) set = rows[size_t(y)][size_t(x)] == c;
                        else set = rows[size_t(2 * y)][size_t(x)] == c || rows[size_t(2 * y + 1)][size_t(x)] == c;
                        // The leftmost pixel is the highest bit: b = 0 sets 0x8000 and b = 15 sets
                        // 0x0001.
                        if (set) bits |= uint16_t(0x8000u >> b);
                    }
                    out.push_back(char(bits >> 8));
                    out.push_back(char(bits & 0xFF));
                }
            }
        }
    }
    // The palette follows the last picture, one 32-bit value a plane in plane order.
    for (auto &c : src.colours) put32(out, c.second);
    return out;
}

// Writes beside the target and renames, so an existing file stays in place until the new bytes
// have been handed to the stream.
void writeFile(const std::string &path, const std::string &bytes) {
    const std::string tmp = path + ".new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Catches a failed open as well, since writing to a stream that did not open leaves it in
        // the failed state.
        if (!out) {
            std::remove(tmp.c_str());
            fail(path, "cannot be written");
        }
    }
    // The block above has closed the stream by now, which flushes its buffer before the file takes
    // its final name.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        fail(path, "cannot be written");
    }
}

} // namespace

int main(int argc, char **argv) {
    const bool art = argc == 5 && std::string(argv[1]) == "--art";
    if (argc != 4 && !art) {
        std::fprintf(stderr, "usage: iconfiles --art <base> <laced.b> <nonlaced.b>\n"
                             "       iconfiles <source.pic> <laced.b> <nonlaced.b>\n");
        return 2;
    }
    const Source src = art ? parseArt(argv[2]) : parse(argv[1]);
    // Both files are built in memory before the first is written, so a fault in the source leaves
    // earlier outputs as they were.
    const std::string laced = render(src, true), nonlaced = render(src, false);
    writeFile(argv[art ? 3 : 2], laced);
    writeFile(argv[art ? 4 : 3], nonlaced);
    return 0;
}
