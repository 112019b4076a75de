#include "app/AudioOutManager.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/App.h"
#include "core/AsciiCase.h"
#include "core/Files.h"

CAudioOutManager* g_audio_man = nullptr;

namespace {

void Log(const std::string& text) { CApp::Log("AudioOutManager", text, 1); }

}  // namespace

CAudio::CAudio(const std::string& label, Mix_Chunk* sample) : m_sample(sample), m_label(label) {}

CAudio::~CAudio() {
  if (m_sample) Mix_FreeChunk(m_sample);
}

CAudioOutManager::CAudioOutManager(bool enabled) : m_enabled(enabled) {
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::printf("Mix_OpenAudio: %s\n", Mix_GetError());
  } else {
    m_open = true;
    Mix_AllocateChannels(2);
  }
  g_audio_man = this;
}

CAudioOutManager::~CAudioOutManager() {
  Clear();
  if (m_open) Mix_CloseAudio();
  if (g_audio_man == this) g_audio_man = nullptr;
}

void CAudioOutManager::Load() { Load(std::filesystem::path(CApp::GetPathBinary()) / "audio"); }

void CAudioOutManager::Load(const std::filesystem::path& folder) {
  Log("Loading audios from \"" + folder.string() + "\"");
  Clear();
  std::vector<std::filesystem::path> paths;
  tvar::GetFilenames(folder, "*.*", paths, true);
  for (const std::filesystem::path& path : paths) {
    const std::string file = path.filename().string();
    const std::size_t dot = file.rfind('.');
    const std::string name = dot == std::string::npos ? file : file.substr(0, dot);
    Mix_Chunk* sample = nullptr;
    if (m_open) {
      // Closed here: the mixer leaves the file open when it does not know the format.
      if (SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb")) {
        sample = Mix_LoadWAV_RW(stream, 0);
        SDL_RWclose(stream);
      }
    }
    m_samples.push_back(new CAudio(name, sample));
  }
  Log(std::to_string(m_samples.size()) + " files loaded");
}

bool CAudioOutManager::Play(const std::string& name, bool unused) {
  if (m_on_play && m_enabled.load()) m_on_play(name);
  return Play(GetItem(name), unused);
}

bool CAudioOutManager::Play(const CAudio* audio, bool) {
  if (!audio || !m_enabled.load() || !audio->GetSample()) return false;
  return Mix_PlayChannel(-1, audio->GetSample(), 0) >= 0;
}

CAudio* CAudioOutManager::GetItem(unsigned index) const {
  return index < m_samples.size() ? m_samples[index] : nullptr;
}

CAudio* CAudioOutManager::GetItem(const std::string& name) const {
  for (CAudio* audio : m_samples)
    if (EqualsIgnoringCase(audio->GetLabel(), name)) return audio;
  return nullptr;
}

unsigned CAudioOutManager::IndexOf(const CAudio* audio) const {
  auto it = std::find(m_samples.begin(), m_samples.end(), audio);
  return it == m_samples.end() ? static_cast<unsigned>(-1) : static_cast<unsigned>(it - m_samples.begin());
}

void CAudioOutManager::Clear() {
  std::set<CAudio*> once(m_samples.begin(), m_samples.end());
  m_samples.clear();
  for (CAudio* audio : once) delete audio;
}
