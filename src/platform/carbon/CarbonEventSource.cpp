/*
 * Turns native input into Carbon events and posts each one to the main queue, where the event loop
 * takes it. Mouse and wheel events share MakeMouseEvent, which fills in the window and two points
 * worked out from the window's content and structure bounds. Key events share PostKey, which
 * carries the typed text as UTF-16 in chunks that one event can hold. PostRawKey posts one key and
 * hands any text that did not fit to PostText, which splits it into press-and-release pairs of no
 * key. Each event is posted with Post, which gives up the creator's reference, so the queue's own
 * reference keeps the event alive.
 */
#include "platform/carbon/CarbonEventSource.h"

#include "platform/carbon/CarbonWindows.h"
#include "platform/coreservices/MacRoman.h"
#include "platform/coreservices/Utf16.h"
#include "platform/coreservices/Utf8.h"

namespace {

// Posting adds the queue's own reference, so this release drops only the reference that
// CreateEvent gave the caller.
void Post(EventRef theEvent) {
  PostEventToQueue(GetMainEventQueue(), theEvent, kEventPriorityStandard);
  ReleaseEvent(theEvent);
}

// Returns null when no event could be made, and callers then post nothing. The point comes in
// content coordinates and goes out twice: from the structure's corner, and on the screen. Example:
// content at left 100, top 50 under a structure at left 100, top 28, with a click at (10, 5),
// gives a window point of (10, 27) and a global point of (110, 55).
EventRef MakeMouseEvent(WindowRef theWindow, UInt32 theKind, int theX, int theY, UInt32 theModifiers) {
  EventRef anEvent = nullptr;
  if (CreateEvent(nullptr, kEventClassMouse, theKind, 0, 0, &anEvent) != noErr) return nullptr;
  Rect aContent = {0, 0, 0, 0};
  Rect aStructure = {0, 0, 0, 0};
  GetWindowBounds(theWindow, kWindowContentRgn, &aContent);
  GetWindowBounds(theWindow, kWindowStructureRgn, &aStructure);
  // The window location is measured from the structure's corner, title bar included.
  HIPoint aWindowPoint = {static_cast<float>(theX + aContent.left - aStructure.left),
                          static_cast<float>(theY + aContent.top - aStructure.top)};
  HIPoint aGlobalPoint = {static_cast<float>(theX + aContent.left), static_cast<float>(theY + aContent.top)};
  SetEventParameter(anEvent, kEventParamWindowRef, typeWindowRef, sizeof(theWindow), &theWindow);
  SetEventParameter(anEvent, kEventParamWindowMouseLocation, typeHIPoint, sizeof(aWindowPoint),
                    &aWindowPoint);
  SetEventParameter(anEvent, kEventParamMouseLocation, typeHIPoint, sizeof(aGlobalPoint), &aGlobalPoint);
  SetEventParameter(anEvent, kEventParamKeyModifiers, typeUInt32, sizeof(theModifiers), &theModifiers);
  return anEvent;
}

// A raw key event; a press carries the characters of theText from *thePos on, as many whole ones
// as an event holds, and *thePos moves past them.
void PostKey(UInt32 theKind, UInt32 theKeyCode, unsigned char theCharCode, UInt32 theModifiers,
             const std::string& theText, size_t* thePos) {
  EventRef anEvent = nullptr;
  if (CreateEvent(nullptr, kEventClassKeyboard, theKind, 0, 0, &anEvent) != noErr) return;
  char aChar = static_cast<char>(theCharCode);
  SetEventParameter(anEvent, kEventParamKeyCode, typeUInt32, sizeof(theKeyCode), &theKeyCode);
  SetEventParameter(anEvent, kEventParamKeyMacCharCodes, typeChar, 1, &aChar);
  SetEventParameter(anEvent, kEventParamKeyModifiers, typeUInt32, sizeof(theModifiers), &theModifiers);
  // Only a press that is given a position carries text; releases pass null and send the character
  // code alone.
  if (thePos != nullptr && *thePos < theText.size()) {
    UniChar aUnits[CarbonEventSource::kMaxTextUnits];
    size_t aCount = 0;
    // Whole characters only: a character that would overflow the remaining units ends the loop and
    // leaves *thePos in front of it, so a surrogate pair is never split between two events.
    // Example: with 31 units used, a character that needs two units waits for the next event.
    while (*thePos < theText.size()) {
      size_t aNext = *thePos;
      uint16_t aChar16[2];
      // NextUtf8Char moves only the copy aNext; *thePos moves past the character once it is known
      // to fit.
      const size_t aLength = PutUtf16(NextUtf8Char(theText, &aNext), aChar16);
      if (aCount + aLength > CarbonEventSource::kMaxTextUnits) break;
      for (size_t i = 0; i < aLength; ++i) aUnits[aCount++] = aChar16[i];
      *thePos = aNext;
    }
    // 32 units of two bytes are 64 bytes, the largest parameter an event stores, so a full chunk
    // always fits.
    SetEventParameter(anEvent, kEventParamKeyUnicodes, typeUnicodeText, aCount * sizeof(UniChar), aUnits);
  }
  Post(anEvent);
}

}  // namespace

