// Events, handlers, targets, the main queue and the event-loop timers.
#include "platform/carbon/CarbonEvents.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/carbon/CarbonBackend.h"
#include "platform/carbon/CarbonWindows.h"
#include "platform/carbon/OpaqueWindowPtr.h"
#include "platform/coreservices/CoreServices.h"

namespace {

// At most ten parameters per event: SetEventParameter refuses an eleventh new name with
// memFullErr, and setting an existing name again reuses its slot.
constexpr int k_MaxParams = 10;
// A key press's text (kEventParamKeyUnicodes) is the largest: up to 32 UTF-16 units.
constexpr ByteCount k_MaxParamSize = 64;

// A parameter's bytes are copied into the event itself, at most k_MaxParamSize of them, so the
// caller's buffer need not outlive the call.
struct EventParam {
  OSType mName;
  OSType mType;
  ByteCount mSize;
  alignas(8) unsigned char mData[k_MaxParamSize];
};

}  // namespace

// The count is atomic and the queue has a lock, so events can be retained and released on more
// than one thread. When the count reaches zero, the event goes back to the pool rather than to the
// heap.
struct OpaqueEventRef {
  UInt32 mClass = 0;
  UInt32 mKind = 0;
  EventTime mWhen = 0.0;
  std::atomic<int> mRefCount{0};
  int mNumParams = 0;
  EventParam mParams[k_MaxParams];
};

// mRemoved marks a handler that was removed while events may be dispatching; Sweep frees it later,
// so a DispatchOn walk never reads a freed handler.
struct OpaqueEventHandlerRef {
  EventTargetRef mTarget = nullptr;
  EventHandlerUPP mProc = nullptr;
  std::vector<EventTypeSpec> mTypes;
  void* mUserData = nullptr;
  bool mRemoved = false;
};

// A target owns its handlers and deletes them along with itself. Once mDisposed is set,
// SendEventToEventTarget refuses the target, but the object lives on until the next Sweep.
struct OpaqueEventTargetRef {
  ~OpaqueEventTargetRef() {
    for (OpaqueEventHandlerRef* aHandler : mHandlers) delete aHandler;
  }
  WindowRef mWindow = nullptr;  // null for the application and the dispatcher
  std::vector<OpaqueEventHandlerRef*> mHandlers;
  bool mDisposed = false;
};

// Times are in microseconds on the UpTime clock. A one-shot timer that has fired gets UINT64_MAX,
// so it is never due again, yet it stays in the list until it is removed.
struct OpaqueEventLoopTimerRef {
  EventLoopTimerUPP mProc = nullptr;
  void* mUserData = nullptr;
  uint64_t mNextFire = 0;
  uint64_t mInterval = 0;  // 0: fires once
  bool mRemoved = false;
};

struct OpaqueEventQueueRef {
  ~OpaqueEventQueueRef() {
    for (EventRef anEvent : mEvents) delete anEvent;
  }
  std::mutex mLock;
  std::deque<EventRef> mEvents;
};

// mFiring counts nested FireTimers passes; while it is above zero, removed timers are only marked,
// because a pass is walking the list.
struct OpaqueEventLoopRef {
  ~OpaqueEventLoopRef() {
    for (OpaqueEventLoopTimerRef* aTimer : mTimers) delete aTimer;
  }
  std::vector<OpaqueEventLoopTimerRef*> mTimers;
  int mFiring = 0;
};

