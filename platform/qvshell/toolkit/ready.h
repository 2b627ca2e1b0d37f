// What the ready-made requesters (message, list, file and font) share: a string table of their own texts
// (so labels from several sections and catalogs are shown as they are, never formatted) and the building
// calls they make through the engine's public side.
#pragma once

#include "toolkit/engine.h"
#include "toolkit/rowformat.h"

#include <string>
#include <vector>

namespace qvs::ready {

// A keyed table with one section, "R": the texts are copied and indexed from 0.
class Texts {
public:
    LONG add(const std::string &text) {
        texts_.push_back(text);
        return LONG(texts_.size()) - 1;
    }
    // The table for RequesterDesc/TemplateEntry (valid while this object lives and nothing is added).
    CONST_STRPTR const *table() {
        ptrs_.clear();
        ptrs_.push_back(reinterpret_cast<CONST_STRPTR>(kSection));
        for (const std::string &t : texts_) ptrs_.push_back(reinterpret_cast<CONST_STRPTR>(t.c_str()));
        ptrs_.push_back(nullptr);
        return ptrs_.data();
    }
    const std::string &at(LONG i) const { return texts_[size_t(i)]; }
    static constexpr const char *kSection = "R";

private:
    std::vector<std::string> texts_;
    std::vector<CONST_STRPTR> ptrs_;
};

// A table string, "" for a missing one.
std::string TableText(CONST_STRPTR const *table, CONST_STRPTR section, LONG index, struct QvShellBase *base);
// The application's program name of the window (or its parents), "" without one.
std::string ProgName(struct WinContext *wc);

// A main row of buttons with the labels at these text indices (a spec per button, kept in `specs`).
struct TemplateEntry RowEntry(const std::vector<LONG> &labels, std::vector<struct LayoutSpec> &specs,
                              CONST_STRPTR const *table);
// One line of text shown as it is.
struct TemplateEntry DisplayEntry(CONST_STRPTR const *table, LONG chars);
// A one-column list `chars` wide showing `rows` rows, nothing selected in its entry (the caller adds its hook).
struct TemplateEntry ListEntry(CONST_STRPTR const *table, LONG chars, LONG rows);

// The modal description a ready-made requester starts from: this table (taken now, so every text is added
// first), the title at titleIndex, and the run record as the hooks' data; the caller sets its hooks.
struct RequesterDesc ModalDesc(Texts &texts, LONG titleIndex, APTR run);
// Runs it as a modal requester whose scripted answers of this kind go through `step` with the same run record.
UWORD RunReady(struct WinContext *parent, const struct RequesterDesc &rd, ULONG scriptKind,
               decltype(qvs::gui::ReadyMade::step) step, APTR run, struct QvShellBase *base);


} // namespace qvs::ready