// The button and the click count are added to the shared mouse parameters; if the event could not
// be made, nothing is posted.
void CarbonEventSource::PostMouse(WindowRef theWindow, UInt32 theKind, int theX, int theY,
                                  EventMouseButton theButton, UInt32 theClickCount, UInt32 theModifiers) {
  EventRef anEvent = MakeMouseEvent(theWindow, theKind, theX, theY, theModifiers);
  if (anEvent == nullptr) return;
  SetEventParameter(anEvent, kEventParamMouseButton, typeMouseButton, sizeof(theButton), &theButton);
  SetEventParameter(anEvent, kEventParamClickCount, typeUInt32, sizeof(theClickCount), &theClickCount);
  Post(anEvent);
}

void CarbonEventSource::PostWheel(WindowRef theWindow, int theX, int theY, SInt32 theDelta,
                                  UInt32 theModifiers) {
  EventRef anEvent = MakeMouseEvent(theWindow, kEventMouseWheelMoved, theX, theY, theModifiers);
  if (anEvent == nullptr) return;
  // Only the vertical axis is reported, and theDelta is stored as it was given.
  EventMouseWheelAxis anAxis = kEventMouseWheelAxisY;
  SetEventParameter(anEvent, kEventParamMouseWheelAxis, typeMouseWheelAxis, sizeof(anAxis), &anAxis);
  SetEventParameter(anEvent, kEventParamMouseWheelDelta, typeSInt32, sizeof(theDelta), &theDelta);
  Post(anEvent);
}

void CarbonEventSource::PostRawKey(UInt32 theKind, UInt32 theKeyCode, unsigned char theCharCode,
                                   UInt32 theModifiers, const std::string& theText) {
  // Only a key-down carries text; a key-up is posted with its character code and no Unicode
  // parameter.
  size_t aPos = 0;
  PostKey(theKind, theKeyCode, theCharCode, theModifiers, theText,
          theKind == kEventRawKeyDown ? &aPos : nullptr);
  // Text past the first 32 units follows as PostText presses, after the key's own press, so the
  // order of the characters is kept.
  if (theKind == kEventRawKeyDown && aPos < theText.size()) PostText(theText.substr(aPos), theModifiers);
}

// Each pass posts a press that carries as much text as fits from aPos, then a release with no
// text. Example: 40 ASCII characters go out as a press carrying 32, its release, a press carrying
// 8, and its release.
void CarbonEventSource::PostText(const std::string& theText, UInt32 theModifiers) {
  size_t aPos = 0;
  while (aPos < theText.size()) {
    // The press's Mac character code is that of the first character in its chunk. It is read
    // through a copy of the position, so only PostKey moves aPos.
    size_t aFirst = aPos;
    const unsigned char aCharCode = UnicodeToMacRoman(NextUtf8Char(theText, &aFirst));
    PostKey(kEventRawKeyDown, kNoMacKey, aCharCode, theModifiers, theText, &aPos);
    PostKey(kEventRawKeyUp, kNoMacKey, 0, theModifiers, theText, nullptr);
  }
}

void CarbonEventSource::PostModifiersChanged(UInt32 theModifiers) {
  EventRef anEvent = nullptr;
  if (CreateEvent(nullptr, kEventClassKeyboard, kEventRawKeyModifiersChanged, 0, 0, &anEvent) != noErr)
    return;
  // The event carries the whole modifier state, so a handler does not need to remember the
  // previous one.
  SetEventParameter(anEvent, kEventParamKeyModifiers, typeUInt32, sizeof(theModifiers), &theModifiers);
  Post(anEvent);
}

void CarbonEventSource::PostWindowEvent(WindowRef theWindow, UInt32 theKind) {
  EventRef anEvent = nullptr;
  if (CreateEvent(nullptr, kEventClassWindow, theKind, 0, 0, &anEvent) != noErr) return;
  SetEventParameter(anEvent, kEventParamDirectObject, typeWindowRef, sizeof(theWindow), &theWindow);
  Post(anEvent);
}

void CarbonEventSource::PostBoundsChanged(WindowRef theWindow, UInt32 theAttributes) {
  EventRef anEvent = nullptr;
  if (CreateEvent(nullptr, kEventClassWindow, kEventWindowBoundsChanged, 0, 0, &anEvent) != noErr) return;
  Rect aBounds = {0, 0, 0, 0};
  // The bounds sent are the content rectangle as the window record holds it at the time of
  // posting, not the structure's.
  GetWindowBounds(theWindow, kWindowContentRgn, &aBounds);
  SetEventParameter(anEvent, kEventParamDirectObject, typeWindowRef, sizeof(theWindow), &theWindow);
  SetEventParameter(anEvent, kEventParamAttributes, typeUInt32, sizeof(theAttributes), &theAttributes);
  SetEventParameter(anEvent, kEventParamCurrentBounds, typeQDRectangle, sizeof(aBounds), &aBounds);
  Post(anEvent);
}

void CarbonEventSource::PostApplicationEvent(UInt32 theKind) {
  EventRef anEvent = nullptr;
  if (CreateEvent(nullptr, kEventClassApplication, theKind, 0, 0, &anEvent) != noErr) return;
  Post(anEvent);
}

void CarbonEventSource::PostAppleEvent(AEEventClass theClass, AEEventID theID) {
  EventRef anEvent = nullptr;
  // CreateAppleEventRef wraps the Apple event as a Carbon event, which is then posted like the
  // rest; if wrapping fails, nothing is posted.
  if (CreateAppleEventRef(theClass, theID, &anEvent) != noErr) return;
  Post(anEvent);
}
