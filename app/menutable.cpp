// The main menu strip as data: nine menus, their items and sub-items, each with the command it runs. The
// labels are catalog numbers (fetched when a window opens, so the catalog of the moment shows), literal
// texts of the MenuLiterals table, or separator bars.
#include "app/menus.h"
#include "app/loc.h"
#include "app/loctables.h"

#include "plat/intuition.h"

#include <cstdio>

namespace {

// Turns a flat list of rows into the NewMenu array that GadTools takes. Nesting is given by order
// alone: an item belongs to the title before it, a sub-item to the item before it.
// mnu_FillMenuTable walks the rows once, counts its place in that nesting, resolves the label and
// adds the exclusion masks, which depend on the place. Shortcut strings and angle labels are built
// inside the caller's buffer and the entries point at them, so the buffer must stay where it is
// while the entries are in use.
enum : UBYTE { T = NM_TITLE, I = NM_ITEM, S = NM_SUB };
// Special labels are negative and the catalog ids in the table positive, so the two cannot be
// confused. A new special label needs its own test in mnu_FillMenuTable, or it is looked up as a
// catalog id.
constexpr LONG BAR = -1;
// Without MENUTOGGLE, choosing a marked item again does not clear its mark, so a group of
// exclusive items keeps one marked.
constexpr UWORD CHK = CHECKIT;
constexpr LONG LIT = -2;     // `arg` is the index of a MenuLiterals text
constexpr LONG ANGLE = -3;   // `arg` is an angle in degrees, the MenuLiterals suffix follows

struct Row {
    UBYTE type;
    LONG  label;   // a catalog id, BAR, LIT or ANGLE
    // Read for LIT and ANGLE rows; the other rows leave it 0.
    LONG  arg;
    // 0 means no shortcut. No key occurs twice in the table, so a new row needs a free one.
    char  key;
    UWORD flags;
    // 0 for titles, bars and items that just open sub-items.
    UWORD command;
};

// Sets every bit but the row's own, so choosing one language unmarks the others: k = 2 gives
// 0xFFFFFFFB.
constexpr LONG kLangMutex(int k) { return LONG(~(1UL << k)); }

// The size is fixed: a row too few would be filled with zeros, and type 0 is NM_END, which ends
// the menus there. Rows added or moved in View or Tools also shift the positions that
// mnu_FillMenuTable tests by number.
constexpr Row kRows[MNU_TABLE_ENTRIES - 1] = {
    // 0 Project
    {T, 779, 0, 0, 0, 0},
    {I, 603, 0, 0, 0, 0}, {S, 285, 0, 'N', 0, 1}, {S, 396, 0, 0, 0, 304},
    {I, 663, 0, 'O', 0, 2}, {I, 869, 0, 'S', 0, 3}, {I, 872, 0, 'W', 0, 4}, {I, BAR, 0, 0, 0, 0},
    {I, 763, 0, 0, 0, 327}, {I, 350, 0, 0, 0, 328}, {I, BAR, 0, 0, 0, 0},
    {I, 765, 0, 'P', 0, 9}, {I, 770, 0, 0, 0, 10}, {I, BAR, 0, 0, 0, 0},
    {I, 260, 0, 0, 0, 11}, {I, BAR, 0, 0, 0, 0},
    {I, 49, 0, 0, 0, 285}, {I, 742, 0, 0, 0, 286}, {I, BAR, 0, 0, 0, 0},
    {I, 783, 0, 'Q', 0, 12},
    // 1 Edit
    {T, 302, 0, 0, 0, 0},
    {I, 159, 0, 'Z', 0, 278}, {I, BAR, 0, 0, 0, 0},
    {I, 235, 0, 'X', 0, 15}, {I, 204, 0, 'C', 0, 16}, {I, 720, 0, 'V', 0, 17}, {I, 177, 0, 'D', 0, 18},
    {I, 905, 0, 'A', 0, 19}, {I, BAR, 0, 0, 0, 0},
    {I, 883, 0, '@', 0, 169}, {I, 882, 0, 0, 0, 6}, {I, BAR, 0, 0, 0, 0},
    {I, 205, 0, '0', 0, 20}, {I, 721, 0, '1', 0, 21}, {I, BAR, 0, 0, 0, 0},
    {I, 369, 0, 'F', 0, 123}, {I, 817, 0, 'R', 0, 127}, {I, BAR, 0, 0, 0, 0},
    {I, 1222, 0, 0, 0, 326},
    // 2 View
    {T, 1174, 0, 0, 0, 0},
    {I, 1221, 0, 0, 0, 0},
    {S, 628, 0, 0, 0, 31}, {S, BAR, 0, 0, 0, 0},
    {S, LIT, 0, 0, 0, 32}, {S, LIT, 1, 0, 0, 33}, {S, LIT, 2, 0, 0, 34}, {S, LIT, 3, 0, 0, 35},
    {S, LIT, 4, 0, 0, 36}, {S, LIT, 5, 0, 0, 37}, {S, LIT, 6, 0, 0, 38}, {S, BAR, 0, 0, 0, 0},
    {S, 925, 0, 0, 0, 293},
    {I, BAR, 0, 0, 0, 0},
    {I, 307, 0, 0, CHK, 237}, {I, 312, 0, 0, CHK, 239}, {I, 313, 0, 0, CHK, 238}, {I, BAR, 0, 0, 0, 0},
    {I, 408, 0, 'G', 0, 41}, {I, 411, 0, 0, 0, 55}, {I, BAR, 0, 0, 0, 0},
    {I, 675, 0, 0, 0, 288},
    // 3 Section
    {T, 894, 0, 0, 0, 0},
    {I, 227, 0, 0, 0, 290}, {I, 412, 0, 0, 0, 43}, {I, 260, 0, 0, 0, 54}, {I, 96, 0, 0, 0, 312},
    {I, BAR, 0, 0, 0, 0},
    {I, 493, 0, 0, 0, 158}, {I, 483, 0, 0, 0, 161}, {I, 482, 0, 0, 0, 160}, {I, BAR, 0, 0, 0, 0},
    {I, 306, 0, 0, 0, 156}, {I, 309, 0, 0, 0, 155}, {I, 311, 0, 0, 0, 157},
    // 4 Layout
    {T, 536, 0, 0, 0, 0},
    {I, 387, 0, '=', 0, 61}, {I, 1113, 0, 'T', 0, 182}, {I, 714, 0, '.', 0, 183}, {I, 895, 0, 0, 0, 42},
    {I, 692, 0, 0, 0, 29}, {I, BAR, 0, 0, 0, 0},
    {I, 89, 0, 0, 0, 291}, {I, 249, 0, 0, 0, 184}, {I, 577, 0, 0, 0, 306}, {I, 167, 0, 0, 0, 308},
    {I, 672, 0, 0, 0, 302}, {I, 880, 0, 0, 0, 303}, {I, BAR, 0, 0, 0, 0},
    {I, 130, 0, 0, 0, 217}, {I, 432, 0, 0, 0, 220}, {I, 470, 0, 0, 0, 219}, {I, 469, 0, 0, 0, 218},
    {I, BAR, 0, 0, 0, 0},
    {I, 694, 0, 'L', 0, 39},
    {I, 496, 0, 0, 0, 0},
    {S, 238, 0, '3', 0, 22}, {S, 1088, 0, '5', 0, 23}, {S, 697, 0, '7', 0, 24}, {S, 594, 0, '8', 0, 25},
    {I, 1148, 0, 0, 0, 0},
    {S, 238, 0, '4', 0, 26}, {S, 1088, 0, '6', 0, 27}, {S, 594, 0, '9', 0, 28},
    // 5 Objects
    {T, 647, 0, 0, 0, 0},
    {I, 459, 0, '2', 0, 8}, {I, BAR, 0, 0, 0, 0},
    {I, 853, 0, 0, 0, 0},
    {S, 682, 0, 0, 0, 221}, {S, BAR, 0, 0, 0, 0},
    {S, ANGLE, 0, 0, 0, 222}, {S, ANGLE, 45, 0, 0, 223}, {S, ANGLE, 90, 0, 0, 224}, {S, ANGLE, 135, 0, 0, 225},
    {S, ANGLE, 180, 0, 0, 226}, {S, ANGLE, 225, 0, 0, 227}, {S, ANGLE, 270, 0, 0, 228},
    {S, ANGLE, 315, 0, 0, 229},
    {I, 834, 0, 0, 0, 0},
    {S, 682, 0, 0, 0, 230}, {S, BAR, 0, 0, 0, 0},
    {S, ANGLE, 1, 0, 0, 231}, {S, ANGLE, 2, 0, 0, 232}, {S, ANGLE, 5, 0, 0, 233}, {S, ANGLE, -5, 0, 0, 234},
    {S, ANGLE, -2, 0, 0, 235}, {S, ANGLE, -1, 0, 0, 236},
    {I, 127, 0, 'J', 0, 115}, {I, 917, 0, 'K', 0, 116}, {I, 427, 0, 0, 0, 117}, {I, 1143, 0, 0, 0, 118},
    {I, 568, 0, 0, 0, 119}, {I, 1145, 0, 0, 0, 120}, {I, 259, 0, 0, 0, 121}, {I, BAR, 0, 0, 0, 0},
    {I, 1159, 0, 'U', CHK, 322}, {I, 948, 0, 'Y', CHK, 323}, {I, BAR, 0, 0, 0, 0},
    {I, 675, 0, 0, 0, 287}, {I, 1030, 0, 0, 0, 321},
    // 6 Tables
    {T, 1013, 0, 0, 0, 0},
    {I, 227, 0, 0, 0, 307}, {I, BAR, 0, 0, 0, 0},
    {I, 503, 0, 0, 0, 313}, {I, 489, 0, 0, 0, 314}, {I, 264, 0, 0, 0, 315}, {I, 262, 0, 0, 0, 316},
    {I, BAR, 0, 0, 0, 0},
    {I, 675, 0, 0, 0, 317},
    // 7 Tools
    {T, 1099, 0, 0, 0, 0},
    {I, 1224, 0, 0, 0, 0},
    {S, 1225, 0, 0, CHK | CHECKED, 130}, {S, 1227, 0, 0, CHK, 131}, {S, 1228, 0, 0, CHK, 132},
    {S, 1229, 0, 0, CHK, 133}, {S, 1230, 0, 0, CHK, 134}, {S, 1231, 0, 0, CHK, 135}, {S, 1232, 0, 0, CHK, 136},
    {S, 1233, 0, 0, CHK, 137}, {S, 1234, 0, 0, CHK, 138}, {S, 1235, 0, 0, CHK, 139}, {S, 1236, 0, 0, CHK, 140},
    {S, 1237, 0, 0, CHK, 141}, {S, 1238, 0, 0, CHK, 142}, {S, 1239, 0, 0, CHK, 143}, {S, 1240, 0, 0, CHK, 144},
    {S, BAR, 0, 0, 0, 0}, {S, 1226, 0, 0, 0, 145},
    {I, 450, 0, 0, 0, 283}, {I, 104, 0, 0, 0, 311}, {I, BAR, 0, 0, 0, 0},
    {I, 981, 0, 0, 0, 146}, {I, BAR, 0, 0, 0, 0},
    {I, 301, 0, 0, 0, 282}, {I, 299, 0, 0, 0, 281},
    {I, 965, 0, 0, 0, 147}, {I, 964, 0, 0, 0, 148},
    // 8 User
    {T, 1162, 0, 0, 0, 0},
    {I, 681, 0, 0, 0, 0},
    {S, 93, 0, 0, 0, 167}, {S, 193, 0, 0, 0, 168}, {S, BAR, 0, 0, 0, 0}, {S, 742, 0, 0, 0, 192},
};

// The edit-part items of View (items 2, 3, 4) exclude each other.
constexpr LONG editPartMutex(int item) { return item == 2 ? 0x18 : item == 3 ? 0x14 : 0x0C; }

} // namespace

