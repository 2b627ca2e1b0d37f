/* utility: tag lists, hooks, Latin-1 case-insensitive comparison, date conversion, 32-bit arithmetic. */
#ifndef PLAT_UTILITY_H
#define PLAT_UTILITY_H

#include "plat/exec.h"

/* Declares the tag lists, hooks, text comparison, dates and arithmetic that callers share. Options
   travel as arrays of TagItem closed by TAG_DONE, and callbacks as a Hook whose entry glue passes
   the call on to the hook's own function. */
typedef ULONG Tag;

struct TagItem {
    ULONG ti_Tag;
    IPTR  ti_Data;
};
/* Four bytes of tag, four of padding and eight of data: this holds only where pointers have 64
   bits. */
PLAT_STATIC_ASSERT(sizeof(struct TagItem) == 16, "TagItem is 16 bytes");

#define TAG_DONE   0UL
#define TAG_END    0UL
#define TAG_IGNORE 1UL
#define TAG_MORE   2UL
#define TAG_SKIP   3UL
#define TAG_USER   0x80000000UL

/* FilterTagItems logic */
#define TAGFILTER_AND 0
#define TAGFILTER_NOT 1

struct Hook;
typedef IPTR (*HOOKFUNC)(struct Hook *hook, APTR object, APTR message);

struct Hook {
    struct MinNode h_MinNode;
    HOOKFUNC       h_Entry;      /* rt_HookEntry, the entry glue */
    HOOKFUNC       h_SubEntry;   /* the hook's own function */
    APTR           h_Data;
};
/* Two node pointers make 16 bytes, the two functions and h_Data 24 more. */
PLAT_STATIC_ASSERT(sizeof(struct Hook) == 40, "Hook is 40 bytes");

struct ClockData {
    UWORD sec;
    UWORD min;
    UWORD hour;
    UWORD mday;
    UWORD month;
    UWORD year;
    UWORD wday;
};

struct UtilityBase {
    /* Stays first, so that a pointer to the base is also a pointer to its struct Library. */
    struct Library ub_LibNode;
    UBYTE          ub_Language;
    UBYTE          ub_Reserved;
};

PLAT_EXTERN_C_BEGIN

extern struct UtilityBase *UtilityBase;

/* Moves the caller's list pointer on, so pass the address of a copy when the list's start is still
   needed. */
struct TagItem *NextTagItem(struct TagItem **tagListPtr);
struct TagItem *FindTagItem(Tag tagValue, const struct TagItem *tagList);
IPTR  GetTagData(Tag tagValue, IPTR defaultValue, const struct TagItem *tagList);
BOOL  TagInArray(Tag tagValue, const Tag *tagArray);
/* Works on the caller's own list, which is why that is not const here. */
ULONG FilterTagItems(struct TagItem *tagList, const Tag *filterArray, ULONG logic);
struct TagItem *AllocateTagItems(ULONG numTags);
struct TagItem *CloneTagItems(const struct TagItem *tagList);
void  FreeTagItems(struct TagItem *tagList);
void  RefreshTagItemClones(struct TagItem *clone, const struct TagItem *original);

/* The hook entry glue: calls h_SubEntry(hook, object, message). */
IPTR  rt_HookEntry(struct Hook *hook, APTR object, APTR message);
IPTR  CallHookPkt(struct Hook *hook, APTR object, APTR paramPacket);

/* ISO-8859-1 case table */
LONG  Stricmp(CONST_STRPTR string1, CONST_STRPTR string2);
LONG  Strnicmp(CONST_STRPTR string1, CONST_STRPTR string2, LONG length);
UBYTE ToUpper(ULONG character);
UBYTE ToLower(ULONG character);

/* seconds since 1 January 1978, local time */
void  Amiga2Date(ULONG seconds, struct ClockData *result);
/* An unsigned 32-bit count of seconds spans about 136 years, so it runs out in 2114. */
ULONG Date2Amiga(const struct ClockData *date);
ULONG CheckDate(const struct ClockData *date);

LONG  SMult32(LONG arg1, LONG arg2);
ULONG UMult32(ULONG arg1, ULONG arg2);
/* The 64-bit result holds products a LONG cannot: 100000 times 100000 is 10000000000. */
QUAD  SMult64(LONG arg1, LONG arg2);
UQUAD UMult64(ULONG arg1, ULONG arg2);
LONG  SDivMod32(LONG dividend, LONG divisor);   /* the quotient; 0 for a divisor of 0 */
ULONG UDivMod32(ULONG dividend, ULONG divisor);

PLAT_EXTERN_C_END

#endif
