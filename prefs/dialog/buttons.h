// What the Buttons page's two files share.
#pragma once

#include "pagekit.h"

#include "prefs/buttonspage.h"

#include <string>

namespace bsp {

struct ButtonsPageState *StateOf(struct RequesterObject *object);
struct ButtonsPageState *StateOf(struct TabbedPages *tp);
// The shown strip's buttons as the panel's list.
struct List *ButtonList(struct ButtonsPageState *st);
LONG CountOf(struct List *list);
struct StripButton *ButtonOf(struct Node *n);
bool HasData(struct Node *n);   // a 232-byte node
// The strip panel's list taken off and put back with a row selected (and redrawn).
void Detach(struct ButtonsPageState *st);
void Attach(struct ButtonsPageState *st, LONG selected);
void Redraw(struct RequesterObject *panel);
// A button's row text: the command's display name, the data, or "" (Type Specs shows its own text).
std::string Text(const struct Node *n);
struct Node *NewNode(ULONG size);   // through the test seam

} // namespace bsp
