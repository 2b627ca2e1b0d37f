// What the engine's own files share beyond engine.h.
#pragma once

#include "toolkit/engine.h"

namespace qvs::gui {

constexpr UQUAD kMaxDataSize = 16ull << 20;   // a larger data block fails the requester
constexpr LONG kMaxField = 4096;              // no field holds more characters
constexpr ULONG kObjMagic = 0x51564f42;       // 'QVOB'

struct ObjectGroup *CurrentGroup(const Req &r);
void ForEachObject(Req &r, const std::function<void(Obj &)> &fn);
Obj *ObjectById(Req &r, LONG id);
CONST_STRPTR TableString(const Req &r, CONST_STRPTR const *table, CONST_STRPTR section, LONG index);
bool Ended(const Req &r);
std::vector<std::pair<Obj *, int>> FocusOrder(Req &r);
void WalkFocus(Req &r, int dir);
void FocusFirst(Req &r);
bool IsMainRow(const Obj &o);
LONG CancelIndex(const Obj &row);
// fieldChecked: the field's exit check already ran for this press
bool PressButton(Obj &row, LONG index, bool fieldChecked = false);
void PressDefault(Req &r, bool fieldChecked = false);
bool CloseGadget(Req &r);
void Cancel(Req &r);
bool HandleKey(Req &r, UWORD code, UWORD qual, APTR dead);
bool HandleClick(Req &r, LONG x, LONG y, bool down, ULONG secs, ULONG micros);
// A scripted mouse message (IDCMP_MOUSEBUTTONS or IDCMP_MOUSEMOVE) as a person's comes: to the description's
// event hook when there is one, else the default handling.
void ScriptedMouse(Req &r, ULONG cls, UWORD code, LONG x, LONG y);

// objects.cpp: groups and objects
struct ObjectGroup *NewGroup(Req &r, LONG capacity);
void FreeGroup(Req &r, struct ObjectGroup *g);
Obj *NewObject(Req &r, struct ObjectGroup *g, int slot, const struct TemplateEntry &entry,
               CONST_STRPTR const *labels = nullptr, CONST_STRPTR section = nullptr);
void FreeObject(Req &r, Obj *o);
Obj *AddStandardRow(Req &r, struct ObjectGroup *g, LONG style);
// Builds a plain requester from a table (SetupPopupObject, rd_Template): the row, the objects, the item-hook
// events and the layout.
bool BuildPlain(Req &r, const struct TemplateEntry *table, LONG count, struct Hook *itemHook, ReqEndHook endHook,
                ReqValueHook valueHook, const WORD layout[5], bool countsRow);
bool BuildObjects(Req &r, struct ObjectGroup *g, LONG first, const struct TemplateEntry *table, LONG count,
                  CONST_STRPTR const *labels, CONST_STRPTR section, struct Hook *itemHook, bool layoutAfter);

// calls.cpp: the kind's placing of the elements in the object's box
void PlaceObject(Obj &o);

// layout.cpp
void LayoutGroup(Req &r, struct ObjectGroup *g, struct RequesterLayout *layout);

// script.cpp: the answer of a requester just shown; false when there was none
bool RunAnswer(Req &r);
void ServeOpenAnswers(Req &r);

// engine.cpp
Req *NewRequester(struct WinContext *parent, const struct RequesterDesc *desc, UWORD isRequester,
                  const ReadyMade *ready, struct QvShellBase *base);
bool BuildRequester(Req &r);
void ShowRequester(Req &r);
void ServePort(Req &r);
std::string TitleOf(const struct RequesterDesc *desc, struct QvShellBase *base);
struct WinContext *OpenModeless(struct WinContext *parent, const struct RequesterDesc *desc,
                                struct QvShellBase *base);

} // namespace qvs::gui

namespace qvs::gui {
// kinds.cpp
void TypeInto(Obj &o, int field, const std::string &text);
void SetDisplay(Obj &o, const std::string &text, LONG chars);
struct Node *SelectedNode(Obj &o);
// A tab-page holder with pages (sub-objects named by its layout record's member list, one per gadget slot, -1 an empty
// slot): the page object of gadget slot k, the slots filled, and the current page shown with the others hidden.
bool HoldsPages(const Obj &o);
Obj *PageOf(const Obj &o, LONG page);
void FillPageSlots(Obj &o);
void ShowPage(Obj &o);
} // namespace qvs::gui