namespace {

// Time comes from the Core Services clock, which tests script, so timers and event stamps follow
// scripted time too.
uint64_t NowMicroseconds() { return AbsoluteToNanoseconds(UpTime()) / 1000; }

// Events are made for every timer tick; reusing them keeps the loop free of allocations.
std::mutex sEventPoolLock;
std::vector<std::unique_ptr<OpaqueEventRef>> sEventPool;

// The application and dispatcher targets are statics with no window; window targets are made on
// the heap by NewWindowEventTarget.
OpaqueEventTargetRef sApplicationTarget;
OpaqueEventTargetRef sDispatcherTarget;
OpaqueEventQueueRef sMainQueue;
OpaqueEventLoopRef sMainLoop;

// Handlers and targets removed while an event is being dispatched are freed afterwards.
int sDispatchDepth = 0;
// Disposed window targets wait here until Sweep deletes them, after the outermost dispatch has
// returned.
std::vector<EventTargetRef> sDeadTargets;

// Set by activation and deactivation events as they are sent, and read by GetFrontProcess.
std::atomic<bool> sFrontProcess{true};

// A name appears at most once in an event, because SetEventParameter reuses a name's slot.
EventParam* FindParam(EventRef theEvent, OSType theName) {
  for (int i = 0; i < theEvent->mNumParams; ++i) {
    if (theEvent->mParams[i].mName == theName) return &theEvent->mParams[i];
  }
  return nullptr;
}

// A handler installed with an empty type list matches nothing.
bool Matches(const OpaqueEventHandlerRef* theHandler, UInt32 theClass, UInt32 theKind) {
  for (const EventTypeSpec& aSpec : theHandler->mTypes) {
    if (aSpec.eventClass == theClass && aSpec.eventKind == theKind) return true;
  }
  return false;
}

// Frees the removed handlers of the application, the dispatcher and each window still in the
// window list, then deletes the dead targets, whose destructors free the handlers they still hold.
// Every call comes when no dispatch is running, so no DispatchOn walk holds a pointer that this
// frees.
void Sweep() {
  auto aSweepList = [](std::vector<OpaqueEventHandlerRef*>& theList) {
    auto aEnd = std::remove_if(theList.begin(), theList.end(), [](OpaqueEventHandlerRef* h) {
      if (!h->mRemoved) return false;
      delete h;
      return true;
    });
    theList.erase(aEnd, theList.end());
  };
  aSweepList(sApplicationTarget.mHandlers);
  aSweepList(sDispatcherTarget.mHandlers);
  for (WindowRef aWindow = FrontWindow(); aWindow != nullptr; aWindow = GetNextWindow(aWindow)) {
    aSweepList(aWindow->mTarget->mHandlers);
  }
  for (EventTargetRef aTarget : sDeadTargets) delete aTarget;
  sDeadTargets.clear();
}

// Null when the parameter is missing or is not of window type.
WindowRef WindowParam(EventRef theEvent, OSType theName) {
  WindowRef aWindow = nullptr;
  if (GetEventParameter(theEvent, theName, typeWindowRef, nullptr, sizeof(aWindow), nullptr, &aWindow) !=
      noErr) {
    return nullptr;
  }
  return aWindow;
}

// Keyboard events go to the frontmost visible window; with none, they go to the application.
WindowRef FocusWindow() {
  for (WindowRef aWindow = FrontWindow(); aWindow != nullptr; aWindow = GetNextWindow(aWindow)) {
    if (IsWindowVisible(aWindow)) return aWindow;
  }
  return nullptr;
}

// A mouse event that the dispatcher hands to a window says where the pointer is in the window
// too, from its structure's corner, as the system's dispatcher adds it: a program may post one
// that has the screen position alone.
void AddWindowMouseLocation(EventRef theEvent, WindowRef theWindow) {
  // A location already present, such as the one MakeMouseEvent sets, is kept as it is.
  if (FindParam(theEvent, kEventParamWindowMouseLocation) != nullptr) return;
  HIPoint aWhere = {0, 0};
  if (GetEventParameter(theEvent, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof(aWhere), nullptr,
                        &aWhere) != noErr)
    return;
  Rect aStructure = {0, 0, 0, 0};
  if (GetWindowBounds(theWindow, kWindowStructureRgn, &aStructure) != noErr) return;
  // Example: a screen point of (110, 55) over a structure at left 100, top 28 gives (10, 27).
  const HIPoint aWindowPoint = {aWhere.x - aStructure.left, aWhere.y - aStructure.top};
  SetEventParameter(theEvent, kEventParamWindowMouseLocation, typeHIPoint, sizeof(aWindowPoint),
                    &aWindowPoint);
}

// Where the dispatcher sends an event first.
EventTargetRef RouteFromDispatcher(EventRef theEvent) {
  WindowRef aWindow = nullptr;
  UInt32 aClass = theEvent->mClass;
  // Window events name their window directly, and mouse and command events carry it as
  // kEventParamWindowRef; keyboard events, and commands with no window, go to the focus window.
  // Any other class, or no window at all, lands on the application target.
  if (aClass == kEventClassWindow) {
    aWindow = WindowParam(theEvent, kEventParamDirectObject);
  } else if (aClass == kEventClassMouse) {
    aWindow = WindowParam(theEvent, kEventParamWindowRef);
    if (aWindow != nullptr) AddWindowMouseLocation(theEvent, aWindow);
  } else if (aClass == kEventClassKeyboard) {
    aWindow = FocusWindow();
  } else if (aClass == kEventClassCommand) {
    aWindow = WindowParam(theEvent, kEventParamWindowRef);
    if (aWindow == nullptr) aWindow = FocusWindow();
  }
  return aWindow != nullptr ? aWindow->mTarget : &sApplicationTarget;
}

// Runs the matching handlers from the last installed to the first, so a newer handler sees the
// event first; the first status other than eventNotHandledErr ends the walk and is returned.
OSStatus DispatchOn(EventTargetRef theTarget, EventRef theEvent) {
  // Index loop: a handler may install or remove handlers while it runs.
  for (size_t i = theTarget->mHandlers.size(); i-- > 0;) {
    // Guards the index in case the list is shorter than when the walk began. Handlers installed
    // during the walk sit past i, so they do not run for this event.
    if (i >= theTarget->mHandlers.size()) continue;
    OpaqueEventHandlerRef* aHandler = theTarget->mHandlers[i];
    if (aHandler->mRemoved || !Matches(aHandler, theEvent->mClass, theEvent->mKind)) continue;
    // Handlers get a null call reference.
    OSStatus aStatus = aHandler->mProc(nullptr, theEvent, aHandler->mUserData);
    if (aStatus != eventNotHandledErr) return aStatus;
  }
  return eventNotHandledErr;
}

// Fires every timer that is due at one moment, read at the start, in install order. A timer that a
// callback installs is reached in the same pass, but it fires only if it is already due at that
// moment.
void FireTimers() {
  uint64_t aNow = NowMicroseconds();
  ++sMainLoop.mFiring;
  for (size_t i = 0; i < sMainLoop.mTimers.size(); ++i) {
    OpaqueEventLoopTimerRef* aTimer = sMainLoop.mTimers[i];
    if (aTimer->mRemoved || aNow < aTimer->mNextFire) continue;
    if (aTimer->mInterval == 0) {
      // A one-shot timer is pushed to the end of time instead of being removed from the list.
      aTimer->mNextFire = UINT64_MAX;
    } else {
      // A late timer fires once and keeps its rhythm, as a run-loop timer does.
      uint64_t aMissed = (aNow - aTimer->mNextFire) / aTimer->mInterval + 1;
      aTimer->mNextFire += aMissed * aTimer->mInterval;
    }
    // The callback may remove this timer or others; while mFiring is held they are only marked, so
    // the pointers in the list stay valid.
    aTimer->mProc(aTimer, aTimer->mUserData);
  }
  // Only the outermost pass deletes marked timers: a nested pass, from a callback that runs the
  // loop, would otherwise shift the list under the outer index.
  if (--sMainLoop.mFiring == 0) {
    auto aEnd =
        std::remove_if(sMainLoop.mTimers.begin(), sMainLoop.mTimers.end(), [](OpaqueEventLoopTimerRef* t) {
          if (!t->mRemoved) return false;
          delete t;
          return true;
        });
    sMainLoop.mTimers.erase(aEnd, sMainLoop.mTimers.end());
  }
}

bool TypeListed(EventRef theEvent, ItemCount theNumTypes, const EventTypeSpec* theList) {
  // A null list accepts any event.
  if (theList == nullptr) return true;
  for (ItemCount i = 0; i < theNumTypes; ++i) {
    if (theList[i].eventClass == theEvent->mClass && theList[i].eventKind == theEvent->mKind) return true;
  }
  return false;
}

// Returns the first queued event of a listed type, front first, where high-priority posts sit.
// Pulling removes it, so the queue's reference passes to the caller; a peek leaves it in the queue
// and takes no reference.
EventRef TakeEvent(ItemCount theNumTypes, const EventTypeSpec* theList, bool pull) {
  std::lock_guard<std::mutex> aGuard(sMainQueue.mLock);
  for (auto it = sMainQueue.mEvents.begin(); it != sMainQueue.mEvents.end(); ++it) {
    if (!TypeListed(*it, theNumTypes, theList)) continue;
    EventRef anEvent = *it;
    if (pull) sMainQueue.mEvents.erase(it);
    return anEvent;
  }
  return nullptr;
}

}  // namespace

