// Window records, their properties and the window list; the back end makes them real.
#include "platform/carbon/CarbonWindows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/alerts/StandardAlert.h"
#include "platform/carbon/CarbonBackend.h"
#include "platform/carbon/OpaqueWindowPtr.h"

namespace {

// Index 0 is the front window. Being in this list is what makes a WindowRef live for every call
// below.
std::vector<WindowRef> sWindows;  // front to back

// Liveness is decided by comparing pointers, so a deleted window is rejected without being
// dereferenced.
bool IsLive(WindowRef theWindow) {
  return theWindow != nullptr && std::find(sWindows.begin(), sWindows.end(), theWindow) != sWindows.end();
}

// Alerts belong to the front window on the screen; called whenever the list or a window's
// visibility changes, and before a window is destroyed, which waits for an alert still over it.
void UpdateAlertOwner() {
  for (WindowRef aWindow : sWindows) {
    if (aWindow->mVisible) {
      SetAlertOwner(GetCarbonBackend().AlertOwner(aWindow));
      return;
    }
  }
  SetAlertOwner(nullptr);
}

// Half-open test: a point on the right or bottom edge is outside. For left 10 and right 310, h 310
// misses and h 309 hits.
bool Inside(const Rect& theRect, Point thePoint) {
  return thePoint.h >= theRect.left && thePoint.h < theRect.right && thePoint.v >= theRect.top &&
         thePoint.v < theRect.bottom;
}

}  // namespace

// Linear search by native handle; returns null for a handle that no listed record holds.
WindowRef FindWindowByNative(const void* theNative) {
  for (WindowRef aWindow : sWindows) {
    if (aWindow->mNative == theNative) return aWindow;
  }
  return nullptr;
}

OSStatus RegisterAppearanceClient() { return noErr; }

OSStatus CreateNewWindow(WindowClass theClass, WindowAttributes theAttributes, const Rect* theContentBounds,
                         WindowRef* outWindow) {
  // Checked before anything is allocated, so a bad call leaves nothing behind.
  if (theContentBounds == nullptr || outWindow == nullptr) return paramErr;
  auto* aWindow = new OpaqueWindowPtr;
  aWindow->mClass = theClass;
  aWindow->mAttributes = theAttributes;
  aWindow->mContent = *theContentBounds;
  aWindow->mTarget = NewWindowEventTarget(aWindow);
  // On back-end failure, the event target and the record are undone in reverse order, and the
  // window never enters the list.
  if (!GetCarbonBackend().CreateNativeWindow(aWindow)) {
    DisposeWindowEventTarget(aWindow->mTarget);
    delete aWindow;
    *outWindow = nullptr;
    return memFullErr;
  }
  // A new window goes to the front of the list but is not shown here, so the alert owner is left
  // as it is.
  sWindows.insert(sWindows.begin(), aWindow);
  *outWindow = aWindow;
  return noErr;
}

OSStatus CreateCustomWindow(const WindowDefSpec* theDef, WindowClass theClass, WindowAttributes theAttributes,
                            const Rect* theContentBounds, WindowRef* outWindow) {
  // The window manager draws every frame here, so the definition only names the window.
  if (theDef == nullptr) return paramErr;
  return CreateNewWindow(theClass, theAttributes, theContentBounds, outWindow);
}

void DisposeWindow(WindowRef theWindow) {
  if (!IsLive(theWindow)) return;
  EventRef anEvent = nullptr;
  // Handlers get the closed event while the window is still live and its target still exists.
  if (CreateEvent(nullptr, kEventClassWindow, kEventWindowClosed, 0, 0, &anEvent) == noErr) {
    SetEventParameter(anEvent, kEventParamDirectObject, typeWindowRef, sizeof(theWindow), &theWindow);
    SendEventToEventTarget(anEvent, theWindow->mTarget);
    ReleaseEvent(anEvent);
  }
  if (!IsLive(theWindow)) return;  // a handler disposed of it meanwhile
  // The record leaves the list first, so the new alert owner is picked from the remaining windows
  // before the native window goes.
  sWindows.erase(std::find(sWindows.begin(), sWindows.end(), theWindow));
  UpdateAlertOwner();
  GetCarbonBackend().DestroyNativeWindow(theWindow);
  DisposeWindowEventTarget(theWindow->mTarget);
  delete theWindow;
}

