/* "story.dob": one text frame of a story flow. The frames of a flow share one text edit (the flow te), which
 * holds every paragraph and line of the flow; each line carries the number of the frame it lies in, and a
 * frame's text area lends it the frame's rectangle. Frames are chained in creation order; a frame's number is
 * the count of live frames before it (a deleted frame keeps its place in the chain for its undo step). */
#ifndef SB_STORIES_STORY_H
#define SB_STORIES_STORY_H

#include <stddef.h>
#include "graphics/geo.h"
#include "objects/dob.h"
#include "prefs/records.h"
#include "stories/textarea.h"

PLAT_EXTERN_C_BEGIN

struct te;
struct WinContext;
struct WinHandler;
struct RenderContext;
struct DocObject;
struct ShellClass;
struct QvShellBase;
struct Hook;

#define STORY_CLASS "story.dob"
#define STORY_MINHEIGHT 36   /* 1/20 inch: no frame is lower, nor narrower */

/* StoryRecord.sr_State */
#define SFS_OVERFLOW 0x1     /* the flow's text runs past this frame's bottom and no frame follows */

/* StoryFrame.sf_Flags */
#define SFF_EDITING       0x0001
#define SFF_NEW           0x0008   /* created, not laid out yet */
#define SFF_MARKS         0x00F0   /* kept by the undo-state methods */
#define SFF_POINTERACTIVE 0x0100
#define SFF_LINKPENDING   0x0200
#define SFF_RELAYOUT      0x0400   /* settings re-applied at the next device change */
#define SFF_LINKCLICK     0x0800   /* the pointer tool's double click started a link (STORYA_LinkClick) */

/* The stored frame record (its layout is the document's): a frame's first 284 bytes. */
struct StoryRecord {
    ULONG             sr_Reserved;   /* 0 */
    struct Rect32     sr_Rect;       /* 1/720 inch */
    ULONG             sr_Link;       /* the flow's number in a store, 0 unnumbered */
    ULONG             sr_Position;   /* the frame's place in its flow in a store */
    ULONG             sr_State;      /* SFS_ */
    struct StoryPrefs sr_Prefs;      /* fill, line, text format, wrap words (the wrap mode, not the flow code), name */
};
PLAT_STATIC_ASSERT(sizeof(struct StoryRecord) == 284, "the frame record is 284 bytes");
PLAT_STATIC_ASSERT(offsetof(struct StoryRecord, sr_Rect) == 4, "the rectangle at 4");
PLAT_STATIC_ASSERT(offsetof(struct StoryRecord, sr_Link) == 20, "the link number at 20");
PLAT_STATIC_ASSERT(offsetof(struct StoryRecord, sr_Position) == 24, "the position at 24");
PLAT_STATIC_ASSERT(offsetof(struct StoryRecord, sr_State) == 28, "the state at 28");
PLAT_STATIC_ASSERT(offsetof(struct StoryRecord, sr_Prefs) == 32, "the settings at 32");

/* where the text sits in the frame */
struct FramePlacement {
    LONG              fp_Inset[4];   /* left, top, right, bottom: device pixels */
    LONG              fp_Width;      /* 1/720 inch */
    LONG              fp_Height;
    struct TextArea  *fp_Area;
};

struct StoryFrame {
    struct StoryRecord    sf_Record;
    struct FramePlacement sf_Place;
    struct te            *sf_TE;        /* the flow's */
    struct WinContext    *sf_Window;
    struct MemPool       *sf_Pool;      /* the window's */
    struct RenderContext *sf_Render;
    struct DocObject     *sf_Owner;
    struct StoryFrame    *sf_Next, *sf_Prev;
    ULONG                 sf_NewText;
    struct WinHandler    *sf_Handler;
    UWORD                 sf_Flags;
    LONG                  sf_Scroll[3]; /* the flow te's left, top and total width while this frame holds them */
    ULONG                 sf_ClickSecs, sf_ClickMicros;
    WORD                  sf_CaretFrame;
    WORD                  sf_Marker;    /* the link marker of the remembered press */
};
PLAT_STATIC_ASSERT(offsetof(struct StoryFrame, sf_Record) == 0, "the record first");

/* the story's attributes (STORYA_): objects/dob.h */
#define STORY_SETTINGSSIZE 212

