// Writes the document reader's seeds: the kinds of file the tests read, each a small document.
#include "../tests/docfile.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace doc_test;

// Builds small documents in memory from the test helpers' chunks and writes them, in table order,
// to files named after them in the directory given as the first argument. Most are joined in one
// expression from shared head chunks and paragraphs; the formats list is put together by a loop
// beforehand. The exit code is 1 without an argument or when a stream fails, else 0.
int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const Chunks head{Dinf(), Fdta("Vera Sans.font", 0, "FONTS:"), Fdta("Other.font", 4, "SYS:")};
    Chunk strings{"IDXL", Bytes{'a', 0, 'b', 0, 0}};
    // every alignment, spacing and tab kind the formats write, and stops out of order with one place twice
    Chunks formats{head};
    formats.push_back(Marker("TBDY"));
    const unsigned aligns[] = {0x1, 0x2, 0x4, 0x8}, spacings[] = {0x200, 0x80, 0x100, 0x40};
    // Passes 0 to 3 pair one alignment with one spacing; pass 4 takes the default Rule().
    for (int i = 0; i < 5; i++) {
        // Odd passes also set 0x8000: pass 1 gives indent 360 and flags 0x2 | 0x80 | 0x8000 =
        // 0x8082.
        formats.push_back(i < 4 ? Rule(360 * i, 0, 0, aligns[i] | spacings[i] | (i & 1 ? 0x8000 : 0)) : Rule());
        // One tab for each of these passes: kinds 1, 2, 4 and 8 at 360, 720, 1080 and 1440.
        if (i < 4) formats.push_back(Tabs(1u << i, 360 * (i + 1)));
        else
            for (int32_t pos : {500, 100, 100}) formats.push_back(Tabs(1, pos));
        formats.push_back(Attr({"f"}));
        formats.push_back(Chrs("f"));
    }
    const struct {
        const char *name;
        Bytes file;
    } seeds[] = {
        {"plain", Form(Join({head, {Marker("TBDY")}, Para({{"Hello "}, {"world", 4, 14}}), Para({{""}})}))},
        {"sections", Form(Join({head, {strings, Shd1(5, 0, "One"), Marker("TBDY")}, Para({{"a"}}), {Marker("RMST")},
                                Para({{"r", 0, 12, 4}}), {Shd1(8, 0), Marker("TBDY"), Tabs(1, 720)}, Para({{"i"}})}))},
        {"oldest", Form(Join({{Dinf("VLOPY")}, {Marker("THDR")}, Para({{"h"}}), {Marker("TFTR")}, Para({{"f"}})}))},
        {"clip", Form(Join({{Dinf("VLLIP")}, {Marker("TBDY")}, Para({{"x"}, {"123", 0, 12, 17}})}))},
        {"objects", Form(Join({head, {Marker("TBDY")}, Para({{"t"}}),
                               {{"GINF", Bytes(20, 0)}, {"TABL", Bytes(8, 0)}, {"CELL", {}}}, Para({{"cell"}}),
                               {{"CLLE", {}}, Nested("ILBM", {{"BODY", Bytes(4, 1)}}), {"PDF ", Bytes(1797, 0)}}}))},
        // every alignment and spacing the paragraph formats write, indents and hyphenation on and off
        {"formats", Form(Join({head, {Marker("TBDY")}, Para({{"left"}}, Rule(0, 0, 0, 0x0201)),
                               Para({{"right"}}, Rule(720, 360, 1440, 0x8082)),
                               Para({{"centre"}}, Rule(32767, 0, 360, 0x0104)),
                               Para({{"full"}}, Rule(360, 720, 0, 0x8048))}))},
        {"damaged", Form(Join({head, {Marker("TBDY"), Tabs(1, 9)}, Para({{"ab", 9, 999, 99, 40, 0x33, 7}}),
                               {Rule(), Chrs("no run"), Attr({"", 0, 1})}}))},
        {"formats", Form(formats)},
    };
    for (const auto &s : seeds) {
        // The stream creates the file but not the directory, which must exist; binary mode keeps
        // newline bytes as they are.
        std::ofstream out(std::string(argv[1]) + "/" + s.name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(s.file.data()), std::streamsize(s.file.size()));
        // A failed open leaves the stream in its failed state and the write does nothing, so this
        // test catches it too; seeds written earlier stay.
        if (!out) return 1;
    }
    return 0;
}
