/*
 * Plays named samples through SDL_mixer and holds the sound device open only while it is in use.
 * Load turns each file of a folder into a CAudio owned by the manager; Play finds one, reopens the
 * device if needed and starts it on a free channel. OnClock measures silence and closes the
 * device, while the decoded samples stay in memory. `m_open` records that the first opening
 * worked, `m_device_open` whether the device is open now.
 */
#include "app/AudioOutManager.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/App.h"
#include "core/AsciiCase.h"
#include "core/Files.h"
#include "core/SdlFile.h"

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
    m_device_open = true;
    // Two channels mean that at most two samples sound at once. If the opening above fails,
    // `m_open` stays false and OpenDevice refuses for this object's whole life.
    Mix_AllocateChannels(2);
    Mix_QuerySpec(&m_frequency, &m_format, &m_channels);
  }
}

CAudioOutManager::~CAudioOutManager() {
  Clear();
  if (m_device_open) Mix_CloseAudio();
}

bool CAudioOutManager::OpenDevice() {
  if (m_device_open) return true;
  if (!m_open) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log(std::string("The sound device could not be opened again: ") + Mix_GetError());
    return false;
  }
  // Set before the reload below: Load calls OpenDevice again, which must then return at once
  // instead of opening a second time.
  m_device_open = true;
  Mix_AllocateChannels(2);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // The samples were converted for the device as it was: another one needs them decoded again.
  if (frequency != m_frequency || format != m_format || channels != m_channels) {
    m_frequency = frequency;
    m_format = format;
    m_channels = channels;
    if (!m_folder.empty()) Load(m_folder);
  }
  return true;
}

void CAudioOutManager::OnClock(float seconds) {
  if (!m_device_open) return;
  if (Mix_Playing(-1) > 0) {
    m_silent_seconds = 0.0f;
    return;
  }
  // Adds up only unbroken silence: with 0.04 second frames the device closes after about 125 of
  // them, and one playing sample restarts the count.
  m_silent_seconds += seconds;
  if (m_silent_seconds >= c_close_after_seconds) CloseDevice();
}

void CAudioOutManager::CloseDevice() {
  if (!m_device_open) return;
  Mix_CloseAudio();
  m_device_open = false;
}

void CAudioOutManager::Load() { Load(std::filesystem::path(CApp::GetPathBinary()) / "audio"); }

void CAudioOutManager::Load(const std::filesystem::path& folder) {
  Log("Loading audios from \"" + folder.string() + "\"");
  Clear();
  m_folder = folder;
  std::vector<std::filesystem::path> paths;
  tvar::GetFilenames(folder, "*.*", paths, true);
  for (const std::filesystem::path& path : paths) {
    const std::string file = path.filename().string();
    const std::size_t dot = file.rfind('.');
    // "click.wav" and "click.ogg" both become "click"; GetItem by name then finds whichever was
    // listed first.
    const std::string name = dot == std::string::npos ? file : file.substr(0, dot);
    Mix_Chunk* sample = nullptr;
    if (OpenDevice()) {
      // Closed here: the mixer leaves the file open when it does not know the format. Opened as a
      // regular file only: a named pipe of a sound's name is never waited on.
      std::string reason;
      if (SDL_RWops* stream = sdlfile::OpenRegular(path, reason)) {
        sample = Mix_LoadWAV_RW(stream, 0);
        SDL_RWclose(stream);
      }
    }
    // A file that cannot be decoded still takes its place, with a null sample that Play refuses.
    // Positions thus follow the folder's file list and not the decoding results.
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
  // Taken before OpenDevice, which may reload and delete the object `audio` points to. An audio
  // that is not in the list has no index and keeps its pointer.
  const unsigned index = IndexOf(audio);
  if (!OpenDevice()) return false;
  // Opening again may have decoded the samples anew.
  if (index != static_cast<unsigned>(-1)) audio = GetItem(index);
  if (!audio || !audio->GetSample()) return false;
  // Without this a reopened device would still carry the old silence, and OnClock could close it
  // in the next frame without a playing sample.
  m_silent_seconds = 0.0f;
  // The 0 means no repeats; the answer is -1 when no channel is free.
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
  // The set makes sure that a pointer listed twice is deleted only once.
  std::set<CAudio*> once(m_samples.begin(), m_samples.end());
  m_samples.clear();
  for (CAudio* audio : once) delete audio;
}