// Window targets are made and dropped by the window functions.
EventTargetRef NewWindowEventTarget(WindowRef theWindow) {
  EventTargetRef aTarget = new OpaqueEventTargetRef;
  aTarget->mWindow = theWindow;
  return aTarget;
}

// Marks the target and all its handlers, so sends to it fail and its handlers stop running at
// once. The next Sweep deletes it, right away when no dispatch is running.
void DisposeWindowEventTarget(EventTargetRef theTarget) {
  theTarget->mDisposed = true;
  for (OpaqueEventHandlerRef* aHandler : theTarget->mHandlers) aHandler->mRemoved = true;
  sDeadTargets.push_back(theTarget);
  if (sDispatchDepth == 0) Sweep();
}

// Takes a pooled event when one is free and allocates one otherwise. Either way it is reset, with
// no parameters and one reference for the caller; a zero time stamps it with the current event
// time.
OSStatus CreateEvent(void*, UInt32 theClass, UInt32 theKind, EventTime theWhen, UInt32, EventRef* outEvent) {
  if (outEvent == nullptr) return paramErr;
  EventRef anEvent = nullptr;
  {
    std::lock_guard<std::mutex> aGuard(sEventPoolLock);
    if (!sEventPool.empty()) {
      anEvent = sEventPool.back().release();
      sEventPool.pop_back();
    }
  }
  if (anEvent == nullptr) anEvent = new OpaqueEventRef;
  anEvent->mClass = theClass;
  anEvent->mKind = theKind;
  anEvent->mWhen = theWhen != 0.0 ? theWhen : GetCurrentEventTime();
  anEvent->mNumParams = 0;
  anEvent->mRefCount.store(1);
  *outEvent = anEvent;
  return noErr;
}

