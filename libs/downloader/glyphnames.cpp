// The glyph names of the own outline fonts: the font's glyph code, its PostScript name and encoding position.
// Where a code appears twice the first row counts, so the order of the rows matters.
#include "downloader.h"

// Maps a font's glyph codes to PostScript names and encoding positions with two constant tables
// and a linear search that returns the first matching row. dl_FindGlyphName searches the name
// table; dl_FindSeacGlyph tries the composite table first and falls back to the names. The result
// points into the constant tables, so callers neither free nor change it, and null means the code
// is unknown. dl_BuildGlyphs uses the position as an index into 256 glyph slots, so it must stay
// within 0 to 255. Rows may share a position: codes 1016 and 603 are both bullet at 183.
const struct DLNameRow dl_NameTable[] = {
    {".notdef", 0, 0}, {"A", 101, 65}, {"AE", 127, 198}, {"Aacute", 202, 193}, {"Acircumflex", 204, 194},
    {"Adieresis", 201, 196}, {"Agrave", 203, 192}, {"Aring", 208, 197}, {"Atilde", 207, 195}, {"B", 102, 66},
    {"C", 103, 67}, {"Ccedilla", 210, 199}, {"D", 104, 68}, {"E", 105, 69}, {"Eacute", 217, 201},
    {"Ecircumflex", 219, 202}, {"Edieresis", 216, 203}, {"Egrave", 218, 200}, {"Eth", 215, 208}, {"F", 106, 70},
    {"G", 107, 71}, {"H", 108, 72}, {"I", 109, 73}, {"Iacute", 227, 205}, {"Icircumflex", 229, 206},
    {"Idieresis", 226, 207}, {"Igrave", 228, 204}, {"J", 110, 74}, {"K", 111, 75}, {"L", 112, 76}, {"M", 113, 77},
    {"N", 114, 78}, {"Ntilde", 236, 209}, {"O", 115, 79}, {"Oacute", 238, 211}, {"Ocircumflex", 240, 212},
    {"Odieresis", 237, 214}, {"Ograve", 239, 210}, {"Oslash", 129, 216}, {"Otilde", 241, 213}, {"P", 116, 80},
    {"Q", 117, 81}, {"R", 118, 82}, {"S", 119, 83}, {"T", 120, 84}, {"Thorn", 261, 222}, {"U", 121, 85},
    {"Uacute", 252, 218}, {"Ucircumflex", 254, 219}, {"Udieresis", 251, 220}, {"Ugrave", 253, 217}, {"V", 122, 86},
    {"W", 123, 87}, {"X", 124, 88}, {"Y", 125, 89}, {"Yacute", 257, 221}, {"Z", 126, 90}, {"a", 301, 97},
    {"aacute", 402, 225}, {"acircumflex", 404, 226}, {"adieresis", 401, 228}, {"ae", 327, 230}, {"agrave", 403, 224},
    {"ampersand", 630, 38}, {"aring", 408, 229}, {"asciicircum", 1151, 94}, {"asciitilde", 1108, 126},
    {"asterisk", 634, 42}, {"at", 637, 64}, {"atilde", 407, 227}, {"b", 302, 98}, {"backslash", 700, 92},
    {"bar", 1152, 124}, {"braceleft", 655, 123}, {"braceright", 656, 125}, {"bracketleft", 628, 91},
    {"bracketright", 629, 93}, {"brokenbar", 1153, 166}, {"bullet", 1016, 183}, {"bullet", 603, 183}, {"c", 303, 99},
    {"ccedilla", 413, 231}, {"cent", 513, 162}, {"colon", 602, 58}, {"comma", 607, 44}, {"copyright", 795, 169},
    {"currency", 652, 164}, {"d", 304, 100}, {"degree", 639, 176}, {"divide", 643, 247}, {"dollar", 512, 36},
    {"e", 305, 101}, {"eacute", 417, 233}, {"ecircumflex", 419, 234}, {"edieresis", 416, 235}, {"egrave", 418, 232},
    {"eight", 508, 56}, {"equal", 644, 61}, {"eth", 459, 240}, {"exclam", 614, 33}, {"exclamdown", 615, 161},
    {"f", 306, 102}, {"five", 505, 53}, {"four", 504, 52}, {"g", 307, 103}, {"germandbls", 330, 223},
    {"greater", 1112, 62}, {"guillemotleft", 619, 171}, {"guillemotright", 618, 187}, {"h", 308, 104},
    {"hyphen", 623, 173}, {"i", 309, 105}, {"iacute", 427, 237}, {"icircumflex", 429, 238}, {"igrave", 428, 236},
    {"j", 310, 106}, {"k", 311, 107}, {"l", 312, 108}, {"less", 1111, 60}, {"logicalnot", 1117, 172},
    {"m", 313, 109}, {"minus", 641, 45}, {"mu", 2312, 181}, {"multiply", 642, 215}, {"n", 314, 110},
    {"nbspace", 1024, 160}, {"nine", 509, 57}, {"ntilde", 435, 241}, {"numbersign", 638, 35}, {"o", 315, 111},
    {"odieresis", 436, 246}, {"otilde", 440, 245}, {"one", 501, 49}, {"onehalf", 662, 189}, {"onequarter", 665, 188},
    {"onesuperior", 575, 185}, {"ordfeminine", 657, 170}, {"ordmasculine", 658, 186}, {"oslash", 329, 248},
    {"p", 316, 112}, {"paragraph", 651, 182}, {"parenleft", 626, 40}, {"parenright", 627, 41}, {"percent", 698, 37},
    {"period", 601, 46}, {"periodcentered", 604, 180}, {"plus", 640, 43}, {"plusminus", 659, 177}, {"q", 317, 113},
    {"question", 616, 63}, {"questiondown", 617, 191}, {"quotedbl", 636, 34}, {"quoteleft", 610, 96},
    {"quoteright", 609, 39}, {"r", 318, 114}, {"registered", 796, 174}, {"s", 319, 115}, {"section", 631, 167},
    {"semicolon", 608, 59}, {"seven", 507, 55}, {"six", 506, 54}, {"slash", 622, 47}, {"space", -1, 32},
    {"sterling", 511, 163}, {"t", 320, 116}, {"thorn", 460, 254}, {"three", 503, 51}, {"threequarters", 666, 190},
    {"threesuperior", 577, 179}, {"two", 502, 50}, {"twosuperior", 576, 178}, {"u", 321, 117}, {"uacute", 450, 250},
    {"ucircumflex", 452, 251}, {"udieresis", 449, 252}, {"ugrave", 451, 249}, {"underscore", 1154, 95},
    {"v", 322, 118}, {"w", 323, 119}, {"x", 324, 120}, {"y", 325, 121}, {"yacute", 455, 253},
    {"ydieresis", 461, 255}, {"yen", 516, 165}, {"z", 326, 122}, {"zero", 510, 48}, {"oacute", 758, 243},
    {"idieresis", 752, 239}, {"ograve", 760, 242}, {"ocircumflex", 713, 244}, {"dotlessi", 331, 144},
    {"acute", 754, 146}, {"acute", 704, 146}, {"breve", 758, 150}, {"breve", 708, 150}, {"caron", 757, 159},
    {"caron", 707, 159}, {"cedilla", 761, 184}, {"cedilla", 711, 184}, {"circumflex", 756, 147},
    {"circumflex", 706, 147}, {"dieresis", 751, 168}, {"dieresis", 701, 168}, {"dotaccent", 752, 151},
    {"dotaccent", 702, 151}, {"grave", 755, 145}, {"grave", 705, 145}, {"hungarumlaut", 760, 157},
    {"hungarumlaut", 710, 157}, {"macron", 764, 175}, {"macron", 714, 175}, {"ogonek", 763, 158},
    {"ogonek", 713, 158}, {"ring", 753, 154}, {"ring", 703, 154}, {"tilde", 759, 148}, {"tilde", 759, 148},
};

