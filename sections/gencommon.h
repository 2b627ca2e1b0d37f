// What the generators share beyond their paragraph builders: the document of a window, the body being
// generated, the busy pointer, a section's node, titles by section name and the one empty paragraph.
#pragma once

#include "sections/generate.h"
#include "sections/sections.h"
#include "sections/datetime.h"

#include "app/window.h"
#include "fileio/plaintext.h"
#include "text/te.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <cstring>

// room for a page-number text (label, prefix and number)
#define GEN_PAGETEXT 64

namespace gen {

inline struct CTAppData *DocOf(struct WinContext *wc) {
    return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
}

// the current section's body, which the generator fills
inline struct te *Body(struct CTAppData *ad) {
    return ad && ad->ad_CurSection ? ad->ad_CurSection->sec_main : nullptr;
}

inline struct Section *SectionOf(struct Node *node) {
    return reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(node) - offsetof(struct Section, sec_Node));
}

// the section of a type and number, NULL when there is none
inline struct Section *FindSection(struct CTAppData *ad, WORD type, WORD number) {
    return sect_Find(ad, type, number, -1, nullptr, nullptr);
}

// the busy pointer for the whole of a generation
struct Busy {
    struct Window *window;
    explicit Busy(struct WinContext *wc) : window(wc ? wc->wc_Window : nullptr) {
        if (window) SetBusyPointer(window);
    }
    ~Busy() {
        if (window) ClearBusyPointer(window);
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;
};

// A paragraph holding a section's name: through the defaults of the text edit (contents, outline), else
// through the template.
inline struct TextPara *NamedPara(struct WinContext *wc, struct te *te, struct TextPara *model, UBYTE code,
                                  struct Section *section, bool fromDefaults) {
    const char *name = section ? section->sec_Name : "";
    const LONG length = LONG(strnlen(name, sizeof section->sec_Name));
    CONST_STRPTR text = reinterpret_cast<CONST_STRPTR>(name);
    return fromDefaults ? outl_InsertGenPara(wc, te, model, code, text, length)
                        : toi_InsertGenPara(wc, te, model, code, text, length);
}

// The one empty paragraph of a generated section that would otherwise be empty (style 0).
inline bool EmptyPara(struct CTAppData *ad, struct te *te) {
    UBYTE nothing[1] = {0};
    return asc_TextToParas(ad, te, nothing, 0, 1) != 0;
}

// Which sections a heading walk reads, and the level a paragraph style gives its first line (0 none).
using SectionWalked = bool (*)(const struct Section *section);
using StyleLevel = WORD (*)(const struct NewStyle *style);
using HeadingWriter = LONG (*)(struct WinContext *wc, struct GenHeading *headings, LONG count, struct TextPara *model);

// The headings in document order: the first line of each paragraph with a style and a character, whose style in
// its section type's list has a level. With an array, fills at most `room` records. The number found.
LONG CollectHeadings(struct CTAppData *ad, SectionWalked walked, StyleLevel level, struct GenHeading *out, LONG room);

// Gathers the headings under the busy pointer, has `write` fill the current body from them and finishes it.
LONG BuildFromHeadings(struct WinContext *wc, struct TextPara *model, SectionWalked walked, StyleLevel level,
                       HeadingWriter write);

} // namespace gen
