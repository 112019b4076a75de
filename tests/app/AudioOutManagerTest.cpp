/*
 * Checks the sound output against the real SDL_mixer, so the tests see which sample a channel is
 * playing instead of trusting the manager's answer alone. A test writes generated WAV files into
 * the fixture's folder, loads that folder into a manager and asks for sounds by name. The mixer's
 * channels are shared state, so tests halt them with Mix_HaltChannel instead of waiting for the
 * long samples to run out. The fixture holds SDL's audio subsystem open around each test, and a
 * manager lives inside the test body, so it ends before the subsystem does.
 */
#include "app/AudioOutManager.h"
#include "app/Context.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/SoundRecorder.h"
#include "tests/support/TempDir.h"

namespace {

// A mono 16-bit WAV of `ms` milliseconds of a square wave.
std::string Wav(int ms, int period = 50) {
  // The count is frames, not bytes: 3000 ms gives 22050 * 3000 / 1000 = 66150 frames, or 132300
  // bytes of data. The product is 32-bit, so it would wrap above roughly 194 seconds.
  const uint32_t rate = 22050;
  const uint32_t frames = rate * static_cast<uint32_t>(ms) / 1000;
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) {
    // `period` is half a wave: with 50, frames 0-49 are low and 50-99 high, about 220 Hz at this
    // rate.
    const int16_t v = (i / period) % 2 ? 8000 : -8000;
    data.append(reinterpret_cast<const char*>(&v), 2);
  }
  // These copy the integer's bytes as they lie in memory, which gives the little-endian fields WAV
  // needs on a little-endian host.
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size counts what follows it: 36 bytes of remaining header plus the data. With 2 bytes
  // per frame, the byte rate is rate * 2 and the block size 2.
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
         u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

class Sound : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
  support::TempDir m_dir{"audio"};
};

// The channel that is playing `chunk`, or -1.
int ChannelOf(Mix_Chunk* chunk) {
  // Passing -1 asks for the number of channels without changing it. The Mix_Playing test matters
  // because Mix_GetChunk can still return the last chunk of a channel that has stopped.
  for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
    if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) return c;
  return -1;
}

TEST_F(Sound, EveryFileIsOneSampleAndNamesIgnoreCase) {
  m_dir.Write("hw_down.wav", Wav(2000, 40));
  m_dir.Write("HW_DOWN.wav", Wav(2000, 60));
  m_dir.Write("readme", "not a sound");
  m_dir.Write("nested/inner.wav", Wav(100));
  CAudioOutManager manager(true);
  ASSERT_TRUE(manager.IsOpen());
  manager.Load(m_dir.Path());
  // Both spellings of the name and the undecodable readme count; the file in the nested folder
  // does not.
  ASSERT_EQ(manager.GetCount(), 3u);

  CAudio* readme = manager.GetItem("README");
  ASSERT_NE(readme, nullptr);
  EXPECT_EQ(readme->GetLabel(), "readme");
  EXPECT_EQ(readme->GetSample(), nullptr);
  EXPECT_FALSE(manager.Play("readme"));
  EXPECT_FALSE(manager.Play("inner"));
  EXPECT_FALSE(manager.Play("no such sound"));
  EXPECT_FALSE(manager.Play(nullptr));
  EXPECT_EQ(manager.IndexOf(nullptr), 4294967295u);
  EXPECT_EQ(manager.GetItem(3u), nullptr);

  // Of the two names that differ only in case, the one listed first plays.
  unsigned first = 0;
  while (manager.GetItem(first)->GetLabel() == "readme") ++first;
  CAudio* expected = manager.GetItem(first);
  ASSERT_EQ(manager.GetItem("Hw_Down"), expected);
  ASSERT_NE(expected->GetSample(), nullptr);
  ASSERT_TRUE(manager.Play("Hw_Down"));
  EXPECT_GE(ChannelOf(expected->GetSample()), 0);
  for (unsigned i = 0; i < manager.GetCount(); ++i) {
    if (i != first && manager.GetItem(i)->GetSample()) {
      EXPECT_EQ(ChannelOf(manager.GetItem(i)->GetSample()), -1);
    }
  }
  Mix_HaltChannel(-1);
}

// Two channels exist, and the samples last 3 seconds so that neither ends by itself during the
// checks. The refused sound is not queued: it has to be asked for again once a channel is free.
TEST_F(Sound, AThirdSampleWaitsForAFreeChannel) {
  m_dir.Write("a.wav", Wav(3000));
  m_dir.Write("b.wav", Wav(3000));
  m_dir.Write("c.wav", Wav(3000));
  CAudioOutManager manager(true);
  manager.Load(m_dir.Path());
  ASSERT_EQ(manager.GetCount(), 3u);
  EXPECT_TRUE(manager.Play("a"));
  EXPECT_TRUE(manager.Play("b"));
  EXPECT_FALSE(manager.Play("c"));
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_EQ(ChannelOf(manager.GetItem("c")->GetSample()), -1);
  Mix_HaltChannel(0);
  EXPECT_TRUE(manager.Play("c"));
  EXPECT_GE(ChannelOf(manager.GetItem("c")->GetSample()), 0);
  Mix_HaltChannel(-1);
}

