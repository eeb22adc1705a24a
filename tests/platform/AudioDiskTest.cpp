// End to end through SDL's disk audio driver: what the device receives is read back from the
// file the driver writes. Also: no audio device at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SoundWriter.h"
#include "platform/audio/dylib/AudioCore.h"
#include "sound/BassMusicInterface.h"
#include "sound/DSoundManager.h"
#include "sound/SoundInstance.h"
#include "support/TestTemp.h"
#include "support/Waits.h"

using TeskTools::SoundWriter;

// Opening the audio system may load the desktop bus library, which keeps a buffer for the
// life of the process; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// The address of a static char gives a non-null handle that stays the same for the whole process;
// nothing here reads through it.
OpaqueWindowPtr* FakeWindow() {
  static char sWindow;
  return reinterpret_cast<OpaqueWindowPtr*>(&sWindow);
}

// Both vectors grow together, one sample per frame, so they always have the same length.
struct Capture {
  std::vector<int16_t> mLeft;
  std::vector<int16_t> mRight;
};

// Reads the driver's raw file as interleaved stereo 16-bit little-endian frames of 4 bytes: left
// at i, right at i+2. A trailing part-frame of fewer than 4 bytes fails i+3 < size and is dropped.
Capture ReadCapture(const std::string& thePath) {
  const std::string aBytes = TeskTest::ReadFile(thePath);
  Capture aCapture;
  for (size_t i = 0; i + 3 < aBytes.size(); i += 4) {
    auto aSample = [&](size_t k) {
      return static_cast<int16_t>(static_cast<uint8_t>(aBytes[k]) |
                                  (static_cast<uint8_t>(aBytes[k + 1]) << 8));
    };
    aCapture.mLeft.push_back(aSample(i));
    aCapture.mRight.push_back(aSample(i + 2));
  }
  return aCapture;
}

// Returns the index of the first sample whose magnitude is above the threshold, or -1 when none
// is; a threshold of 0 finds the first non-zero sample.
int Onset(const std::vector<int16_t>& theSamples, int theThreshold) {
  for (size_t i = 0; i < theSamples.size(); ++i) {
    if (std::abs(static_cast<int>(theSamples[i])) > theThreshold) return static_cast<int>(i);
  }
  return -1;
}

// Root mean square over [theStart, theStart+theCount); the caller keeps that range inside the
// vector. For a sine of amplitude A it is A/√2, which is what the tests expect.
double Rms(const std::vector<int16_t>& theSamples, int theStart, int theCount) {
  double aSum = 0;
  for (int i = theStart; i < theStart + theCount; ++i)
    aSum += static_cast<double>(theSamples[i]) * theSamples[i];
  return std::sqrt(aSum / theCount);
}

// A sine changes sign twice per cycle, so crossings/2 cycles over theCount samples at 44100 Hz.
// Example: 441 Hz over 11023 samples makes about 220 crossings, so 110 × 44100 / 11023 ≈ 440. The
// fixed rate makes it correct only for 44100 Hz captures.
double Frequency(const std::vector<int16_t>& theSamples, int theStart, int theCount) {
  int aCrossings = 0;
  for (int i = theStart + 1; i < theStart + theCount; ++i) {
    if ((theSamples[i - 1] < 0) != (theSamples[i] < 0)) ++aCrossings;
  }
  return aCrossings / 2.0 * 44100.0 / theCount;
}

// Used by the plain TESTs; inside TEST_F bodies the fixture's static Wait hides it.
void Wait(int theMilliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(theMilliseconds)); }

class AudioDisk : public ::testing::Test {
 protected:
  // The environment is set before the device is wanted, so SDL opens its disk driver and writes
  // each mixed frame into this test's capture file.
  void SetUp() override {
    mDir = TeskTest::MakeTempDir("audio-disk");
    mCapture = mDir + "/capture.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mCapture.c_str(), 1);
    Tesk::AudioCore::Get().SetDeviceWanted(true);
  }
  // Switching to the dummy driver keeps later tests from writing capture files.
  void TearDown() override {
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  static void Wait(int theMilliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(theMilliseconds));
  }

  std::string mDir;
  std::string mCapture;
};