/* STORYM_TEXTCHANGED {-1, delta} */
struct storyTextChanged { ULONG MethodID; SIPTR st_Minus1; SIPTR st_Delta; };
/* STORYM_LINKFRAME {object, mode}: mode 0 after the receiver, 1 before it */
struct storyLink { ULONG MethodID; APTR sl_Object; SIPTR sl_Mode; };
/* STORYM_SETFRAME, STORYM_FRAMEPAGE {frame} */
struct storyFrameNo { ULONG MethodID; IPTR sn_Frame; };
/* STORYM_FINDFRAME {x, y}: document units */
struct storyPoint { ULONG MethodID; SIPTR sp_X, sp_Y; };
/* STORYM_CHECKFIT {line} */
struct storyLine { ULONG MethodID; struct TextLine *sl_Line; };
/* STORYM_MATCHLINK {number} */
struct storyMatch { ULONG MethodID; IPTR sm_Link; };

struct ShellClass *story_MakeClass(struct QvShellBase *base);
IPTR story_Dispatch(struct Hook *hook, APTR object, APTR message);

/* ---- the chain (stories/storychain.cpp) -------------------------------------------------------- */
BOOL story_IsLive(const struct StoryFrame *f);
struct StoryFrame *story_FirstFrame(struct StoryFrame *f);   /* the first live frame of f's chain, or NULL */
struct StoryFrame *story_NextFrame(struct StoryFrame *f);    /* the next live frame, or NULL */
struct StoryFrame *story_PrevFrame(struct StoryFrame *f);
LONG story_FrameNumber(struct StoryFrame *f);                 /* live frames before f */
struct StoryFrame *story_LiveFrame(struct StoryFrame *f, LONG n);   /* live frame n of f's chain, or NULL */
struct StoryFrame *story_FrameOf(APTR object);                /* a story object's frame, NULL for another */
void story_CalcInsets(struct StoryFrame *f);
void story_AreaRect(const struct StoryFrame *f, struct Rect32 *r);   /* left, top, placement width, height */
BOOL story_IsLoneEmpty(struct StoryFrame *f);
LONG story_FindFrame(struct StoryFrame *f, LONG x, LONG y);   /* document units; -1 none */
struct TextLine *story_LastLineInFrame(struct StoryFrame *f, LONG n, struct TextLine *start, LONG limit);
void story_ResizeLayout(struct StoryFrame *f);               /* after a resize by a drag */

/* ---- the class's algorithms (stories/story.cpp) -------------------------------------------------- */
LONG story_ResizeToText(struct StoryFrame *f, LONG delta);   /* the applied change */
BOOL story_RemoveTrailingFrames(struct StoryFrame *f);       /* TRUE: an edited frame went */
void story_SetFrame(struct StoryFrame *f, UWORD n);          /* STORYM_SETFRAME's work */
void story_SetBackPen(struct StoryFrame *f);

/* ---- storage (stories/storyio.cpp) ----------------------------------------------------------------
 * A frame in a document: STRY (the 284-byte record, little-endian), SCLS (the placement, 40 bytes), CELL, the
 * flow's paragraphs with the first frame of the flow written, CLLE. Link numbers tie a flow's frames together in
 * a store (0: never matched), positions order its chain. */
struct IFFHandle;
LONG story_Write(struct StoryFrame *f, struct IFFHandle *iff, IPTR mode);   /* 0 or the iffparse code */
/* At the STRY chunk: the record (at most its 284 bytes), then the chunks to CLLE, where the parser is left.
 * 0, -4 out of memory, -8 a chunk that is not the frame's before CLLE, else the parser's code. */
LONG story_Read(struct StoryFrame *f, struct IFFHandle *iff);
BOOL story_AttachRead(struct StoryFrame *f, struct te *join);   /* stories/story.cpp */
BOOL story_FinishRead(struct StoryFrame *f);

/* ---- editing (stories/storyedit.cpp) ---------------------------------------------------------- */
struct dobActivate;
struct dobTextRect;
IPTR story_Activate(struct ShellClass *cl, struct StoryFrame *f, struct dobActivate *msg);
IPTR story_HandleInput(struct ShellClass *cl, struct StoryFrame *f, struct dobActivate *msg);
IPTR story_Deactivate(struct ShellClass *cl, struct StoryFrame *f, struct dobActivate *msg);
struct te *story_EnterText(struct StoryFrame *f);
void story_LeaveText(struct StoryFrame *f);
IPTR story_DrawTextRect(struct StoryFrame *f, struct dobTextRect *msg);

PLAT_EXTERN_C_END

#endif