TEST_F(Sound, DisabledSoundsPlayNothingUntilEnabled) {
  m_dir.Write("positive.wav", Wav(500));
  CAudioOutManager manager(false);
  manager.Load(m_dir.Path());
  EXPECT_FALSE(manager.Play("positive"));
  EXPECT_EQ(Mix_Playing(-1), 0);
  manager.SetEnabled(true);
  EXPECT_TRUE(manager.Play("positive"));
  manager.SetEnabled(false);
  EXPECT_EQ(Mix_Playing(-1), 1) << "disabling does not stop what plays";
  Mix_HaltChannel(-1);
}

TEST_F(Sound, ASilentDeviceClosesAndTheNextSoundOpensItAgain) {
  m_dir.Write("a.wav", Wav(3000));
  CAudioOutManager manager(true);
  manager.Load(m_dir.Path());
  ASSERT_TRUE(manager.IsDeviceOpen());
  ASSERT_TRUE(manager.Play("a"));
  // Twice the limit passes at once, yet none of it counts as silence while a sample sounds.
  manager.OnClock(2 * CAudioOutManager::c_close_after_seconds);
  EXPECT_TRUE(manager.IsDeviceOpen()) << "a sample still sounds";
  Mix_HaltChannel(-1);
  manager.OnClock(CAudioOutManager::c_close_after_seconds - 0.5f);
  EXPECT_TRUE(manager.IsDeviceOpen());
  // Silence now adds up to the limit plus half a second, which closes the device.
  manager.OnClock(1.0f);
  EXPECT_FALSE(manager.IsDeviceOpen());
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0) << "the device is really closed";
  EXPECT_TRUE(manager.IsOpen()) << "the mixer is still there to be opened";

  manager.SetEnabled(false);
  EXPECT_FALSE(manager.Play("a"));
  EXPECT_FALSE(manager.IsDeviceOpen()) << "nothing to play opens nothing";
  manager.SetEnabled(true);
  ASSERT_TRUE(manager.Play("a"));
  EXPECT_TRUE(manager.IsDeviceOpen());
  // Opening the device again must set up the same two channels.
  EXPECT_EQ(Mix_AllocateChannels(-1), 2);
  EXPECT_GE(ChannelOf(manager.GetItem("a")->GetSample()), 0);
  // The silence counts from the last sound, not from the first.
  Mix_HaltChannel(-1);
  manager.OnClock(CAudioOutManager::c_close_after_seconds - 0.5f);
  ASSERT_TRUE(manager.Play("a"));
  Mix_HaltChannel(-1);
  // Without a fresh start at the last Play, the silence would be the limit plus 0.5 seconds and
  // the device would be closed here.
  manager.OnClock(1.0f);
  EXPECT_TRUE(manager.IsDeviceOpen());
  Mix_HaltChannel(-1);
}

TEST_F(Sound, TheRecorderHearsEveryNameAskedForWhileEnabled) {
  {
    support::SoundRecorder recorder;
    CAudioOutManager* output = CContext::Read(&CContext::audio_man);
    ASSERT_NE(output, nullptr);
    output->Play("positive");  // nothing loaded: still asked for
    output->SetEnabled(false);
    output->Play("negative");
    output->SetEnabled(true);
    output->Play("success");
    EXPECT_EQ(recorder.Played(), (std::vector<std::string>{"positive", "success"}));
  }
  // The program's output is the recorder's only while it lives.
  EXPECT_EQ(CContext::Read(&CContext::audio_man), nullptr);
}

TEST_F(Sound, ShippedSoundsAllDecode) {
  CAudioOutManager manager(true);
  manager.Load(std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "audio");
  for (const char* name : {"hw_down", "hw_up", "positive", "negative", "success", "failure"}) {
    CAudio* audio = manager.GetItem(name);
    ASSERT_NE(audio, nullptr) << name;
    EXPECT_NE(audio->GetSample(), nullptr) << name;
  }
  // Loading replaces the list, so a folder that is missing leaves it empty.
  manager.Load(m_dir.Path() / "missing");
  EXPECT_EQ(manager.GetCount(), 0u);
}

TEST_F(Sound, WithoutAMixerEveryEntryLacksData) {
  m_dir.Write("a.wav", Wav(100));
  // SDL counts the starts of a subsystem and picks the driver at the first one, so the fixture's
  // start must be undone before the variable can take effect.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    CAudioOutManager manager(true);
    EXPECT_FALSE(manager.IsOpen());
    manager.Load(m_dir.Path());
    ASSERT_EQ(manager.GetCount(), 1u);
    EXPECT_EQ(manager.GetItem(0u)->GetSample(), nullptr);
    EXPECT_FALSE(manager.Play("a"));
  }
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Starts the subsystem again so that TearDown has a start to match its quit.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
}

}  // namespace