TEST_F(AudioDisk, ASoundEffectReachesTheDeviceWithItsLevelAndBalance) {
  const int kFrames = 11025;  // a quarter second
  // 441 Hz at 44100 Hz is exactly 100 samples per cycle, at amplitude 16000.
  const std::vector<int16_t> aTone = SoundWriter::Tone(441, kFrames, 1, 44100, 16000);
  const std::string aPath = mDir + "/tone";
  ASSERT_TRUE(
      TeskTest::WriteFile(aPath + ".wav", SoundWriter::Wav(SoundWriter::Bytes16(aTone), 1, 44100, 16)));
  {
    // The manager is scoped so that its destruction closes the device, which is checked after the
    // block.
    Tesk::DSoundManager aManager(FakeWindow(), false);
    ASSERT_TRUE(Tesk::AudioCore::Get().HasDevice());
    ASSERT_TRUE(aManager.LoadSound(1, aPath));
    Tesk::SoundInstance* aInstance = aManager.GetSoundInstance(1);
    ASSERT_NE(aInstance, nullptr);
    // Left gain 192/256 and right 64/256, so right is a third of left.
    aInstance->SetPan(-5000);  // left 192, right 64 of 256
    // Waiting before play leaves silence at the head of the capture, which the onset check needs.
    Wait(100);
    ASSERT_TRUE(aInstance->Play(false, true));
    // The driver plays in real time; a loaded machine may take longer.
    EXPECT_TRUE(TeskTest::WaitFor([&] { return aInstance->IsReleased(); }));
    // Gives the driver time to write the last frames before the manager closes the device.
    Wait(100);
  }
  EXPECT_FALSE(Tesk::AudioCore::Get().HasDevice());

  const Capture aCapture = ReadCapture(mCapture);
  const int aOnset = Onset(aCapture.mLeft, 0);
  ASSERT_GT(aOnset, 0) << "silence before the sound";
  // The capture must reach past the tone's end so the trailing check has samples to look at.
  ASSERT_LT(aOnset + kFrames, static_cast<int>(aCapture.mLeft.size()));
  // The tone arrives whole from its first sample: the first non-zero frame is the tone's second.
  for (int i = 0; i < 64; ++i) {
    // Integer scaling as the mixer does it: a tone sample of 1000 becomes 750 on the left and 250
    // on the right.
    ASSERT_EQ(aCapture.mLeft[aOnset + i], aTone[i + 1] * 192 / 256) << i;
    ASSERT_EQ(aCapture.mRight[aOnset + i], aTone[i + 1] * 64 / 256) << i;
  }
  // From the onset kFrames-1 tone frames remain, so kFrames-2 keeps the window inside the tone.
  const double aLeft = Rms(aCapture.mLeft, aOnset, kFrames - 2);
  const double aRight = Rms(aCapture.mRight, aOnset, kFrames - 2);
  // 16000/√2 × 0.75 ≈ 8485, allowed 3%, about 255 either way.
  EXPECT_NEAR(aLeft, 16000 / std::sqrt(2.0) * 0.75, 16000 / std::sqrt(2.0) * 0.75 * 0.03);
  EXPECT_NEAR(aLeft / aRight, 3.0, 0.09);
  EXPECT_NEAR(Frequency(aCapture.mLeft, aOnset, kFrames - 2), 441.0, 441.0 * 0.02);
  // And it ends: nothing after the quarter second.
  EXPECT_EQ(Onset(std::vector<int16_t>(aCapture.mLeft.begin() + aOnset + kFrames, aCapture.mLeft.end()), 0),
            -1);
}

TEST_F(AudioDisk, ASongReachesTheDeviceThroughTheMusicLibrary) {
  const int kFrames = 22050;
  // Half a second of stereo tone, encoded as Ogg below.
  const std::vector<int16_t> aTone = SoundWriter::Tone(441, kFrames, 2, 44100, 16000);
  const std::string aPath = mDir + "/song.ogg";
  ASSERT_TRUE(TeskTest::WriteFile(aPath, SoundWriter::Ogg(aTone, 2, 44100)));
  {
    Tesk::BassMusicInterface aMusic(FakeWindow());
    ASSERT_TRUE(aMusic.HasLibrary());
    ASSERT_TRUE(Tesk::AudioCore::Get().HasDevice());
    ASSERT_TRUE(aMusic.LoadMusic(1, aPath));
    aMusic.SetVolume(0.5);
    Wait(100);
    aMusic.PlayMusic(1, 0, true);
    EXPECT_TRUE(aMusic.IsPlaying(1));
    EXPECT_TRUE(TeskTest::WaitFor([&] { return !aMusic.IsPlaying(1); }));
    Wait(100);
  }
  const Capture aCapture = ReadCapture(mCapture);
  // The decoded song is not sample-exact, so the onset looks for a sample above 200 rather than
  // any non-zero one.
  const int aOnset = Onset(aCapture.mLeft, 200);
  ASSERT_GT(aOnset, 0);
  ASSERT_LT(aOnset + kFrames, static_cast<int>(aCapture.mLeft.size()));
  // Skips 2000 frames after the onset and measures 16050, ending at onset+18050, well before the
  // song's last frame at onset+22050.
  const int aStart = aOnset + 2000;
  const int aCount = kFrames - 6000;
  // Volume 0.5 halves the tone's RMS: 16000/√2 × 0.5 ≈ 5657.
  const double aExpected = 16000 / std::sqrt(2.0) * 0.5;
  const double aLeft = Rms(aCapture.mLeft, aStart, aCount);
  const double aRight = Rms(aCapture.mRight, aStart, aCount);
  EXPECT_NEAR(aLeft, aExpected, aExpected * 0.03);
  EXPECT_NEAR(aLeft / aRight, 1.0, 0.03);
  EXPECT_NEAR(Frequency(aCapture.mLeft, aStart, aCount), 441.0, 441.0 * 0.02);
}

