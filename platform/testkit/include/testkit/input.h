// The test kit's input: typing, keys, the mouse and ticks go through the input server as a person's would;
// Settle waits until everything injected has been handled; screenshots and pixel probes show the result.
#pragma once

#include "plat/display.h"
#include "plat/intuition.h"

#include <initializer_list>
#include <string>

namespace rt_test {

// Types ISO-8859-1 text into the active window through the default keymap: for each character the
// qualifier keys it needs are pressed first (their own RAWKEY presses and releases, Shift 0x60, Alt 0x64,
// Control 0x63), then the key goes down and up. "\n" is Return. Answers false for a character the keymap
// cannot type (nothing of it is sent).
bool TypeText(const char *text);
void KeyDown(UWORD raw, UWORD qualifier = 0);
void KeyUp(UWORD raw, UWORD qualifier = 0);

// Screen coordinates of the front screen.
void MouseMove(LONG x, LONG y);
void MouseDown(LONG x, LONG y, UWORD button = 0x68);
void MouseUp(LONG x, LONG y, UWORD button = 0x68);
void Click(LONG x, LONG y, UWORD button = 0x68);
void Drag(LONG x0, LONG y0, LONG x1, LONG y1);
// Window coordinates.
void ClickIn(struct Window *w, LONG x, LONG y);

// Menus of the window's strip, as a person picks them: the right button goes down on the first number's
// menu title, every number but the last is picked with a left click while the right button is held, and
// the right button is let go over the last one. Numbers are FULLMENUNUM values. False when one is not there.
bool PickMenus(struct Window *w, std::initializer_list<ULONG> numbers);
bool PickMenu(struct Window *w, ULONG menu, ULONG item, ULONG sub = NOSUB);
// A MENUPICK with this code posted to the window as the menus send one, without the mouse or a verify round.
bool PostMenuPick(struct Window *w, UWORD code);

// n INTUITICKS events (independent of the clock).
void Tick(int n = 1);

// Waits (real time) until the input is handled, the other tasks' window ports are empty with their owners
// waiting again, no task waits with a signal it waits for already come (a message posted to any port of it, a
// reply, a timer come due) and none that waited before is running: what was posted before Settle has been
// handled when it returns (README). Fails the test after `millis`.
void Settle(unsigned millis = 5000);

// Composed pixels and screenshots.
ULONG ScreenPixel(struct Screen *s, LONG x, LONG y);
bool SaveScreenshot(struct Screen *s, const std::string &hostPath);

} // namespace rt_test