EventRef RetainEvent(EventRef theEvent) {
  if (theEvent != nullptr) theEvent->mRefCount.fetch_add(1);
  return theEvent;
}

void ReleaseEvent(EventRef theEvent) {
  // fetch_sub returns the count as it was before, so 1 means this was the last reference, and the
  // event goes back to the pool.
  if (theEvent == nullptr || theEvent->mRefCount.fetch_sub(1) != 1) return;
  std::lock_guard<std::mutex> aGuard(sEventPoolLock);
  sEventPool.emplace_back(theEvent);
}

UInt32 GetEventClass(EventRef theEvent) { return theEvent->mClass; }
UInt32 GetEventKind(EventRef theEvent) { return theEvent->mKind; }
EventTime GetEventTime(EventRef theEvent) { return theEvent->mWhen; }

OSStatus SetEventParameter(EventRef theEvent, OSType theName, OSType theType, ByteCount theSize,
                           const void* theData) {
  // More than 64 bytes, or a nonzero size with no data, is refused with paramErr.
  if (theEvent == nullptr || theSize > k_MaxParamSize || (theSize > 0 && theData == nullptr)) return paramErr;
  EventParam* aParam = FindParam(theEvent, theName);
  if (aParam == nullptr) {
    if (theEvent->mNumParams == k_MaxParams) return memFullErr;
    aParam = &theEvent->mParams[theEvent->mNumParams++];
    aParam->mName = theName;
  }
  // Setting a name again replaces its type and bytes in place.
  aParam->mType = theType;
  aParam->mSize = theSize;
  if (theSize > 0) std::memcpy(aParam->mData, theData, theSize);
  return noErr;
}

OSStatus GetEventParameter(EventRef theEvent, OSType theName, OSType theDesiredType, OSType* outActualType,
                           ByteCount theBufferSize, ByteCount* outActualSize, void* outData) {
  if (theEvent == nullptr) return paramErr;
  const EventParam* aParam = FindParam(theEvent, theName);
  if (aParam == nullptr) return eventParameterNotFoundErr;
  // The types must match unless typeWildCard is asked for.
  if (theDesiredType != typeWildCard && theDesiredType != aParam->mType) return paramErr;
  if (outActualType != nullptr) *outActualType = aParam->mType;
  if (outActualSize != nullptr) *outActualSize = aParam->mSize;
  // At most theBufferSize bytes are copied, while outActualSize reports the full stored size, so a
  // caller can tell that the copy was cut short.
  if (outData != nullptr) std::memcpy(outData, aParam->mData, std::min(theBufferSize, aParam->mSize));
  return noErr;
}