// The dummy driver mixes without a file, so this test checks only that concurrent loading, playing
// and stopping finish and count right.
TEST(AudioThreads, LoadingOnOneThreadWhilePlayingOnAnotherAndTheDeviceMixing) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Tesk::AudioCore::Get().SetDeviceWanted(true);
  const std::string aDir = TeskTest::MakeTempDir("audio-threads");
  const std::vector<int16_t> aTone = SoundWriter::Tone(441, 441, 1, 22050, 8000);
  ASSERT_TRUE(
      TeskTest::WriteFile(aDir + "/tone.wav", SoundWriter::Wav(SoundWriter::Bytes16(aTone), 1, 22050, 16)));
  Tesk::DSoundManager aManager(FakeWindow(), false);
  ASSERT_TRUE(aManager.LoadSound(0, aDir + "/tone"));
  // Like the loading thread: samples arrive while the game plays others.
  std::thread aLoader([&] {
    // Ids 1 to 59 are loaded while the main thread plays id 0.
    for (unsigned aId = 1; aId < 60; ++aId) EXPECT_TRUE(aManager.LoadSound(aId, aDir + "/tone"));
  });
  for (int i = 0; i < 300; ++i) {
    // Playback is skipped whenever no instance comes back for id 0.
    if (Tesk::SoundInstance* aInstance = aManager.GetSoundInstance(0)) {
      // The pan sweeps from -7500 at i = 0 to 7450 at i = 299.
      aInstance->SetPan(i * 50 - 7500);
      aInstance->Play(i % 3 == 0, true);
      if (i % 5 == 0) aInstance->Stop();
    }
    if (i % 50 == 0) aManager.StopAllSounds();
    Wait(1);
  }
  aLoader.join();
  // Id 0 plus the 59 loaded on the other thread.
  EXPECT_EQ(aManager.GetNumSounds(), 60);
}

TEST(AudioWithoutDevice, SoundAndMusicRunOnSilently) {
  // No driver has this name, so the device cannot open and everything below must run without one.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Tesk::AudioCore::Get().SetDeviceWanted(true);
  const std::string aDir = TeskTest::MakeTempDir("audio-none");
  const std::vector<int16_t> aTone = SoundWriter::Tone(441, 4410, 1, 44100, 16000);
  ASSERT_TRUE(
      TeskTest::WriteFile(aDir + "/tone.wav", SoundWriter::Wav(SoundWriter::Bytes16(aTone), 1, 44100, 16)));
  ASSERT_TRUE(TeskTest::WriteFile(aDir + "/song.ogg", SoundWriter::Ogg(aTone, 1, 44100)));
  {
    Tesk::DSoundManager aManager(FakeWindow(), false);
    Tesk::BassMusicInterface aMusic(FakeWindow());
    EXPECT_FALSE(Tesk::AudioCore::Get().HasDevice());
    ASSERT_TRUE(aManager.LoadSound(1, aDir + "/tone"));
    Tesk::SoundInstance* aInstance = aManager.GetSoundInstance(1);
    ASSERT_NE(aInstance, nullptr);
    EXPECT_TRUE(aInstance->Play(false, true));
    ASSERT_TRUE(aMusic.LoadMusic(1, aDir + "/song.ogg"));
    aMusic.FadeIn(1, 0, 0.1, false);
    // Each Update steps the fade even though nothing is heard.
    for (int i = 0; i < 20; ++i) aMusic.Update();
    aMusic.StopAllMusic();
  }
  // Puts back the dummy driver for the tests that follow.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