// Base and accent glyphs of composite characters, with their standard codes; looked up before the names.
const struct DLNameRow dl_CompositeTable[] = {
    {"dotlessi", 331, 245}, {"acute", 754, 194}, {"acute", 704, 194}, {"breve", 758, 243}, {"breve", 708, 198},
    {"caron", 757, 207}, {"caron", 707, 207}, {"cedilla", 761, 203}, {"cedilla", 711, 203}, {"circumflex", 756, 195},
    {"circumflex", 706, 195}, {"dieresis", 751, 200}, {"dieresis", 701, 200}, {"dotaccent", 752, 239},
    {"dotaccent", 702, 199}, {"grave", 755, 193}, {"grave", 705, 193}, {"hungarumlaut", 760, 242},
    {"hungarumlaut", 710, 205}, {"macron", 764, 197}, {"macron", 714, 197}, {"ogonek", 763, 206},
    {"ogonek", 713, 244}, {"ring", 753, 202}, {"ring", 703, 202}, {"tilde", 759, 196}, {"tilde", 759, 196},
};

// The row count is pinned because findRow is bounded by DL_NAME_ROWS and not by the array itself.
// Adding or removing a row stops the build here; this number and DL_NAME_ROWS must then both match
// the table again, or the last rows are never searched or the search runs past the end.
static_assert(sizeof dl_NameTable / sizeof dl_NameTable[0] == 217, "217 names");
// The same guard for the search bounded by DL_COMPOSITE_ROWS. A bound that is too high would
// matter for ordinary letters too, since their codes miss here and walk the whole table.
static_assert(sizeof dl_CompositeTable / sizeof dl_CompositeTable[0] == 27, "27 composite rows");

namespace {

// Stops at the first row with the code, so a duplicate further down cannot be reached by code. In
// the name table 713 gives ocircumflex (244), not the later ogonek (158), and 752, 758 and 760
// give idieresis, oacute and ograve ahead of the accents. Sorting the rows by name would turn 758
// into breve.
const struct DLNameRow *findRow(const struct DLNameRow *rows, int count, WORD code) {
    // Codes are compared as signed words, which is how the space row with code -1 can match.
    for (int i = 0; i < count; ++i)
        if (rows[i].nr_Code == code) return &rows[i];
    // A miss is an ordinary result: dl_BuildGlyphs skips a glyph whose code has no row.
    return nullptr;
}

} // namespace

const struct DLNameRow *dl_FindGlyphName(WORD code) { return findRow(dl_NameTable, DL_NAME_ROWS, code); }

// A composite needs standard codes, and for accents these differ from the positions in the name
// table: 754 is acute at 194 here but at 146 there. Asking the composite table first also decides
// shared codes in favour of the accent, so 752 is dotaccent (239) and not idieresis.
const struct DLNameRow *dl_FindSeacGlyph(WORD code) {
    const struct DLNameRow *row = findRow(dl_CompositeTable, DL_COMPOSITE_ROWS, code);
    // Plain letters have no composite row and take their position from the name table, as 101
    // finds A at 65. A code in neither table still gives null.
    return row ? row : dl_FindGlyphName(code);
}
