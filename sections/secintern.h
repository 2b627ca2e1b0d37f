// What the section list's files share.
#pragma once
#include "sections/sections.h"

struct AppShared;

// the section whose sec_Node this is
struct Section *sect_OfNode(struct Node *n);
// the default name of a section type (the section strings' entry type + 2)
CONST_STRPTR sect_TypeName(struct AppShared *shared, WORD type);
// the print dialog's remembered range back to every page of every section
void sect_ResetPrintRange(struct CTAppData *ad);