extern "C" void mnu_FillMenuTable(struct AppShared *shared, struct MenuTableBuf *buf) {
    std::snprintf(buf->mt_Keys, sizeof buf->mt_Keys, "%s", "");
    // Starting at -1 makes the first title menu 0. Bars count as positions too, as they do in the
    // exclusion bits: in View the item with sub-items is 0, the bar 1 and the three edit parts 2
    // to 4.
    int menu = -1, item = -1, sub = -1, angles = 0;
    for (int i = 0; i < MNU_TABLE_ENTRIES - 1; i++) {
        const Row &r = kRows[i];
        struct NewMenu *nm = &buf->mt_Entries[i];
        *nm = {};
        nm->nm_Type = r.type;
        if (r.type == T) menu++, item = -1;
        else if (r.type == I) item++, sub = -1;
        else sub++;
        if (r.label == BAR) nm->nm_Label = NM_BARLABEL;
        else if (r.label == LIT) nm->nm_Label = MenuLiterals[r.arg];
        else if (r.label == ANGLE) {
            // `angles` runs on through the whole table, not per menu, so mt_Angles needs a slot
            // for each of the 14 ANGLE rows.
            char *out = buf->mt_Angles[angles++];
            std::snprintf(out, sizeof buf->mt_Angles[0], "%ld%s", long(r.arg), MenuLiterals[MNU_LIT_ANGLE]);
            nm->nm_Label = out;
        } else nm->nm_Label = loc_GetString(shared, 1, r.label);
        if (r.key) {
            // Each row owns two bytes, the key and its terminator, because nm_CommKey wants a
            // string: row 2 ('N') uses bytes 4 and 5.
            buf->mt_Keys[2 * i] = r.key;
            buf->mt_Keys[2 * i + 1] = 0;
            nm->nm_CommKey = &buf->mt_Keys[2 * i];
        }
        nm->nm_Flags = r.flags;
        // Bit n stands for item n of the menu, so item 2 excludes 3 and 4 with 0x08 | 0x10 = 0x18.
        if (menu == 2 && r.type == I && item >= 2 && item <= 4) nm->nm_MutualExclude = editPartMutex(item);
        // Sub-items 0 to 14 are the languages; the bar at 15 and the plain command at 16 get no
        // mask.
        if (menu == 7 && item == 0 && r.type == S && sub <= 14) nm->nm_MutualExclude = kLangMutex(sub);
        // The command number itself travels in the pointer field; it is not an address and must
        // not be dereferenced.
        nm->nm_UserData = reinterpret_cast<APTR>(IPTR(r.command));
    }
    // The zeroed last entry has type NM_END, which tells GadTools where the array stops.
    buf->mt_Entries[MNU_TABLE_ENTRIES - 1] = {};
}
