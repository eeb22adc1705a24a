// Builds the Carbon events that native input turns into and posts them to the main queue.
// Both back ends use it, and tests use it to inject input.
#pragma once

#include <string>

#include "platform/carbon/AppleEvents.h"
#include "platform/carbon/CarbonEvents.h"

class CarbonEventSource {
 public:
  // The Mac virtual key code of a key a Mac keyboard lacks.
  static constexpr UInt32 kNoMacKey = 0xFF;
  // The most UTF-16 units one key event carries.
  static constexpr size_t kMaxTextUnits = 32;

  // Mouse down, up, moved or dragged at a point of the window's content.
  static void PostMouse(WindowRef theWindow, UInt32 theKind, int theX, int theY, EventMouseButton theButton,
                        UInt32 theClickCount, UInt32 theModifiers);
  // theDelta lines, positive away from the user.
  static void PostWheel(WindowRef theWindow, int theX, int theY, SInt32 theDelta, UInt32 theModifiers);
  // Raw key down or up with the Mac virtual key code and the Mac character code. theText (UTF-8)
  // is what a press typed, carried beside them as kEventParamKeyUnicodes: the characters as they
  // are, those the Mac character set lacks too. Text past what one event holds follows as PostText.
  static void PostRawKey(UInt32 theKind, UInt32 theKeyCode, unsigned char theCharCode, UInt32 theModifiers,
                         const std::string& theText = std::string());
  // Text (UTF-8) that no key press brought, from an input method or a key the keyboard map does
  // not know: a press and a release of no key (kNoMacKey) that type it.
  static void PostText(const std::string& theText, UInt32 theModifiers);
  // The complete modifier state after a modifier key went down or up.
  static void PostModifiersChanged(UInt32 theModifiers);
  // A window event with no parameters beyond the window.
  static void PostWindowEvent(WindowRef theWindow, UInt32 theKind);
  static void PostBoundsChanged(WindowRef theWindow, UInt32 theAttributes);
  static void PostApplicationEvent(UInt32 theKind);
  static void PostAppleEvent(AEEventClass theClass, AEEventID theID);
};
