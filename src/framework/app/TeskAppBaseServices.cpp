// Sounds, volumes and muting, the clipboard, opening URLs, and the preferences the framework
// keeps for itself.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/TeskAppBase.h"
#include "core/MacUtils.h"
#include "platform/carbon/CarbonScrap.h"
#include "sound/MusicInterface.h"
#include "sound/SoundInstance.h"
#include "sound/SoundManager.h"

namespace Tesk {

namespace {

// A window position the window system can hold (X11 keeps 16-bit coordinates, as the window
// bounds do); making the window keeps it inside the main display from there. -1 is "centred".
constexpr int k_minWindowCoordinate = -32768;
constexpr int k_maxWindowCoordinate = 32767;

}  // namespace

// A negative sound number becomes a large unsigned id. Without a sound manager, or when the
// manager gives no instance for the id, nothing plays and nothing is reported.
void TeskAppBase::PlaySample(int theSoundNum) {
  if (mSoundManager == nullptr) return;
  SoundInstance* anInstance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(theSoundNum));
  if (anInstance != nullptr) anInstance->Play(false, true);
}

// The pan is set on the instance before Play, so the sound starts at that position. Both missing
// cases (no manager, no instance) return before anything changes.
void TeskAppBase::PlaySample(int theSoundNum, int thePan) {
  if (mSoundManager == nullptr) return;
  SoundInstance* anInstance = mSoundManager->GetSoundInstance(static_cast<unsigned int>(theSoundNum));
  if (anInstance == nullptr) return;
  anInstance->SetPan(thePan);
  anInstance->Play(false, true);
}

double TeskAppBase::GetMusicVolume() { return mMusicVolume; }
double TeskAppBase::GetSfxVolume() { return mSfxVolume; }

void TeskAppBase::SetMusicVolume(double theVolume) {
  mMusicVolume = theVolume;
  if (mMusicInterface != nullptr) mMusicInterface->SetVolume(mMuteCount > 0 ? 0.0 : theVolume);
}

// Works like SetMusicVolume: the stored value survives a mute, and the manager gets 0.0 while
// mMuteCount is above zero.
void TeskAppBase::SetSfxVolume(double theVolume) {
  mSfxVolume = theVolume;
  if (mSoundManager != nullptr) mSoundManager->SetVolume(mMuteCount > 0 ? 0.0 : theVolume);
}

// Reports 0.0 when no sound manager exists yet, for example before Init makes one.
double TeskAppBase::GetMasterVolume() {
  return mSoundManager != nullptr ? mSoundManager->GetMasterVolume() : 0.0;
}

void TeskAppBase::SetMasterVolume(double theVolume) {
  mSfxVolume = theVolume;
  if (mSoundManager != nullptr) mSoundManager->SetMasterVolume(theVolume);
}

bool TeskAppBase::IsMuted() { return mMuteCount > 0; }

// Mutes are counted, so two Mute calls need two Unmute calls. Automatic ones are also counted
// apart, so WriteToRegistry can tell the player's own mutes from them. The setters are called
// again so that they read the new count.
void TeskAppBase::Mute(bool autoMute) {
  ++mMuteCount;
  if (autoMute) ++mAutoMuteCount;
  SetMusicVolume(mMusicVolume);
  SetSfxVolume(mSfxVolume);
}

// The count never drops below zero, and an extra Unmute only reapplies the volumes.
void TeskAppBase::Unmute(bool autoMute) {
  if (mMuteCount > 0) {
    --mMuteCount;
    if (autoMute) --mAutoMuteCount;
  }
  SetMusicVolume(mMusicVolume);
  SetSfxVolume(mSfxVolume);
}