OSStatus SetWindowProperty(WindowRef theWindow, PropertyCreator theCreator, PropertyTag theTag,
                           ByteCount theSize, const void* theBuffer) {
  if (!IsLive(theWindow)) return errInvalidWindowRef;
  // A zero size with a null buffer is allowed and stores an empty value; an existing value under
  // the same creator and tag is replaced.
  if (theSize > 0 && theBuffer == nullptr) return paramErr;
  const auto* aBytes = static_cast<const unsigned char*>(theBuffer);
  theWindow->mProperties[{theCreator, theTag}].assign(aBytes, aBytes + theSize);
  return noErr;
}

OSStatus GetWindowProperty(WindowRef theWindow, PropertyCreator theCreator, PropertyTag theTag,
                           ByteCount theBufferSize, ByteCount* outActualSize, void* outBuffer) {
  if (!IsLive(theWindow)) return errInvalidWindowRef;
  auto it = theWindow->mProperties.find({theCreator, theTag});
  if (it == theWindow->mProperties.end()) return errWindowPropertyNotFound;
  // The full stored size is reported even when the buffer is smaller, so a caller can spot a
  // truncated copy.
  if (outActualSize != nullptr) *outActualSize = it->second.size();
  if (outBuffer != nullptr && !it->second.empty()) {
    // At most theBufferSize bytes are copied: with a stored size of 12 and a buffer of 8, 8 bytes
    // arrive and *outActualSize is 12.
    std::memcpy(outBuffer, it->second.data(), std::min(theBufferSize, it->second.size()));
  }
  return noErr;
}

OSStatus RemoveWindowProperty(WindowRef theWindow, PropertyCreator theCreator, PropertyTag theTag) {
  if (!IsLive(theWindow)) return errInvalidWindowRef;
  return theWindow->mProperties.erase({theCreator, theTag}) > 0 ? noErr : errWindowPropertyNotFound;
}

OSStatus SetWindowTitleWithCString(WindowRef theWindow, const char* theTitle) {
  if (!IsLive(theWindow) || theTitle == nullptr) return paramErr;
  theWindow->mTitle = theTitle;
  GetCarbonBackend().ApplyTitle(theWindow);
  return noErr;
}

void SetWRefCon(WindowRef theWindow, SRefCon theData) {
  if (IsLive(theWindow)) theWindow->mRefCon = theData;
}

// A dead window reads as 0, the same as a stored 0.
SRefCon GetWRefCon(WindowRef theWindow) { return IsLive(theWindow) ? theWindow->mRefCon : 0; }

void ShowWindow(WindowRef theWindow) {
  if (!IsLive(theWindow) || theWindow->mVisible) return;
  // On show, the native window is made visible before it can become the alert owner.
  theWindow->mVisible = true;
  GetCarbonBackend().ApplyVisibility(theWindow);
  UpdateAlertOwner();
}

void HideWindow(WindowRef theWindow) {
  if (!IsLive(theWindow) || !theWindow->mVisible) return;
  // On hide, the alert owner moves off this window before the native window is hidden.
  theWindow->mVisible = false;
  UpdateAlertOwner();
  GetCarbonBackend().ApplyVisibility(theWindow);
}

void SelectWindow(WindowRef theWindow) {
  if (!IsLive(theWindow)) return;
  sWindows.erase(std::find(sWindows.begin(), sWindows.end(), theWindow));
  // The window is moved to the front before the alert owner is recomputed, so the owner follows
  // the new order.
  sWindows.insert(sWindows.begin(), theWindow);
  UpdateAlertOwner();
  GetCarbonBackend().Raise(theWindow);
}

