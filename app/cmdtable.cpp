// The command descriptor table: the argument kinds and the undo kind of every command, written as groups of
// equal entries and expanded into the 330-entry table at compile time (which also checks that every command
// stands in exactly one group).
#include "app/cmd.h"

#include <array>

namespace {

constexpr UWORD KEEP = UNDOKIND_KEEP;
// undo action numbers
constexpr UWORD UA_JUSTIFY = 1, UA_SPACING = 2, UA_HYPHENATION = 3, UA_SIZE = 4, UA_GRAPHIC = 5, UA_WIDTH = 6,
                UA_LEADING = 7, UA_STYLE = 8, UA_POSITION = 9, UA_CASE = 10, UA_COLOR = 11, UA_OBLIQUE = 12,
                UA_FONT = 13, UA_STYLE2 = 14, UA_CLEAR = 16, UA_CUT = 17, UA_PASTE = 18, UA_INDENT = 20;

// One row of the table below: the kinds of the three arguments, the undo kind, and the commands
// that share them as text that build() parses.
struct Group {
    ULONG k1, k2, k3;
    UWORD undo;
    const char *commands;   // "a-b, c, ..."
};

// To change a command's kinds, take its number out of one row and put it into another; left in
// both or in neither, it stops the build. Ranges include both ends, so "3-4" covers commands 3 and
// 4.
constexpr Group kGroups[] = {
    {0, 0, 0, KEEP, "199-204, 243-257, 263-265, 278"},
    {0, 0, 0, 0, "0, 3-4, 6-8, 10, 16, 19-28, 39-40, 55, 115-118, 124, 127-146, 155-161, 167-172, 174-176, "
                 "178-183, 192-193, 210, 214-215, 217, 237-242, 258-262, 279, 281-283, 285-293, 295-303, 306, "
                 "308, 311-312, 317, 319, 321-323"},
    {0, 0, 0, UA_JUSTIFY, "270-273"},
    {0, 0, 0, UA_SPACING, "274-277"},
    {0, 0, 0, UA_GRAPHIC, "119-122, 194-198, 284, 307"},
    {0, 0, 0, UA_STYLE, "87-90"},
    {0, 0, 0, UA_POSITION, "91-93"},
    {0, 0, 0, UA_CASE, "103-105"},
    {0, 0, 0, UA_STYLE2, "266-269, 280"},
    {0, 0, 0, UA_CLEAR, "18"},
    {0, 0, 0, UA_CUT, "15"},
    {0, 0, 0, UA_PASTE, "17"},
    {0, 0, 0, UA_INDENT, "218-220"},
    {1, 0, 0, 0, "9, 14, 29, 42, 147-154, 177, 326-328"},
    {1, 2, 0, 0, "41"},
    {1, 2, 0, UA_SIZE, "62"},
    {1, 2, 0, UA_GRAPHIC, "221, 230"},
    {1, 2, 0, UA_WIDTH, "64"},
    {1, 2, 0, UA_LEADING, "63"},
    {1, 2, 0, UA_COLOR, "106"},
    {1, 2, 0, UA_OBLIQUE, "65"},
    {1, 2, 2, 0, "313-316"},
    {1, 5, 0, 0, "329"},
    {2, 0, 0, KEEP, "56, 59-60"},
    {2, 0, 0, 0, "43, 58, 125-126, 164-166, 185-191, 294, 305, 318"},
    {2, 0, 0, UA_JUSTIFY, "66"},
    {2, 0, 0, UA_SPACING, "67"},
    {2, 0, 0, UA_HYPHENATION, "68"},
    {2, 0, 0, UA_SIZE, "70-77"},
    {2, 0, 0, UA_GRAPHIC, "222-229, 231-236"},
    {2, 0, 0, UA_WIDTH, "94-102"},
    {2, 0, 0, UA_LEADING, "78-86"},
    {2, 0, 0, UA_OBLIQUE, "107-114"},
    {2, 0, 0, UA_FONT, "69"},
    {2, 1, 0, KEEP, "57"},
    {2, 1, 0, 0, "12-13, 54, 205-208"},
    {2, 2, 0, KEEP, "30-38"},
    {2, 2, 0, 0, "211, 324-325"},
    {2, 2, 1, 0, "209"},
    {2, 2, 2, 0, "184, 212-213, 320"},
    {2, 2, 5, 0, "216"},
    {2, 5, 2, 0, "44-53"},
    {4, 3, 0, 0, "173"},
    {5, 0, 0, 0, "11, 123, 162-163, 309"},
    {5, 0, 0, UA_FONT, "61"},
    {5, 2, 0, 0, "5"},
    {5, 5, 0, 0, "310"},
    {6, 0, 0, 0, "1, 304"},
    {6, 1, 0, 0, "2"},
};

// The result of the expansion. seen counts how often each command was named, and ok turns false on
// a bad range or a wrong count.
struct Built {
    std::array<CommandDesc, CMD_COUNT> table{};
    std::array<int, CMD_COUNT> seen{};
    bool ok = true;
};

constexpr Built build() {
    Built b;
    for (const Group &g : kGroups) {
        const char *p = g.commands;
        while (*p) {
            while (*p == ' ' || *p == ',') ++p;
            // A single number is a range of one: "16" gives lo = hi = 16, while "19-28" replaces
            // hi with 28.
            int lo = 0;
            while (*p >= '0' && *p <= '9') lo = lo * 10 + (*p++ - '0');
            int hi = lo;
            if (*p == '-') {
                ++p;
                hi = 0;
                while (*p >= '0' && *p <= '9') hi = hi * 10 + (*p++ - '0');
            }
            // Checked before the table is written, so a reversed range or a number past the end
            // cannot index outside the arrays.
            if (lo > hi || hi >= CMD_COUNT) {
                b.ok = false;
                return b;
            }
            for (int c = lo; c <= hi; ++c) {
                // Each kind takes four bits, starting at bit 4, and the lowest four stay 0. Kinds
                // 2, 5, 2 give 0x20 + 0x500 + 0x2000 = 0x2520. cmd_Defer reads these kinds to size
                // and copy the arguments.
                b.table[size_t(c)] = CommandDesc{(g.k1 << 4) | (g.k2 << 8) | (g.k3 << 12), g.undo, 0};
                ++b.seen[size_t(c)];
            }
        }
    }
    // A command left out has a count of 0 and one listed twice has 2; either makes the assertion
    // below fail.
    for (int n : b.seen)
        if (n != 1) b.ok = false;
    return b;
}

constexpr Built kBuilt = build();
static_assert(kBuilt.ok, "every command from 0 to 329 stands in exactly one group");

} // namespace

// The rows below spell out 33 blocks of ten, 330 entries. If CMD_COUNT grows, blocks must be added
// here too, since entries without an initializer would be zero and no assertion checks this list.
const struct CommandDesc CommandDescTable[CMD_COUNT] = {
#define E(n) kBuilt.table[n]
#define E10(n) E(n), E(n + 1), E(n + 2), E(n + 3), E(n + 4), E(n + 5), E(n + 6), E(n + 7), E(n + 8), E(n + 9)
    E10(0),   E10(10),  E10(20),  E10(30),  E10(40),  E10(50),  E10(60),  E10(70),  E10(80),  E10(90),
    E10(100), E10(110), E10(120), E10(130), E10(140), E10(150), E10(160), E10(170), E10(180), E10(190),
    E10(200), E10(210), E10(220), E10(230), E10(240), E10(250), E10(260), E10(270), E10(280), E10(290),
    E10(300), E10(310), E10(320),
#undef E10
#undef E
};
