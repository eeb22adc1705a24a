/*
 * Shows standard alerts through a replaceable back end. A back end set with SetAlertBackend wins;
 * without one, a console back end is used when nobody can answer and an SDL one otherwise.
 * StandardAlert turns the texts and button labels into valid UTF-8 in an AlertRequest, attaches
 * the current owner window under a lock and passes the pressed item out through theItemHit. It
 * returns 0 in every case.
 */
#include "platform/alerts/StandardAlert.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/alerts/AlertBackend.h"
#include "platform/alerts/backend/ConsoleAlertBackend.h"
#include "platform/alerts/backend/SdlAlertBackend.h"
#include "platform/coreservices/Utf8.h"

const char* const kAlertDefaultOKText = "OK";
const char* const kAlertDefaultCancelText = "Cancel";

namespace {

// Atomic, so one thread can set the back end while another shows an alert without a data race.
std::atomic<AlertBackend*> sBackend{nullptr};

// Held while an alert is up: alerts come one at a time, and their owner outlives them. Re-entrant,
// so that an alert raised from within another (a crash report) cannot hang on it.
std::recursive_mutex sOwnerLock;
void* sOwner = nullptr;

bool EnvironmentIs(const char* theName, const char* theValue) {
  const char* aValue = std::getenv(theName);
  return aValue != nullptr && std::strcmp(aValue, theValue) == 0;
}

// Nobody is there to press a button: print the alert and take its default.
bool IsUnattended() {
  // Any non-empty CI value other than "false" or "0" counts as unattended.
  const char* aCI = std::getenv("CI");
  if (aCI != nullptr && aCI[0] != '\0' && std::strcmp(aCI, "false") != 0 && std::strcmp(aCI, "0") != 0)
    return true;
  return EnvironmentIs("TESK_ALERTS", "stderr") || EnvironmentIs("SDL_VIDEODRIVER", "dummy") ||
         EnvironmentIs("SDL_VIDEODRIVER", "offscreen");
}

}  // namespace

void SetAlertBackend(AlertBackend* theBackend) { sBackend.store(theBackend); }

void SetAlertOwner(void* theNativeWindow) {
  std::lock_guard<std::recursive_mutex> aHold(sOwnerLock);
  sOwner = theNativeWindow;
}

AlertBackend& CurrentAlertBackend() {
  if (AlertBackend* aBackend = sBackend.load()) return *aBackend;
  // Both are made on the first call that gets this far; the SDL back end is given the console one.
  static ConsoleAlertBackend sConsole;
  static SdlAlertBackend sSdl(&sConsole);
  if (IsUnattended()) return sConsole;
  return sSdl;
}

OSErr StandardAlert(AlertType theType, const std::string& theError, const std::string& theExplanation,
                    const AlertStdAlertParamRec* theParams, DialogItemIndex* theItemHit) {
  AlertStdAlertParamRec aDefaults;
  const AlertStdAlertParamRec& aParams = theParams != nullptr ? *theParams : aDefaults;
  AlertRequest aRequest;
  aRequest.mType = theType;
  aRequest.mMessage = ValidUtf8(theError);
  aRequest.mExplanation = ValidUtf8(theExplanation);
  // Labels are taken in order up to the first null; with default "Save", a null cancel and other
  // "Quit", only "Save" becomes a button.
  for (const char* aText : {aParams.defaultText, aParams.cancelText, aParams.otherText}) {
    if (aText == nullptr) break;
    aRequest.mButtons.push_back(ValidUtf8(aText));
  }
  // With no labels at all, a single OK button.
  if (aRequest.mButtons.empty()) aRequest.mButtons.push_back(kAlertDefaultOKText);
  aRequest.mDefaultItem = aParams.defaultButton;
  aRequest.mCancelItem = aParams.cancelButton;
  // Held through Show, so SetAlertOwner cannot change the owner while this alert is up.
  std::lock_guard<std::recursive_mutex> aHold(sOwnerLock);
  aRequest.mOwner = sOwner;
  const DialogItemIndex anItem = CurrentAlertBackend().Show(aRequest);
  if (theItemHit != nullptr) *theItemHit = anItem;
  return 0;
}
