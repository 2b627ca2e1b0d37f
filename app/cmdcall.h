// What the dispatcher's handlers share: the call record of one command (the frame's values live in it, never
// in statics, since commands nest), the cell bracket, the guards and the undo step.
#pragma once

#include "app/dispatch.h"
#include "app/window.h"
#include "text/te.h"

struct AppShared;

namespace cmdx {

struct Call {
    struct WinContext *wc;
    struct CTAppData  *ad;
    struct CommandMsg *msg;     // the caller's message: handlers may rewrite a1 for the notice
    LONG               undo;    // what the handler's und_Begin answered, -1 none
    ULONG              notice;  // the tool window to tell after the command, 0 none
    ULONG              noticeCommand;
    ULONG cmd() const { return msg->cm_Command; }
    IPTR a1() const { return msg->cm_Arg1; }
    IPTR a2() const { return msg->cm_Arg2; }
    IPTR a3() const { return msg->cm_Arg3; }
    struct te *te() const { return ad->ad_CurTE; }
    struct AppShared *shared() const { return static_cast<struct AppShared *>(ad->ad_CmdHook.h_Data); }
};

// The cell bracket around a text command: the cell's or frame's text edit is current inside it.
class Bracket {
public:
    explicit Bracket(struct CTAppData *ad);
    ~Bracket();
    Bracket(const Bracket &) = delete;
    Bracket &operator=(const Bracket &) = delete;
private:
    struct CTAppData *ad_;
    struct te *te_ = nullptr, *saved_ = nullptr;
};

// Guards: true when the command must do nothing.
bool TableSelection(const Call &c);
bool TableState(const Call &c);
bool ObjectEditing(const Call &c);
bool MasterPage(const Call &c);
bool BodyText(const Call &c);
bool NotMain(const Call &c);

// Begins the handler's undo step; false when the user abandoned (the handler then does nothing).
bool UndoStep(Call &c, WORD action, HOOKFUNC hook, LONG data, APTR extra);

// The caret mode of the current text edit, -1 without one.
WORD CaretMode(const Call &c);
// The tool bar's mode in the display settings (0 none, 1 icon strip, 2 paragraph panel).
UBYTE ToolBarMode(const struct CTAppData *ad);
// Selects button n of a group of the tool bar's icon strip when the tool bar shows it.
void SelectToolButton(struct CTAppData *ad, ULONG group, LONG n);
void BusyOn(const Call &c);
void BusyOff(const Call &c);

LONG Lower(Call &c);   // commands 0 to 114
LONG Upper(Call &c);   // commands 115 to 329

} // namespace cmdx
