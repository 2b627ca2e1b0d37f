// What the index's files share: the character tests through the shell's tables and the entry list's walk.
#pragma once

#include "sections/index.h"
#include "prefs/records.h"

namespace idx {

bool IsBlank(UBYTE c);
UBYTE Upper(UBYTE c);
UBYTE Lower(UBYTE c);
// a letter of ISO 8859-1: a-z, A-Z, 0xC0-0xDE but 0xD7, 0xE0-0xFE but 0xF7
bool IsLetter(UBYTE c);

// the list made an empty one when it has never been
struct List *ListOf(struct PrefList *list);
struct Node *First(struct PrefList *list);
struct Node *Next(struct Node *n);
CONST_STRPTR TextOf(struct Node *n);
bool Marked(const ULONG *pages, LONG page);
// every entry freed with its bitmap; the count 0
void Empty(struct PrefList *list);

} // namespace idx