// Seconds since start-up, in steps of one microsecond.
EventTime GetCurrentEventTime() { return static_cast<EventTime>(NowMicroseconds()) / 1e6; }

EventTargetRef GetApplicationEventTarget() { return &sApplicationTarget; }
EventTargetRef GetEventDispatcherTarget() { return &sDispatcherTarget; }
EventTargetRef GetWindowEventTarget(WindowRef theWindow) {
  return theWindow != nullptr ? theWindow->mTarget : nullptr;
}

// Appends the handler, so DispatchOn tries the newest handler first. A zero count with a null list
// installs a handler that matches nothing.
OSStatus InstallEventHandler(EventTargetRef theTarget, EventHandlerUPP theHandler, ItemCount theNumTypes,
                             const EventTypeSpec* theList, void* theUserData, EventHandlerRef* outRef) {
  if (theTarget == nullptr || theHandler == nullptr || (theNumTypes > 0 && theList == nullptr))
    return paramErr;
  auto* aHandler = new OpaqueEventHandlerRef;
  aHandler->mTarget = theTarget;
  aHandler->mProc = theHandler;
  aHandler->mTypes.assign(theList, theList + theNumTypes);
  aHandler->mUserData = theUserData;
  theTarget->mHandlers.push_back(aHandler);
  if (outRef != nullptr) *outRef = aHandler;
  return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef theHandler) {
  // Removing a handler twice is refused with paramErr. During a dispatch the handler is only
  // marked, and it is freed when the outermost send ends.
  if (theHandler == nullptr || theHandler->mRemoved) return paramErr;
  theHandler->mRemoved = true;
  if (sDispatchDepth == 0) Sweep();
  return noErr;
}

OSStatus SendEventToEventTarget(EventRef theEvent, EventTargetRef theTarget) {
  if (theEvent == nullptr || theTarget == nullptr || theTarget->mDisposed) return paramErr;
  // Activation and deactivation update the front-process flag even when no handler takes the
  // event.
  if (theEvent->mClass == kEventClassApplication) {
    if (theEvent->mKind == kEventAppActivated) sFrontProcess = true;
    if (theEvent->mKind == kEventAppDeactivated) sFrontProcess = false;
  }
  // The depth count holds back freeing until the outermost send returns, so a handler may remove
  // itself or dispose of its window in the middle of a dispatch.
  ++sDispatchDepth;
  OSStatus aStatus = eventNotHandledErr;
  // An event sent to the dispatcher goes first to the dispatcher's own handlers; only if none of
  // them handled it does it go to the target that RouteFromDispatcher picks.
  if (theTarget == &sDispatcherTarget) {
    aStatus = DispatchOn(&sDispatcherTarget, theEvent);
    if (aStatus == eventNotHandledErr) theTarget = RouteFromDispatcher(theEvent);
  }
  if (theTarget != &sDispatcherTarget) {
    aStatus = DispatchOn(theTarget, theEvent);
    // Events a window leaves alone go on to the application.
    if (aStatus == eventNotHandledErr && theTarget->mWindow != nullptr && !theTarget->mDisposed) {
      aStatus = DispatchOn(&sApplicationTarget, theEvent);
    }
  }
  if (--sDispatchDepth == 0) Sweep();
  return aStatus;
}

EventQueueRef GetMainEventQueue() { return &sMainQueue; }
EventQueueRef GetCurrentEventQueue() { return &sMainQueue; }

OSStatus PostEventToQueue(EventQueueRef theQueue, EventRef theEvent, EventPriority thePriority) {
  if (theQueue == nullptr || theEvent == nullptr) return paramErr;
  // The queue takes its own reference, so the poster releases its own afterwards, as Post does.
  RetainEvent(theEvent);
  std::lock_guard<std::mutex> aGuard(theQueue->mLock);
  // A high-priority post goes ahead of every queued event, including earlier high-priority posts.
  if (thePriority == kEventPriorityHigh) {
    theQueue->mEvents.push_front(theEvent);
  } else {
    theQueue->mEvents.push_back(theEvent);
  }
  return noErr;
}

