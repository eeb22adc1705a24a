// Demo recording and playback of the application object: the command stream,
// its replay by update count, and the .dmo file around it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/DemoCharField.h"
#include "app/DemoCommands.h"
#include "app/DemoTimeLeft.h"
#include "app/TeskAppBase.h"
#include "core/MTRand.h"
#include "core/MacUtils.h"
#include "core/NumberText.h"
#include "core/Registry.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "graphics/SysFont.h"
#include "platform/corefoundation/PreferencesFile.h"
#include "widgets/WidgetManager.h"

namespace Tesk {

namespace {

// Longest text a 16-bit string length carries; longer synchronised texts are cut
// here so that the recording and its replay see the same text.
const size_t k_MaxSyncStringLength = 32767;

int32_t BitsLeft(const Buffer& theBuffer) { return theBuffer.mDataBitSize - theBuffer.mReadBitPos; }

// Replay stops for good: later commands are never due and every required one fails.
// theHasLeft: the run has left the recording (not the end of the file), which is reported.
// A run that goes on is the player's from here: their input acts, what only the playback keys
// undo (a pause, a speed, a fast-forward and its silence) ends with the playback, and the window
// is taken as it really is (a recording's minimise left in force would keep the run asleep). A run
// that is shutting down stays a replay: what its shutdown stores was the recording's.
void StopReplay(TeskAppBase* theApp, bool theHasLeft) {
  Buffer& aBuffer = theApp->mDemoBuffer;
  aBuffer.mReadBitPos = aBuffer.mDataBitSize;
  theApp->mDemoNeedsCommand = true;
  if (theApp->mDemoStopUpdate >= 0) return;
  theApp->mDemoStopUpdate = theApp->mUpdateCount;
  theApp->mDemoReplayLeft = theHasLeft;
  const bool isHandedOver = theApp->mPlayingDemoBuffer && !theApp->mShutdown;
  if (theHasLeft) {
    std::fprintf(
        stderr,
        "demo: the replay left the recording at update %d (command %d, number %d, due at update %d); "
        "%s\n",
        theApp->mUpdateCount, theApp->mDemoCommandCount, theApp->mDemoCmdNum, theApp->mLastDemoUpdateCnt,
        isHandedOver ? "the player has the game from here" : "it stops here");
  }
  if (!isHandedOver) return;
  theApp->mPlayingDemoBuffer = false;
  theApp->mPaused = false;
  theApp->mUpdateMultiplier = 1.0;
  theApp->EndFastForward();
  theApp->mWindowStatePending = true;
}

// The timing bits that start a command at the current update: fillers carry gaps of more
// than 15 ticks.
void WriteDemoTicks(TeskAppBase* theApp) {
  Buffer& aBuffer = theApp->mDemoBuffer;
  while (theApp->mUpdateCount - theApp->mLastDemoUpdateCnt > k_DemoMaxTimingTicks) {
    aBuffer.WriteNumBits(k_DemoMaxTimingTicks, 4);
    theApp->mLastDemoUpdateCnt += k_DemoMaxTimingTicks;
    aBuffer.WriteNumBits(0, 1);
    aBuffer.WriteNumBits(DEMO_IDLE, 5);
    ++theApp->mDemoCommandCount;
  }
  aBuffer.WriteNumBits(theApp->mUpdateCount - theApp->mLastDemoUpdateCnt, 4);
  theApp->mLastDemoUpdateCnt = theApp->mUpdateCount;
  ++theApp->mDemoCommandCount;
}

// Little-endian reads from the bytes of a demo file.
class DemoFileReader {
 public:
  explicit DemoFileReader(const std::string& theBytes) : mBytes(theBytes) {}

  size_t Left() const { return mBytes.size() - mPos; }
  bool ReadLong(uint32_t* theValue) {
    if (Left() < 4) return false;
    *theValue = 0;
    for (int i = 0; i < 4; ++i) *theValue |= static_cast<uint32_t>(Byte(mPos++)) << (8 * i);
    return true;
  }
  bool ReadShort(uint32_t* theValue) {
    if (Left() < 2) return false;
    *theValue = static_cast<uint32_t>(Byte(mPos) | (Byte(mPos + 1) << 8));
    mPos += 2;
    return true;
  }
  // Up to theCount bytes, fewer at the end of the file.
  std::string ReadText(size_t theCount) {
    if (theCount > Left()) theCount = Left();
    std::string aText(mBytes, mPos, theCount);
    mPos += theCount;
    return aText;
  }
  const uint8_t* Here() const { return reinterpret_cast<const uint8_t*>(mBytes.data()) + mPos; }
  void Skip(size_t theCount) { mPos += theCount; }

