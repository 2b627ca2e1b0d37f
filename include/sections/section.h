/* A document section, as far as the text engine uses it; the sections subsystem owns the record. */
#ifndef SCRIBORA_SECTIONS_SECTION_H
#define SCRIBORA_SECTIONS_SECTION_H

#include "plat/exec.h"
#include "prefs/records.h"

PLAT_EXTERN_C_BEGIN

struct te;

struct Section {
    UBYTE              sec_Type;        /* SectionType: first byte */
    UBYTE              sec_Order;
    WORD               sec_Number;
    struct Node        sec_Node;
    char               sec_Name[32];
    struct te         *sec_main;
    struct te         *sec_rmast;
    struct te         *sec_lmast;
    struct SectionPrefs sec_Prefs;
};

PLAT_EXTERN_C_END

#endif