Boolean IsWindowVisible(WindowRef theWindow) { return IsLive(theWindow) && theWindow->mVisible; }
Boolean IsWindowCollapsed(WindowRef theWindow) { return IsLive(theWindow) && theWindow->mCollapsed; }

OSStatus CollapseWindow(WindowRef theWindow, Boolean collapse) {
  if (!IsLive(theWindow)) return errInvalidWindowRef;
  // Any nonzero Boolean counts as true, and the back end is touched only on a real change.
  if (theWindow->mCollapsed != (collapse != 0)) {
    theWindow->mCollapsed = collapse != 0;
    GetCarbonBackend().ApplyVisibility(theWindow);
  }
  return noErr;
}

OSStatus GetWindowBounds(WindowRef theWindow, WindowRegionCode theRegion, Rect* outBounds) {
  if (!IsLive(theWindow)) return errInvalidWindowRef;
  if (outBounds == nullptr || (theRegion != kWindowStructureRgn && theRegion != kWindowContentRgn))
    return paramErr;
  *outBounds = theWindow->mContent;
  if (theRegion == kWindowStructureRgn) {
    // The structure region is the content raised by the title bar. Content top 50 with a bar of 22
    // gives structure top 28; the other sides are unchanged.
    outBounds->top = static_cast<int16_t>(outBounds->top - GetCarbonBackend().TitleBarHeight());
  }
  return noErr;
}

void MoveWindow(WindowRef theWindow, SInt16 h, SInt16 v, Boolean bringToFront) {
  if (!IsLive(theWindow)) return;
  Rect& aContent = theWindow->mContent;
  // Right and bottom are computed from the old left and top before those are overwritten, so the
  // size is kept. Left 10 and right 310 moved to h 100 gives right 400.
  aContent.right = static_cast<int16_t>(h + (aContent.right - aContent.left));
  aContent.bottom = static_cast<int16_t>(v + (aContent.bottom - aContent.top));
  aContent.left = h;
  aContent.top = v;
  GetCarbonBackend().ApplyBounds(theWindow);
  if (bringToFront) SelectWindow(theWindow);
}

void SizeWindow(WindowRef theWindow, SInt16 width, SInt16 height, Boolean) {
  if (!IsLive(theWindow)) return;
  // The top-left corner stays and only right and bottom move; the trailing Boolean is ignored.
  theWindow->mContent.right = static_cast<int16_t>(theWindow->mContent.left + width);
  theWindow->mContent.bottom = static_cast<int16_t>(theWindow->mContent.top + height);
  GetCarbonBackend().ApplyBounds(theWindow);
}

WindowRef FrontWindow() { return sWindows.empty() ? nullptr : sWindows.front(); }
// The list draws no line between floating and other windows, so this is the same as the front
// window.
WindowRef FrontNonFloatingWindow() { return FrontWindow(); }

WindowRef GetNextWindow(WindowRef theWindow) {
  auto it = std::find(sWindows.begin(), sWindows.end(), theWindow);
  // Returns null both for a window not in the list and for the last window.
  if (it == sWindows.end() || ++it == sWindows.end()) return nullptr;
  return *it;
}

void GetGlobalMouse(Point* outPoint) {
  if (outPoint != nullptr) *outPoint = GetCarbonBackend().GlobalMouse();
}

// Hit testing walks front to back and stops at the first visible, uncollapsed window whose
// structure holds the point. With content top 50, left 10, bottom 250, right 310 and a bar of 22,
// point v 40, h 100 lies only in the bar strip and gives inDrag.
WindowPartCode FindWindow(Point thePoint, WindowRef* outWindow) {
  if (outWindow != nullptr) *outWindow = nullptr;
  for (WindowRef aWindow : sWindows) {
    if (!aWindow->mVisible || aWindow->mCollapsed) continue;
    Rect aStructure;
    if (GetWindowBounds(aWindow, kWindowStructureRgn, &aStructure) != noErr || !Inside(aStructure, thePoint))
      continue;
    if (outWindow != nullptr) *outWindow = aWindow;
    return Inside(aWindow->mContent, thePoint) ? inContent : inDrag;
  }
  return inNoWindow;
}
