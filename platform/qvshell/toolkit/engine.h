// The requester engine's internal interface: requesters, objects and their kinds, attribute targets, the
// scripted-answer steps and the object-tree dump. Everything here runs on the requester's own process.
#pragma once

#include "windows/window.h"

#include "plat/graphics.h"
#include "plat/reqscript.h"

#include <functional>
#include <string>
#include <vector>

namespace qvs::gui {

struct Req;
struct Obj;

// ---- script steps ----------------------------------------------------------------------------------------

// One step of a scripted answer: the verb and its words, quotes taken off ("set 3 \"12\"" → set, 3, 12).
struct Step {
    std::string verb;
    std::vector<std::string> args;
    std::string text;   // the line as written, for "[REQ] failed" lines
};

// What a step did.
enum StepResult {
    STEP_DONE = 0,     // applied; the requester goes on
    STEP_ENDED = 1,    // the requester ended
    STEP_FAILED = 2,   // refused or wrong: the answer fails ("[REQ] failed ...")
    STEP_UNKNOWN = 3,  // not this handler's: the next one is asked
};

// ---- kinds of object --------------------------------------------------------------------------------------

// An element of an object (a button, a field, a box, a label): what gs_Element points at.
struct Element {
    Obj *owner = nullptr;
    int index = 0;
    std::string label;    // its text as shown
    std::string text;     // a field's contents
    LONG left = 0, top = 0, width = 0, height = 0;   // window coordinates
    LONG maxLength = 0;   // fields: at most this many characters (capped at 4096)
    LONG state = 0;       // boxes: 0/1; buttons: pressed
};

// The function table of an object kind. Every entry may be NULL (nothing to do).
struct KindOps {
    const char *name;   // as the dump writes it: row fields check cycle popup ...
    // Builds the elements from the entry (labels, fields, initial value); false fails the object.
    bool (*create)(Obj &o);
    // The natural size in pixels from the requester font.
    void (*measure)(Obj &o, LONG &width, LONG &height);
    // The box is set: places the elements inside it.
    void (*place)(Obj &o);
    void (*draw)(Obj &o, struct RastPort *rp);
    // A mouse button press or release at window coordinates (x, y) inside the object: true when taken.
    bool (*click)(Obj &o, LONG x, LONG y, bool down, bool twice);
    // A key while the object has the focus (field: its index): true when taken.
    bool (*key)(Obj &o, UWORD code, UWORD qualifier, const char *chars, LONG count);
    // A step of a scripted answer aimed at this object (set, choose, toggle, slide, click, ...).
    StepResult (*step)(Obj &o, const Step &step, std::string &why);
    // The kind's part of its dump line, after "id kind [hidden] [disabled] box l,t,w,h".
    void (*dump)(const Obj &o, std::string &out);
    // Attributes: true when the id is the kind's.
    bool (*set)(Obj &o, ULONG id, IPTR value);
    bool (*get)(const Obj &o, ULONG id, IPTR *store);
    IPTR (*method)(Obj &o, const IPTR *msg);   // DoShellMethodA-style messages: msg[0] is the id
    void (*dispose)(Obj &o);
    bool focusable;   // takes part in Tab (fields, text boxes)
    // After a press the kind took hold of (HoldMouse): the moves and the release (a select-up, the window
    // going inactive, NULL when the requester goes first); the engine lets go after a release.
    void (*track)(Obj &o, const struct IntuiMessage *im) = nullptr;
};
const KindOps *KindFor(UWORD kind);   // NULL for an unknown kind

// An object: the shell's part, then the RequesterObject the program sees (pub points right after it).
struct Obj {
    const KindOps *ops = nullptr;
    Req *req = nullptr;
    struct ObjectGroup *group = nullptr;
    int slot = 0;
    struct TemplateEntry entry {};          // a copy
    std::vector<struct LayoutSpec> specs;   // copies of te_Spec (W2 of them for rows and multi-field objects)
    std::string label;                      // own label; empty = none
    std::vector<Element> elems;
    bool hidden = false, disabled = false;
    bool placed = false;                    // moved by the program: layout keeps its box
    LONG extraLeft = 0;                     // ResizeObject's width added left of the contents
    LONG minimum = 0, maximum = 0;          // sliders, gauges
    LONG top = 0, visible = 0, total = 0;   // lists, sliders
    struct List *items = nullptr;           // lists, cycles from a List
    LONG pressedRow = -1;                   // panel lists: the row of the press held, for its drag messages
    LONG knobGrab = -1;                     // lists: the pointer's offset in the scroller's knob while dragged
    struct Hook *rowHook = nullptr, *selectHook = nullptr, *validHook = nullptr, *changeHook = nullptr;
    APTR moveFunc = nullptr;                // slider move call-back (object, level)
    std::vector<int> members;               // frames and grids: member slots (-1 next row)
    std::string display;                    // displays
    APTR kindData = nullptr;                // the kind's own record
    struct RequesterObject *pub = nullptr;
};
Obj *ObjOf(struct RequesterObject *pub);    // NULL for anything the engine did not make
const Obj *ObjOf(const struct RequesterObject *pub);

// ---- requesters -------------------------------------------------------------------------------------------

// Calls a ready-made requester adds to the script steps and the dump (the file browser's "file", a list's
// "row"): asked before the object steps.
struct ReadyMade {
    ULONG scriptKind = RQK_MODAL;
    StepResult (*step)(Req &r, const Step &step, std::string &why, APTR data) = nullptr;
    void (*dump)(const Req &r, std::string &out, APTR data) = nullptr;
    APTR data = nullptr;
};

// A requester's private state (WinPrivate::engine of its context).
struct Req {
    struct WinContext *wc = nullptr;
    struct QvShellBase *base = nullptr;
    struct RequesterDesc desc {};
    struct RequesterLayout *layout = nullptr;    // in the window pool
    std::vector<struct ObjectGroup *> groups;    // every group made for it (freed with it)
    struct TextFont *font = nullptr;             // the requester font (the screen's)
    LONG fontHeight = 8, charWidth = 8;
    std::string title, key;
    ULONG scriptKind = RQK_MODAL;
    const ReadyMade *ready = nullptr;
    Obj *focus = nullptr;
    int focusField = 0;
    bool closeHookMode = false;                  // the init hook replaced GUI 88: desc 88 is the close hook
    bool closeHookCalled = false;
    bool ended = false;
    LONG result = REQ_CANCEL;
    bool built = false;                          // the init hook or template building succeeded
    LONG innerWidth = 0, innerHeight = 0;
    // the shell's own
    struct Hook userHook {};                     // the description's event hook (no data word)
    LONG nextLabel = 1;                          // the next unused string after the title
    Obj *lastClickObj = nullptr;
    ULONG lastSecs = 0, lastMicros = 0;
    bool inSteps = false;                        // a scripted answer's steps are running
    ReqValueHook valueHook = nullptr;            // SetupPopupObject's, after an accepted end
    struct Window *parentWindow = nullptr;
    bool parentBusy = false;
    bool laidOut = false;                        // FinishRequesterLayout ran
    LONG cursorY = 0;                            // ResetRequesterLayout clears it
    LONG hGap = 4, vGap = 4;
    int beeps = 0;
    bool doubleClickOK = false;                  // a double click in a list presses the default button
    // A window whose messages go to a hook while a person answers a modal requester (asl's
    // ASLFR_IntuiMsgFunc): (hook, IntuiMessage *, requester), replied after the hook.
    struct Window *sideWindow = nullptr;
    struct Hook *sideHook = nullptr;
    Obj *held = nullptr;                         // holds the mouse: moves and the release go to it
    bool heldReportedMouse = false;              // the window's own WFLG_REPORTMOUSE meanwhile
};
Req *ReqOf(struct WinContext *wc);   // NULL for a window that is no requester of the engine

// The object that holds window point (x, y) in the current group, or NULL.
Obj *ObjectAt(Req &r, LONG x, LONG y);
// The message the default handling serves now (NULL: a scripted step).
const struct IntuiMessage *InputMessage();
// An object takes the mouse until the release: the window reports moves meanwhile.
void HoldMouse(Obj &o);
// Hands a move or release to the object holding the mouse (true when one held it); a release lets go.
bool TrackHeld(Req &r, const struct IntuiMessage *im);
// Ends the requester with result (the end flag and GUI 48), as a hook would.
void EndRequester(Req &r, LONG result);
// Redraws one object / the whole requester.
void DrawObject(Obj &o);
void DrawRequester(Req &r);
// The requester font's width of a text.
LONG TextWidth(const Req &r, const std::string &text);
// Pens of the requester's window (DrawInfo order, STDPEN_).
UBYTE Pen(const Req &r, int which);

// A change a person made: pre-change check, value, then the object's hook (or GUI 80). Programmatic changes
// never come here.
bool UserChange(Obj &o, LONG newValue, LONG element);
// Calls the object hook of the entry (or GUI 80) with the kind's arguments.
IPTR CallObjectHook(Obj &o, IPTR a, IPTR b, IPTR c);
// Scrolls a list so that its row is in sight (nothing for -1 or a row it shows); no redraw.
void ShowListRow(Obj &o, LONG row);
// Scrolls a list by rows (the wheel: three a notch), kept inside its rows, drawn again when it moved.
void ScrollListBy(Obj &o, LONG rows);
bool IsListKind(const Obj &o);

// Moves the focus (field exit check first): false when the string check refused the exit.
bool LeaveField(Req &r);
void FocusField(Req &r, Obj *o, int field);

// The texts of the shell's own labels (section "B" of sa_AppStrings2, built-in English without it).
const char *ShellLabel(struct WinContext *wc, int index);

// ---- attribute targets -------------------------------------------------------------------------------------

// What a pointer given to SetGuiAttrsA / GetGuiAttr / EnableGuiGadget is.
enum TargetType { TGT_NONE, TGT_OBJECT, TGT_ELEMENT, TGT_SCROLLER, TGT_GUIOBJECT };

// A GUI class (popup, icon strip, panel, file requester): set/get/method of its objects.
struct GuiTargetOps {
    IPTR (*set)(APTR object, const struct TagItem *tags);
    BOOL (*get)(APTR object, ULONG id, IPTR *store);
    IPTR (*method)(APTR object, APTR message);
};

void RegisterTarget(struct QvShellBase *base, const void *p, TargetType type, APTR owner,
                    const GuiTargetOps *ops = nullptr);
void UnregisterTarget(struct QvShellBase *base, const void *p);
TargetType TargetOf(struct QvShellBase *base, const void *p, APTR *owner, const GuiTargetOps **ops = nullptr);

// ---- running --------------------------------------------------------------------------------------------------

// A modal requester as DoModalRequester runs it, with the script kind and steps of a ready-made one.
UWORD RunModal(struct WinContext *parent, const struct RequesterDesc *desc, const ReadyMade *ready,
               struct QvShellBase *base);

// The object-tree dump.
std::string Dump(const Req &r);

// The non-interactive switch: the title and lines go to the console and the requester answers its cancel.
bool NonInteractive();
void SayOnConsole(const std::string &title, const std::vector<std::string> &lines);

// Set-up and tear-down with the library.
bool InitGui(struct QvShellBase *base);
void FreeGui(struct QvShellBase *base);

} // namespace qvs::gui