 private:
  uint8_t Byte(size_t thePos) const { return static_cast<uint8_t>(mBytes[thePos]); }

  const std::string& mBytes;
  size_t mPos = 0;
};

// The largest demo file read. Even a pointer that moves and a button that changes at every update
// (a long move is 34 bits, a button 10) with a preference read every second writes under 6 bytes
// an update, 2 MB an hour at 100 updates a second: 64 MiB is more than a day of such play, so a
// larger file is no recording of this program. It also keeps the stream's 32-bit bit positions
// far from their end.
constexpr size_t k_MaxDemoFileBytes = size_t{64} << 20;

// The bytes of theFile, read so that nothing holds the start (see ReadRegularFile: a pipe with no
// writer, a device or a file past k_MaxDemoFileBytes is refused unread). Returns why it cannot be
// a demo; empty when its bytes were read. isMissing: there is no such file.
std::string ReadDemoFile(const std::string& theFile, std::string* theBytes, bool* isMissing) {
  std::string aWhy;
  const PreferencesFile::FileRead aRead =
      PreferencesFile::ReadRegularFile(theFile, k_MaxDemoFileBytes, theBytes, &aWhy);
  *isMissing = aRead == PreferencesFile::FileRead::Missing;
  if (aRead == PreferencesFile::FileRead::TooLarge)
    return StrFormat("it is larger than %zu MiB, which no recording reaches", k_MaxDemoFileBytes >> 20);
  return aWhy;
}

// The text as an alert can show it: printable ASCII as it is, any other byte as \xHH.
std::string EscapedText(const std::string& theText) {
  std::string anEscaped;
  for (char aChar : theText) {
    const unsigned char aByte = static_cast<unsigned char>(aChar);
    if (aByte >= 0x20 && aByte < 0x7F) {
      anEscaped += aChar;
    } else {
      anEscaped += StrFormat("\\x%02X", aByte);
    }
  }
  return anEscaped;
}

// Reads the whole command stream as the replay will: every command whole, with a number and
// field values the recorder writes, the stream ending on the last byte's zero padding, and the
// commands' ticks adding up to the recorded length, which the recorder makes them reach. A file
// cut short or damaged in its commands fails one of these here, before a run starts on it.
// Returns why the stream cannot be replayed; empty when it can.
std::string CheckDemoStream(const Buffer& theStream, int32_t theDemoLength) {
  theStream.SeekFront();
  auto aHas = [&theStream](int64_t theBits) { return BitsLeft(theStream) >= theBits; };
  auto aRead = [&theStream](int theBits, bool isSigned = false) {
    return theStream.ReadNumBits(theBits, isSigned);
  };
  int64_t aTicks = 0;
  int aCommand = 0;
  std::string aWhy;
  while (aWhy.empty() && !theStream.AtEnd()) {
    // No command fits in fewer than 8 bits: there, only the last byte's padding is left.
    if (!aHas(8)) {
      const int32_t aPadding = theStream.mReadBitPos;
      if (aRead(BitsLeft(theStream)) == 0) break;
      theStream.mReadBitPos = aPadding;
    }
    ++aCommand;
    auto aWhere = [&]() {
      return StrFormat("command %d (due at update %lld)", aCommand, static_cast<long long>(aTicks));
    };
    if (!aHas(6)) {
      aWhy = "it is cut short inside " + aWhere();
      break;
    }
    aTicks += aRead(4);
    const bool isShort = aRead(1) != 0;
    if (!aHas(isShort ? 1 : 5)) {
      aWhy = "it is cut short inside " + aWhere();
      break;
    }
    const int aNumber = aRead(isShort ? 1 : 5);
    // The fields' widths, then what their values may be.
    bool isKnown = true;
    bool isWhole = true;
    auto aField = [&](int theBits, bool isSigned = false) {
      if (!isWhole || !aHas(theBits)) {
        isWhole = false;
        return 0;
      }
      return aRead(theBits, isSigned);
    };
    auto aBytes = [&](uint32_t theCount) {
      if (!isWhole || !aHas(static_cast<int64_t>(theCount) * 8)) {
        isWhole = false;
        return;
      }
      theStream.mReadBitPos += static_cast<int32_t>(theCount) * 8;
    };
    auto aBoolean = [&]() {
      const int aByte = aField(8);
      isKnown = isKnown && (aByte == 0 || aByte == 1);
    };
    if (isShort && aNumber == DEMO_MOUSE_SHORTMOVE) {
      aField(12);
    } else if (isShort) {
      aField(1);
      const int aButton = aField(3, true);
      isKnown = aButton == 1 || aButton == 2 || aButton == -1 || aButton == -2 || aButton == 3;
    } else {
      switch (aNumber) {
        case DEMO_MOUSE_POSITION:
          aField(24);
          break;
        case DEMO_ACTIVATE_APP:
        case DEMO_REGISTRY_WRITE:
          aField(1);
          break;
        case DEMO_SIZE:
          aBoolean();
          break;
        case DEMO_KEY_DOWN:
        case DEMO_KEY_UP:
        case DEMO_MOUSE_WHEEL:
          aField(8);
          break;
        case DEMO_KEY_CHAR: {
          uint32_t aChar = 0;
          const DemoCharRead aCharRead = ReadDemoChar(theStream, &aChar);
          isWhole = aCharRead != DemoCharRead::kCutShort;
          isKnown = aCharRead != DemoCharRead::kUnknown;
          break;
        }
        case DEMO_CLOSE:
        case DEMO_MOUSE_ENTER:
        case DEMO_MOUSE_EXIT:
        case DEMO_LOADING_COMPLETE:
        case DEMO_IDLE:
          break;
        case DEMO_REGISTRY_READ:
          if (aField(1) != 0) {
            const uint32_t aType = static_cast<uint32_t>(aField(32));
            isKnown = aType == REG_SZ || aType == REG_BINARY || aType == REG_DWORD;
            aBytes(static_cast<uint32_t>(aField(32)));
          }
          break;
        case DEMO_SYNC:
          aBytes(static_cast<uint32_t>(aField(32)));
          break;
        case DEMO_VIDEO_DATA:
          aBoolean();
          aField(8);
          break;
        default:
          isKnown = false;
          break;
      }
    }
    if (!isWhole) {
      aWhy = "it is cut short inside " + aWhere();
    } else if (!isKnown) {
      aWhy = StrFormat("%s, %s number %d, holds what the program never writes", aWhere().c_str(),
                       isShort ? "short" : "long", aNumber);
    }
  }
  if (aWhy.empty() && aTicks != theDemoLength) {
    aWhy = StrFormat("its commands reach update %lld, its length says %d", static_cast<long long>(aTicks),
                     theDemoLength);
  }
  theStream.SeekFront();
  return aWhy;
}

// Where theMaxToKeep or more are there, the oldest in the order their numbers were given goes:
// the smallest, unless the numbering began again below the largest int, when those above the
// newest are older.
void DeleteOldestDemo(const std::string& theDemoPrefix, int theMaxToKeep,
                      const std::vector<int>& theNumbers) {
  if (theNumbers.empty() || theNumbers.size() < static_cast<size_t>(std::max(theMaxToKeep, 0))) return;
  std::remove((theDemoPrefix + StrFormat("%d.dmo", OldestFileNumber(theNumbers))).c_str());
}

}  // namespace

bool TeskAppBase::IsRecordingDemo() const { return mRecordingDemoBuffer; }
bool TeskAppBase::IsPlayingDemo() const { return mPlayingDemoBuffer; }
bool TeskAppBase::IsWindowClosed() const { return mWindowClosed; }
Buffer& TeskAppBase::GetDemoBuffer() { return mDemoBuffer; }
bool TeskAppBase::IsDemoShortCommand() const { return mDemoIsShortCmd; }
int TeskAppBase::GetDemoCommandNumber() const { return mDemoCmdNum; }
void TeskAppBase::SetDemoNeedsCommand() { mDemoNeedsCommand = true; }

void TeskAppBase::WriteDemoTimingBlock() {
  TESK_ASSERT(GetCurrentThreadId() == mPrimaryThreadId);
  WriteDemoTicks(this);
}

bool TeskAppBase::PrepareDemoCommand(bool theRequired) {
  if (mDemoNeedsCommand) {
    // Under a byte left is the last byte's padding (no command is shorter than 10 bits), whatever
    // its width: the end, not a command cut short.
    if (BitsLeft(mDemoBuffer) < 8) {
      StopReplay(this, false);
      return false;
    }
    const int aTicks = mDemoBuffer.ReadNumBits(4, false);
    const bool isShort = mDemoBuffer.ReadNumBits(1, false) != 0;
    const int aNumBits = isShort ? 1 : 5;
    if (BitsLeft(mDemoBuffer) < aNumBits) {
      StopReplay(this, true);
      return false;
    }
    mLastDemoUpdateCnt += aTicks;
    mDemoIsShortCmd = isShort;
    mDemoCmdNum = mDemoBuffer.ReadNumBits(aNumBits, false);
    mDemoNeedsCommand = false;
    ++mDemoCommandCount;
  }
  const bool isDue = mUpdateCount == mLastDemoUpdateCnt;
  // A command that was due before now can never be replayed: the run has left the recording.
  if ((theRequired && !isDue) || mUpdateCount > mLastDemoUpdateCnt) {
    StopReplay(this, true);
    return false;
  }
  return isDue;
}

void TeskAppBase::ProcessDemo() {
  if (!mPlayingDemoBuffer) return;
  Buffer& aBuffer = mDemoBuffer;
  WidgetManager* aWidgets = mWidgetManager;
  while (!mShutdown && PrepareDemoCommand(false)) {
    mDemoNeedsCommand = true;
    // Fields cut off by the end of the file end the replay before anything acts on them.
    auto aHas = [&](int theBits) { return BitsLeft(aBuffer) >= theBits; };
    bool isKnown = true;
    if (mDemoIsShortCmd) {
      if (mDemoCmdNum == DEMO_MOUSE_SHORTMOVE && aHas(12)) {
        TPoint<int> aPos = mLastDemoMousePos;
        aPos.mX += aBuffer.ReadNumBits(6, true);
        aPos.mY += aBuffer.ReadNumBits(6, true);
        mLastDemoMousePos = aPos;
        if (aWidgets != nullptr) aWidgets->MouseMove(aPos.mX, aPos.mY);
      } else if (mDemoCmdNum == DEMO_MOUSE_BUTTON && aHas(4)) {
        const bool isDown = aBuffer.ReadNumBits(1, false) != 0;
        const int aButton = aBuffer.ReadNumBits(3, true);
        if (aWidgets != nullptr) {
          const TPoint<int> aPos = mLastDemoMousePos;
          if (isDown) {
            aWidgets->MouseDown(aPos.mX, aPos.mY, aButton);
          } else {
            aWidgets->MouseUp(aPos.mX, aPos.mY, aButton);
          }
        }
      } else {
        isKnown = false;
      }
    } else {
      switch (mDemoCmdNum) {
        case DEMO_MOUSE_POSITION: {
          if (!(isKnown = aHas(24))) break;
          const int x = aBuffer.ReadNumBits(12, false);
          const int y = aBuffer.ReadNumBits(12, false);
          mLastDemoMousePos = TPoint<int>(x, y);
          if (aWidgets != nullptr) aWidgets->MouseMove(x, y);
          break;
        }
        case DEMO_ACTIVATE_APP:
          if (!(isKnown = aHas(1))) break;
          mActive = aBuffer.ReadNumBits(1, false) != 0;
          ActivationChanged();
          break;
        case DEMO_SIZE:
          if (!(isKnown = aHas(8))) break;
          SetMinimized(aBuffer.ReadBoolean());
          break;
        case DEMO_KEY_DOWN:
        case DEMO_KEY_UP: {
          if (!(isKnown = aHas(8))) break;
          const int aKey = aBuffer.ReadNumBits(8, false);
          if (aWidgets == nullptr) break;
          if (mDemoCmdNum == DEMO_KEY_DOWN) {
            aWidgets->KeyDown(static_cast<KeyCode>(aKey));
          } else {
            aWidgets->KeyUp(static_cast<KeyCode>(aKey));
          }
          break;
        }
        case DEMO_KEY_CHAR: {
          uint32_t aChar = 0;
          if (!(isKnown = ReadDemoChar(aBuffer, &aChar) == DemoCharRead::kRead)) break;
          if (aWidgets != nullptr) aWidgets->KeyChar(static_cast<wchar_t>(aChar));
          break;
        }
        case DEMO_CLOSE:
          Shutdown();
          break;
        case DEMO_MOUSE_ENTER:
          mMouseIn = true;
          EnforceCursor();
          break;
        case DEMO_MOUSE_EXIT:
          if (aWidgets != nullptr) {
            const TPoint<int> aPos = mLastDemoMousePos;
            aWidgets->MouseExit(aPos.mX, aPos.mY);
          }
          mMouseIn = false;
          EnforceCursor();
          break;
        case DEMO_LOADING_COMPLETE:
          mDemoLoadingComplete = true;
          break;
        case DEMO_MOUSE_WHEEL:
          if (!(isKnown = aHas(8))) break;
          if (aWidgets != nullptr)
            aWidgets->MouseWheel(aBuffer.ReadNumBits(8, true));
          else
            aBuffer.ReadNumBits(8, true);
          break;
        case DEMO_VIDEO_DATA:
          if (!(isKnown = aHas(16))) break;
          mIsWindowed = aBuffer.ReadBoolean();
          mSyncRefreshRate = aBuffer.ReadByte();
          break;
        case DEMO_IDLE:
          break;
        default:
          // Preference and sync commands are taken where they were made; meeting one here,
          // or a number nothing makes, means the replay has left the recording.
          isKnown = false;
          break;
      }
    }
    if (!isKnown) {
      StopReplay(this, true);
      break;
    }
  }
}

void TeskAppBase::DemoSyncBuffer(Buffer* theBuffer) {
  if (mRecordingDemoBuffer) {
    WriteDemoTimingBlock();
    mDemoBuffer.WriteNumBits(0, 1);
    mDemoBuffer.WriteNumBits(DEMO_SYNC, 5);
    mDemoBuffer.WriteLong(theBuffer->GetDataLen());
    mDemoBuffer.WriteBytes(theBuffer->GetDataPtr(), theBuffer->GetDataLen());
  } else if (mPlayingDemoBuffer && !mWindowClosed) {
    if (!PrepareDemoCommand(true)) return;
    if (mDemoIsShortCmd || mDemoCmdNum != DEMO_SYNC || BitsLeft(mDemoBuffer) < 32) {
      StopReplay(this, true);
      return;
    }
    mDemoNeedsCommand = true;
    const uint32_t aLength = static_cast<uint32_t>(mDemoBuffer.ReadLong());
    if (aLength > static_cast<uint32_t>(BitsLeft(mDemoBuffer) / 8)) {
      StopReplay(this, true);
      return;
    }
    theBuffer->Clear();
    for (uint32_t i = 0; i < aLength; ++i) theBuffer->WriteByte(mDemoBuffer.ReadByte());
  }
}

void TeskAppBase::DemoSyncString(std::string* theString) {
  if (theString->size() > k_MaxSyncStringLength) theString->resize(k_MaxSyncStringLength);
  Buffer aBuffer;
  aBuffer.WriteString(*theString);
  DemoSyncBuffer(&aBuffer);
  aBuffer.SeekFront();
  *theString = aBuffer.ReadString();
}

void TeskAppBase::DemoSyncRefreshRate() {
  if (mDDInterface != nullptr) mSyncRefreshRate = mDDInterface->mRefreshRate;
  if (mPlayingDemoBuffer) {
    // Taken here, where it was recorded: what start-up reads after the window (preferences)
    // comes after it in the demo.
    if (PrepareDemoCommand(false) && !mDemoIsShortCmd && mDemoCmdNum == DEMO_VIDEO_DATA &&
        BitsLeft(mDemoBuffer) >= 16) {
      mDemoNeedsCommand = true;
      mIsWindowed = mDemoBuffer.ReadBoolean();
      mSyncRefreshRate = mDemoBuffer.ReadByte();
    }
    return;
  }
  if (!mRecordingDemoBuffer) return;
  WriteDemoTimingBlock();
  mDemoBuffer.WriteNumBits(0, 1);
  mDemoBuffer.WriteNumBits(DEMO_VIDEO_DATA, 5);
  mDemoBuffer.WriteBoolean(mIsWindowed);
  mDemoBuffer.WriteByte(static_cast<uint8_t>(mSyncRefreshRate));
}

void TeskAppBase::DemoShutdown() {
  if (mRecordingDemoBuffer) {
    // A closed window recorded its close already. Any other end (a quit request, a signal, the
    // program's own way out) is recorded as one, so that its replay ends here too.
    if (mWindowClosed) return;
    WriteDemoTimingBlock();
    mDemoBuffer.WriteNumBits(0, 1);
    mDemoBuffer.WriteNumBits(DEMO_CLOSE, 5);
  } else if (mPlayingDemoBuffer && !mDemoReplayLeft) {
    // The replay ends by itself where the recording did (the player's way out replayed): the
    // close recorded there is taken, not left for what the shutdown reads after it.
    if (PrepareDemoCommand(false) && !mDemoIsShortCmd && mDemoCmdNum == DEMO_CLOSE) mDemoNeedsCommand = true;
  }
}

void TeskAppBase::WriteDemoBuffer() {
  if (!mRecordingDemoBuffer) return;
  // The stream's ticks reach the length written below, which is how a reader tells a whole
  // stream from one cut short: updates past the last command end with a filler.
  if (mUpdateCount > mLastDemoUpdateCnt) {
    WriteDemoTicks(this);
    mDemoBuffer.WriteNumBits(0, 1);
    mDemoBuffer.WriteNumBits(DEMO_IDLE, 5);
  }
  Buffer aFile;
  aFile.WriteLong(static_cast<int32_t>(DEMO_FILE_ID));
  aFile.WriteLong(DEMO_VERSION);
  aFile.WriteLong(static_cast<int32_t>(mRandSeed));
  aFile.WriteShort(static_cast<int16_t>(static_cast<uint16_t>(mProductVersion.size())));
  aFile.WriteBytes(reinterpret_cast<const uint8_t*>(mProductVersion.data()),
                   static_cast<int>(mProductVersion.size()));
  Buffer aMarkers;
  aMarkers.WriteLong(static_cast<int32_t>(mDemoMarkerList.size()));
  for (const auto& aMarker : mDemoMarkerList) {
    aMarkers.WriteString(aMarker.first);
    aMarkers.WriteLong(aMarker.second);
  }
  aFile.WriteLong(aMarkers.GetDataLen());
  aFile.WriteBytes(aMarkers.GetDataPtr(), aMarkers.GetDataLen());
  aFile.WriteLong(mUpdateCount);
  aFile.WriteBytes(mDemoBuffer.GetDataPtr(), mDemoBuffer.GetDataLen());

  // A relative name means there is no data folder to put it in: nothing is written elsewhere.
  if (mDemoFileName.empty() || mDemoFileName[0] != '/') {
    std::fprintf(stderr, "demo: no per-user data folder; the demo %s is not saved\n", mDemoFileName.c_str());
    return;
  }
  // Written as the players' files are, to a new file of its own moved over the old one: a failed
  // write keeps the last demo, and nothing that stood at a temporary name takes the recording.
  const std::string aBytes(reinterpret_cast<const char*>(aFile.GetDataPtr()),
                           static_cast<size_t>(aFile.GetDataLen()));
  if (PreferencesFile::WriteAtomically(mDemoFileName, aBytes)) {
    std::fprintf(stderr, "demo: recorded %s: %d updates, %d commands\n", mDemoFileName.c_str(), mUpdateCount,
                 mDemoCommandCount);
  } else {
    std::fprintf(stderr, "demo: could not write %s (%s)\n", mDemoFileName.c_str(), std::strerror(errno));
  }
}

bool TeskAppBase::ReadDemoBuffer(std::string& theError) {
  // As for writing: a relative name has no data folder to be in, and the working folder (the
  // resources) holds no demos.
  if (mDemoFileName.empty() || mDemoFileName[0] != '/') {
    theError = "Demo file not found: " + mDemoFileName + " (there is no per-user data folder)";
    return false;
  }
  std::string aBytes;
  bool isMissing = false;
  const std::string aFileWhy = ReadDemoFile(mDemoFileName, &aBytes, &isMissing);
  const std::string k_Invalid = "Invalid demo file: " + mDemoFileName;
  if (isMissing) {
    theError = "Demo file not found: " + mDemoFileName;
    return false;
  }
  if (!aFileWhy.empty()) {
    theError = k_Invalid + ": " + aFileWhy;
    return false;
  }
  DemoFileReader aReader(aBytes);

  uint32_t anId = 0, aVersion = 0, aSeed = 0;
  if (!aReader.ReadLong(&anId) || anId != DEMO_FILE_ID || !aReader.ReadLong(&aVersion) ||
      !aReader.ReadLong(&aSeed)) {
    theError = k_Invalid;
    return false;
  }
  mRandSeed = aSeed;
  SRand(mRandSeed);

  uint32_t aVersionLength = 0;
  if (!aReader.ReadShort(&aVersionLength)) aVersionLength = 4;
  if (aVersionLength > 255) aVersionLength = 255;
  const std::string aProductVersion = aReader.ReadText(aVersionLength);
  if (aProductVersion.size() < aVersionLength) {
    theError = k_Invalid;
    return false;
  }
  if (aProductVersion != mProductVersion) {
    theError = "This demo file appears to be for '" + EscapedText(aProductVersion) + "'";
    return false;
  }

  mDemoMarkerList.clear();
  if (aVersion > 1) {
    uint32_t aBlockLength = 0;
    if (!aReader.ReadLong(&aBlockLength) || aBlockLength >= aReader.Left()) {
      theError = k_Invalid;
      return false;
    }
    Buffer aBlock;
    aBlock.WriteBytes(aReader.Here(), static_cast<int>(aBlockLength));
    aReader.Skip(aBlockLength);
    auto aBytesLeft = [&aBlock]() { return static_cast<uint32_t>(BitsLeft(aBlock) / 8); };
    const uint32_t aCount = aBytesLeft() >= 4 ? static_cast<uint32_t>(aBlock.ReadLong()) : 0;
    uint32_t aRead = 0;
    while (aRead < aCount && aBytesLeft() >= 2) {
      const int aNameLength = aBlock.ReadShort();
      if (aNameLength < 0 || aBytesLeft() < static_cast<uint32_t>(aNameLength) + 4) break;
      std::string aName(static_cast<size_t>(aNameLength), '\0');
      aBlock.ReadBytes(reinterpret_cast<uint8_t*>(&aName[0]), aNameLength);
      mDemoMarkerList.emplace_back(aName, aBlock.ReadLong());
      ++aRead;
    }
    if (aRead < aCount) {
      theError = k_Invalid;
      return false;
    }
  }

  uint32_t aDemoLength = 0;
  if (!aReader.ReadLong(&aDemoLength) || aReader.Left() < 1) {
    theError = k_Invalid;
    return false;
  }
  mDemoLength = static_cast<int32_t>(aDemoLength);
  mDemoBuffer.Clear();
  mDemoBuffer.WriteBytes(aReader.Here(), static_cast<int>(aReader.Left()));
  const std::string aWhy = CheckDemoStream(mDemoBuffer, mDemoLength);
  if (!aWhy.empty()) {
    mDemoBuffer.Clear();
    theError = k_Invalid + ": " + aWhy;
    return false;
  }
  mDemoNeedsCommand = true;
  mLastDemoUpdateCnt = 0;
  mDemoCommandCount = 0;
  mDemoReplayLeft = false;
  mDemoStopUpdate = -1;
  return true;
}

void TeskAppBase::ReportDemoPlayed() {
  if (!mPlayingDemoBuffer && mDemoStopUpdate < 0) return;
  const int32_t aPlayed = mDemoStopUpdate >= 0 ? mDemoStopUpdate : mUpdateCount;
  std::string anEnd;
  if (mDemoReplayLeft) {
    anEnd = StrFormat(", not to its end: the replay left the recording at update %d", mDemoStopUpdate);
  } else if (BitsLeft(mDemoBuffer) >= 8) {
    anEnd = ", not to its end";
  }
  if (mUpdateCount > aPlayed) anEnd += StrFormat("; the player went on to update %d", mUpdateCount);
  std::fprintf(stderr, "demo: played %s: %d of %d updates, %d commands%s\n", mDemoFileName.c_str(), aPlayed,
               mDemoLength, mDemoCommandCount, anEnd.c_str());
}

int TeskAppBase::GetMaxDemoFileNum(const std::string& theDemoPrefix, int theMaxToKeep, bool doDeleteOldest) {
  std::vector<int> aNumbers = FileNumbers(theDemoPrefix, ".dmo");
  if (aNumbers.empty()) return 0;
  const int aLargest = *std::max_element(aNumbers.begin(), aNumbers.end());
  if (doDeleteOldest) DeleteOldestDemo(theDemoPrefix, theMaxToKeep, aNumbers);
  return aLargest;
}

int TeskAppBase::GetNextDemoFileNum(const std::string& theDemoPrefix, int theMaxToKeep) {
  const std::vector<int> aNumbers = FileNumbers(theDemoPrefix, ".dmo");
  // Numbered before the oldest goes, so a recording kept alone is not followed by its own name.
  const int aNext = NextFileNumber(aNumbers);
  DeleteOldestDemo(theDemoPrefix, theMaxToKeep, aNumbers);
  return aNext;
}

long long TeskAppBase::GetDemoFileNumBefore(const std::string& theDemoPrefix, int theBack) {
  return FileNumberBefore(FileNumbers(theDemoPrefix, ".dmo"), theBack);
}

void TeskAppBase::ToggleDemoSoundVolume() {
  if (GetMusicVolume() != 0.0) {
    mDemoMusicVolume = GetMusicVolume();
    SetMusicVolume(0.0);
  } else {
    SetMusicVolume(mDemoMusicVolume);
  }
  if (GetSfxVolume() != 0.0) {
    mDemoSfxVolume = GetSfxVolume();
    SetSfxVolume(0.0);
  } else {
    SetSfxVolume(mDemoSfxVolume);
  }
}

// The time-left overlay: its image lives while the program does, like the frame-rate image.
DDImage* gDemoTimeLeftImage = nullptr;

namespace {
SysFont* sDemoTimeLeftFont = nullptr;
bool sDemoTimeLeftDrawn = false;
uint32_t sDemoTimeLeftTick = 0;
}  // namespace

void DeleteDemoTimeLeftImage() {
  delete gDemoTimeLeftImage;
  gDemoTimeLeftImage = nullptr;
  delete sDemoTimeLeftFont;
  sDemoTimeLeftFont = nullptr;
  sDemoTimeLeftDrawn = false;
}

void TeskAppBase::CalculateDemoTimeLeft() {
  if (mDDInterface == nullptr) return;
  if (sDemoTimeLeftFont == nullptr) sDemoTimeLeftFont = new SysFont(this, "Tahoma", 8, 0);
  if (gDemoTimeLeftImage == nullptr) {
    gDemoTimeLeftImage = new DDImage(mDDInterface);
    gDemoTimeLeftImage->Create(50, sDemoTimeLeftFont->GetHeight() + 4);
    gDemoTimeLeftImage->SetImageMode(false, false);
    gDemoTimeLeftImage->SetVolatile(true);
    gDemoTimeLeftImage->mPurgeBits = true;
    gDemoTimeLeftImage->PurgeBits();
  }
  const uint32_t aNow = GetTickCount();
  if (sDemoTimeLeftDrawn && aNow - sDemoTimeLeftTick < 1000.0 / mUpdateMultiplier) return;
  sDemoTimeLeftDrawn = true;
  sDemoTimeLeftTick = aNow;
  // Past the recorded end the clock stays at zero.
  int aSeconds = (mDemoLength - mUpdateCount) * mFrameTime / 1000;
  if (aSeconds < 0) aSeconds = 0;
  Graphics g(gDemoTimeLeftImage);
  g.SetColor(Color(0, 0, 0));
  g.FillRect(0, 0, gDemoTimeLeftImage->mWidth, gDemoTimeLeftImage->mHeight);
  g.SetFont(sDemoTimeLeftFont);
  g.SetColor(Color(255, 255, 255));
  g.DrawString(StrFormat(L"%02d:%02d:%02d", aSeconds / 3600, (aSeconds / 60) % 60, aSeconds % 60), 2,
               sDemoTimeLeftFont->GetAscent());
  // Drawn in software, the picture is only on the image's surface, which marking the bits
  // changed would throw away; only pixels drawn in memory need telling.
  if (gDemoTimeLeftImage->mSurface == nullptr) gDemoTimeLeftImage->BitsChanged();
}

}  // namespace Tesk