// The clipboard is left alone while a demo plays. The length is size() + 1 so the terminating NUL
// goes into the scrap too.
void TeskAppBase::CopyToClipboard(const std::string& theString) {
  if (mPlayingDemoBuffer) return;
  ClearCurrentScrap();
  ScrapRef aScrap = nullptr;
  if (GetCurrentScrap(&aScrap) != noErr) return;
  PutScrapFlavor(aScrap, kScrapFlavorTypeText, kScrapFlavorMaskNone, theString.size() + 1, theString.c_str());
}

// The buffer is one byte longer than the reported size and is zero-filled, so the text always ends
// in a NUL. Every path, including a failed read that leaves the text empty, goes through
// DemoSyncString before returning.
std::string TeskAppBase::GetClipboard() {
  std::string aText;
  ScrapRef aScrap = nullptr;
  ScrapFlavorFlags aFlags = 0;
  if (!mPlayingDemoBuffer && GetCurrentScrap(&aScrap) == noErr &&
      GetScrapFlavorFlags(aScrap, kScrapFlavorTypeText, &aFlags) == noErr) {
    ByteCount aSize = 0;
    if (GetScrapFlavorSize(aScrap, kScrapFlavorTypeText, &aSize) == noErr) {
      std::vector<char> aData(aSize + 1, 0);
      if (GetScrapFlavorData(aScrap, kScrapFlavorTypeText, &aSize, aData.data()) == noErr) {
        // The position is clamped to the buffer, so a size reported larger than the one first
        // asked for still ends the text inside it.
        aData[std::min<size_t>(aSize, aData.size() - 1)] = 0;
        aText = aData.data();
      }
    }
  }
  DemoSyncString(&aText);
  return aText;
}

// A second request for the URL already being opened returns without launching it again. A
// different URL replaces the pending one and its shutdown flag. The result is true on every path.
bool TeskAppBase::OpenURL(const std::string& theURL, bool shutdownOnOpen) {
  if (mIsOpeningURL && theURL == mOpeningURL) return true;
  mShutdownOnURLOpen = shutdownOnOpen;
  mIsOpeningURL = true;
  mOpeningURL = theURL;
  mOpeningURLTime = GetTickCount();
  LaunchURL(theURL);
  return true;
}

void TeskAppBase::URLOpenFailed(const std::string&) { mIsOpeningURL = false; }

// The shutdown happens only if the OpenURL call that started this open asked for it.
void TeskAppBase::URLOpenSucceeded(const std::string&) {
  mIsOpeningURL = false;
  if (mShutdownOnURLOpen) Shutdown();
}

// Preferences -----------------------------------------------------------------------------------

bool TeskAppBase::RegistryRead(const std::string& theValueName, uint32_t* theType, uint8_t* theValue,
                               uint32_t* theLength) {
  // Each Registry method below forwards unchanged to mRegistry and returns its result.
  return mRegistry.RegistryRead(theValueName, theType, theValue, theLength);
}
bool TeskAppBase::RegistryReadInteger(const std::string& theValueName, int* theValue) {
  return mRegistry.RegistryReadInteger(theValueName, theValue);
}
bool TeskAppBase::RegistryReadIntegerInRange(const std::string& theValueName, int theMin, int theMax,
                                             int* theValue) {
  return mRegistry.RegistryReadIntegerInRange(theValueName, theMin, theMax, theValue);
}
bool TeskAppBase::RegistryReadBoolean(const std::string& theValueName, bool* theValue) {
  return mRegistry.RegistryReadBoolean(theValueName, theValue);
}
bool TeskAppBase::RegistryWrite(const std::string& theValueName, uint32_t theType, const uint8_t* theValue,
                                uint32_t theLength) {
  return mRegistry.RegistryWrite(theValueName, theType, theValue, theLength);
}
bool TeskAppBase::RegistryWriteInteger(const std::string& theValueName, int theValue) {
  return mRegistry.RegistryWriteInteger(theValueName, theValue);
}
bool TeskAppBase::RegistryWriteBoolean(const std::string& theValueName, bool theValue) {
  return mRegistry.RegistryWriteBoolean(theValueName, theValue);
}
bool TeskAppBase::RegistryWriteString(const std::string& theValueName, const std::string& theValue) {
  return mRegistry.RegistryWriteString(theValueName, theValue);
}
void TeskAppBase::RegistryEraseValue(const TeskString& theValueName) {
  mRegistry.RegistryEraseValue(theValueName);
}

