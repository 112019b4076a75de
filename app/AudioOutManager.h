#pragma once
// Sound output: every file of the "audio" folder beside the program is one sample, played by name.
// The program's one output is given by its application's context (app/Context.h).
#include <SDL_mixer.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One loaded sample; without data when its file could not be decoded.
class CAudio {
 public:
  CAudio(const std::string& label, Mix_Chunk* sample);
  ~CAudio();
  CAudio(const CAudio&) = delete;
  CAudio& operator=(const CAudio&) = delete;

  std::string GetLabel() const { return m_label; }
  Mix_Chunk* GetSample() const { return m_sample; }

 private:
  Mix_Chunk* m_sample;
  std::string m_label;
};

class CAudioOutManager {
 public:
  explicit CAudioOutManager(bool enabled);
  ~CAudioOutManager();
  CAudioOutManager(const CAudioOutManager&) = delete;
  CAudioOutManager& operator=(const CAudioOutManager&) = delete;

  // Loads every file of the binary folder's "audio" folder.
  void Load();
  void Load(const std::filesystem::path& folder);
  // Plays the first sample of that name (ignoring case) on a free channel; true when it started.
  bool Play(const std::string& name, bool unused = false);
  bool Play(const CAudio* audio, bool unused = false);
  // Called with every name asked for while sound is enabled, whether or not it has a sample:
  // lets tests hear what the program plays without a sound card.
  void SetOnPlay(std::function<void(const std::string&)> on_play) { m_on_play = std::move(on_play); }

  // May be called from any thread.
  void SetEnabled(bool enabled) { m_enabled.store(enabled); }
  bool GetEnabled() const { return m_enabled.load(); }
  bool IsOpen() const { return m_open; }
  // Once a frame: after this long without a sample playing the device is closed (an open one keeps
  // a thread waking for every buffer of silence); the next Play opens it again.
  static constexpr float c_close_after_seconds = 5.0f;
  void OnClock(float seconds);
  // Closes the device now, as that silence would: its thread has ended when this returns.
  void CloseDevice();
  bool IsDeviceOpen() const { return m_device_open; }

  unsigned GetCount() const { return static_cast<unsigned>(m_samples.size()); }
  CAudio* GetItem(unsigned index) const;
  CAudio* GetItem(const std::string& name) const;
  unsigned IndexOf(const CAudio* audio) const;
  void Clear();

 private:
  bool OpenDevice();

  std::vector<CAudio*> m_samples;
  std::atomic<bool> m_enabled;
  bool m_open = false;
  bool m_device_open = false;
  float m_silent_seconds = 0.0f;
  int m_frequency = 0;
  Uint16 m_format = 0;
  int m_channels = 0;
  std::filesystem::path m_folder;
  std::function<void(const std::string&)> m_on_play;
};
