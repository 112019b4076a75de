#pragma once
// The program's sound output for one test: under the dummy audio driver, with no samples loaded,
// it keeps the name of every sound the code under test asks to play.
// Header-only: for test programs that link the application services.
#include <string>
#include <vector>

#include "app/AudioOutManager.h"
#include "app/Context.h"

namespace support {

class SoundRecorder {
 public:
  SoundRecorder() {
    m_output.SetOnPlay([this](const std::string& name) { m_played.push_back(name); });
    m_context.audio_man.Give(&m_output);
  }
  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;

  const std::vector<std::string>& Played() const { return m_played; }
  void Clear() { m_played.clear(); }

 private:
  CAudioOutManager m_output{true};
  // Gives the output as the program's for the recorder's lifetime.
  CContext m_context;
  std::vector<std::string> m_played;
};

}  // namespace support