void TeskAppBase::WriteToRegistry() {
  // Rounded: a stored 29 reads as 0.29, whose hundredfold is 28.999..., and a truncated write
  // would lower the player's volume by one at every run.
  RegistryWriteInteger("MusicVolume", static_cast<int>(std::lround(mMusicVolume * 100)));
  RegistryWriteInteger("SfxVolume", static_cast<int>(std::lround(mSfxVolume * 100)));
  // Only mutes that are not automatic are stored. With mMuteCount 2 and mAutoMuteCount 1 the value
  // is 1. With 1 and 1 it is 0, so a mute caused by losing focus does not carry over to the next
  // run.
  RegistryWriteInteger("Muted", mMuteCount - mAutoMuteCount >= 1 ? 1 : 0);
  RegistryWriteInteger("ScreenMode", mIsWindowed ? 0 : 1);
  RegistryWriteInteger("PreferredX", mPreferredX);
  RegistryWriteInteger("PreferredY", mPreferredY);
  RegistryWriteInteger("CustomCursors", mCustomCursorsEnabled ? 1 : 0);
  // 0 marks an orderly end. ReadFromRegistry writes 1 at start-up, so a run that never gets here
  // leaves 1 behind, and the next run reads mLastShutdownWasGraceful as false.
  RegistryWriteInteger("InProgress", 0);
  RegistryWriteBoolean("WaitForVSync", mWaitForVSync);
}

// mReadFromRegistry is set first so that Shutdown writes the values back. With an empty registry
// key no value is read, and the fields keep their defaults.
void TeskAppBase::ReadFromRegistry() {
  mReadFromRegistry = true;
  mRegKey = TeskStringToString(GetString("RegistryKey", StringToTeskString(mRegKey)));
  if (!mRegKey.empty()) {
    // A damaged or hand-edited file must not reach the window placement's arithmetic, turn into
    // out-of-range volumes or a mute that never lifts: a number outside its field's range leaves
    // the field at its default, and shutdown writes the run's value over it.
    int aValue = 0;
    // A stored 29 gives 0.29, which WriteToRegistry rounds back to 29.
    if (RegistryReadIntegerInRange("MusicVolume", 0, 100, &aValue)) mMusicVolume = aValue / 100.0;
    if (RegistryReadIntegerInRange("SfxVolume", 0, 100, &aValue)) mSfxVolume = aValue / 100.0;
    // A stored 1 counts as one mute by the player, because mAutoMuteCount is not raised.
    if (RegistryReadIntegerInRange("Muted", 0, 1, &aValue)) mMuteCount = aValue;
    if (RegistryReadIntegerInRange("ScreenMode", 0, 1, &aValue)) mIsWindowed = aValue == 0;
    if (RegistryReadIntegerInRange("PreferredX", k_minWindowCoordinate, k_maxWindowCoordinate, &aValue))
      mPreferredX = aValue;
    if (RegistryReadIntegerInRange("PreferredY", k_minWindowCoordinate, k_maxWindowCoordinate, &aValue))
      mPreferredY = aValue;
    if (RegistryReadIntegerInRange("CustomCursors", 0, 1, &aValue)) EnableCustomCursors(aValue != 0);
    RegistryReadBoolean("WaitForVSync", &mWaitForVSync);
    if (RegistryReadIntegerInRange("InProgress", 0, 1, &aValue)) mLastShutdownWasGraceful = aValue == 0;
  }
  // A screen saver never marks its run as in progress, so it cannot make the next run look as if
  // it ended badly.
  if (!mIsScreenSaver) RegistryWriteInteger("InProgress", 1);
}

}  // namespace Tesk