ItemCount GetNumEventsInQueue(EventQueueRef theQueue) {
  std::lock_guard<std::mutex> aGuard(theQueue->mLock);
  return theQueue->mEvents.size();
}

// Each turn pumps native input, fires due timers and looks for a listed event; with none, it
// sleeps on the Core Services clock and tries again. A negative timeout waits for ever, and a zero
// timeout makes exactly one pass.
OSStatus ReceiveNextEvent(ItemCount theNumTypes, const EventTypeSpec* theList, EventTimeout theTimeout,
                          Boolean pullEvent, EventRef* outEvent) {
  CarbonBackend& aBackend = GetCarbonBackend();
  const uint64_t aStart = NowMicroseconds();
  for (;;) {
    aBackend.PumpEvents();
    FireTimers();
    EventRef anEvent = TakeEvent(theNumTypes, theList, pullEvent != 0);
    if (anEvent != nullptr) {
      // A pulled event handed to the caller leaves its reference with the caller; one pulled with
      // nowhere to put it is released here.
      if (outEvent != nullptr) {
        *outEvent = anEvent;
      } else if (pullEvent) {
        ReleaseEvent(anEvent);
      }
      return noErr;
    }
    if (theTimeout >= 0.0 && NowMicroseconds() - aStart >= static_cast<uint64_t>(theTimeout * 1e6)) {
      return eventLoopTimedOutErr;
    }
    CoreServicesClock().SleepUntil(UpTime() + 1000000);
  }
}

EventLoopRef GetMainEventLoop() { return &sMainLoop; }

// Delays and intervals are in seconds, rounded to the nearest microsecond, and an interval that
// rounds to 0 makes a one-shot timer. Example: a delay of 0.25 and an interval of 1/60 fire first
// 250000 microseconds from now, then every 16667.
OSStatus InstallEventLoopTimer(EventLoopRef theLoop, EventTimerInterval theFireDelay,
                               EventTimerInterval theInterval, EventLoopTimerUPP theProc, void* theUserData,
                               EventLoopTimerRef* outTimer) {
  if (theLoop == nullptr || theProc == nullptr || theFireDelay < 0.0 || theInterval < 0.0) return paramErr;
  auto* aTimer = new OpaqueEventLoopTimerRef;
  aTimer->mProc = theProc;
  aTimer->mUserData = theUserData;
  aTimer->mNextFire = NowMicroseconds() + static_cast<uint64_t>(theFireDelay * 1e6 + 0.5);
  aTimer->mInterval = static_cast<uint64_t>(theInterval * 1e6 + 0.5);
  theLoop->mTimers.push_back(aTimer);
  if (outTimer != nullptr) *outTimer = aTimer;
  return noErr;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef theTimer) {
  // Only timers of the main loop are found, and a timer already marked removed is refused. Inside
  // FireTimers the timer is only marked; otherwise it is deleted at once.
  auto it = std::find(sMainLoop.mTimers.begin(), sMainLoop.mTimers.end(), theTimer);
  if (it == sMainLoop.mTimers.end() || theTimer->mRemoved) return paramErr;
  if (sMainLoop.mFiring > 0) {
    theTimer->mRemoved = true;
  } else {
    delete theTimer;
    sMainLoop.mTimers.erase(it);
  }
  return noErr;
}

OSStatus GetCurrentProcess(ProcessSerialNumber* outPSN) {
  if (outPSN == nullptr) return paramErr;
  *outPSN = {0, 2};
  return noErr;
}

OSStatus GetFrontProcess(ProcessSerialNumber* outPSN) {
  if (outPSN == nullptr) return paramErr;
  // Another process is in front while this one is deactivated.
  *outPSN = sFrontProcess ? ProcessSerialNumber{0, 2} : ProcessSerialNumber{0, 1};
  return noErr;
}

OSStatus SameProcess(const ProcessSerialNumber* thePSN1, const ProcessSerialNumber* thePSN2,
                     Boolean* outResult) {
  if (thePSN1 == nullptr || thePSN2 == nullptr || outResult == nullptr) return paramErr;
  *outResult =
      thePSN1->highLongOfPSN == thePSN2->highLongOfPSN && thePSN1->lowLongOfPSN == thePSN2->lowLongOfPSN;
  return noErr;
}
