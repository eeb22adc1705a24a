// What the tests ask of the X server directly, as another client would: the colour of a pixel
// on the screen and a window manager's close request. libX11 is loaded at run time, the way
// SDL itself loads it; its headers stay out of the tests, whose names they would clash with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace XScreen {

// False when libX11 cannot be loaded.
bool Available();
// The pixel at (x, y) of the screen as 0xRRGGBB; 0xFFFFFFFF when it cannot be read.
uint32_t ReadScreenPixel(int x, int y);
// Whether the pixel at (x, y) shows theColor within theTolerance per channel, once it does (at
// most TeskTest::kWaitSeconds); theLast, when given, gets the last pixel read.
bool ShowsSoon(int x, int y, uint32_t theColor, int theTolerance, uint32_t* theLast = nullptr);
// The whole screen as 0xRRGGBB words, top row first; false when it cannot be read.
bool ReadScreen(std::vector<uint32_t>* thePixels, int* theWidth, int* theHeight);
// theWindow's picture as 0xRRGGBB words, top row first, as it is on the screen; false when it
// cannot be read (it is not shown).
bool ReadWindow(unsigned long theWindow, std::vector<uint32_t>* thePixels, int* theWidth, int* theHeight);
// The X window behind an SDL window; 0 when there is none.
unsigned long XWindowOf(SDL_Window* theWindow);
// Asks the X window to close, as a window manager does when its close box is clicked.
bool RequestClose(unsigned long theWindow);
// The window named theName anywhere on the screen now (a window manager's frame may hold it); 0
// when there is none.
unsigned long FindWindowNamed(const std::string& theName);
// Whether theWindow is mapped and on the screen (under a window manager: managed and shown).
bool IsShown(unsigned long theWindow);
// The window that theWindow says it belongs to (its WM_TRANSIENT_FOR); 0 for none.
unsigned long TransientFor(unsigned long theWindow);
// Presses and releases theKey ("Return", "Escape") in theWindow, as the keyboard would there.
bool SendKey(unsigned long theWindow, const char* theKey);

}  // namespace XScreen
