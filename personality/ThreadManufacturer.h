#pragma once
// Reads one manufacturer's models from its file on a thread of its own (a blocking load, awaited at
// once, reads on the caller's thread instead). The loader shares nothing
// with the engine thread but two atomic flags and the progress: it builds its models detached from
// the tree, and the engine thread adopts the finished list once the done flag is set.
#include <SDL_thread.h>
#include <pugixml.hpp>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/OwnedList.h"

class CColourManager;
class CGoboManager;
class CPersManufacturer;
class CPersModel;

class TThreadManufacturer {
 public:
  // Starts reading at once; when blocking, or when no thread can be created, the file is read before
  // this returns.
  TThreadManufacturer(CColourManager* colours, CGoboManager* gobos, const std::filesystem::path& path,
                      CPersManufacturer* manufacturer, unsigned int expected, bool strict, bool blocking);
  // Stops and waits for the thread, then deletes the models that were never handed over.
  ~TThreadManufacturer();
  TThreadManufacturer(const TThreadManufacturer&) = delete;
  TThreadManufacturer& operator=(const TThreadManufacturer&) = delete;

  bool GetDone() const { return m_done.load(std::memory_order_acquire); }
  // Models read per model expected, up to 1.
  float GetProgress() const { return m_progress.load(std::memory_order_relaxed); }
  bool GetThreaded() const { return m_thread != nullptr; }
  // Waits until the thread has ended; at once when it never ran or was waited for.
  void Wait();
  // Once done: the sorted models, which now belong to the caller; empty before. The list has room for
  // `room` more, made before they are handed over: memory refused for it leaves them here.
  COwnedList<CPersModel> TakeModels(std::size_t room = 0);
  // Once done: why the file could not be read as the manufacturer's (ReadModels, or the memory that
  // ran out as it read); empty when it was.
  const std::string& GetFailure() const;
  // Once done, for a manufacturer whose file was known by its name only: the label of its element
  // there.
  const std::string& GetLabelFound() const { return m_label_found; }
  const std::filesystem::path& GetPath() const { return m_path; }

  // Reads the manufacturer element labelled `label` of the file at `path` into `models`, models
  // created silently with `manufacturer` as owner but detached from the tree; `stop` is looked at
  // between models. `progress` receives the number of model elements read so far. A file that
  // cannot be read, or lacks the element, is logged, and why goes to `failure` when given; a missing
  // one only when it was `listed` (a manufacturer made here has no file before its first save). The
  // element at place `element` among the root's elements is taken when it bears the label (another
  // element may bear it too), else the first that does. With `alone`, the file is known by its name
  // only: it is taken when it holds that manufacturer and no other, its label compared ignoring
  // case, and `alone` gets the label it bears there.
  static void ReadModels(const std::filesystem::path& path, const std::string& label, CColourManager* colours,
                         CGoboManager* gobos, CPersManufacturer* manufacturer, COwnedList<CPersModel>& models,
                         const std::atomic<bool>* stop, const std::function<void(unsigned int)>& progress,
                         bool listed, int element = -1, std::string* failure = nullptr, std::string* alone = nullptr);

  // The same for a manufacturer file already read into `doc`; false when it holds no such element.
  static bool ReadModels(const pugi::xml_document& doc, const std::string& label, CColourManager* colours,
                         CGoboManager* gobos, CPersManufacturer* manufacturer, COwnedList<CPersModel>& models,
                         const std::atomic<bool>* stop, const std::function<void(unsigned int)>& progress,
                         int element = -1);

  static int ThreadHandler(void* loader);
  // Loaders that exist, read or not: a manufacturer's load is under way until its loader is gone.
  static unsigned GetCountAlive() { return i_count_alive.load(); }

 private:
  void Execute();
  void LoadXml();
  void PassPersonalities();
  void PassProgress();
  void DeleteModels();

  CPersManufacturer* m_manufacturer;
  CColourManager* m_colour_manager;
  CGoboManager* m_gobo_manager;
  COwnedList<CPersModel> m_models;
  unsigned int m_expected;
  unsigned int m_read = 0;
  std::filesystem::path m_path;
  // Copied at creation: the loader never reads the manufacturer itself.
  std::string m_label;
  int m_element;
  bool m_listed;
  // The file is known by its name only; what it is found to hold the manufacturer as.
  bool m_by_name;
  std::string m_label_found;
  // Written by the reading before the done flag, read after it; the memory that ran out is told
  // without taking any.
  std::string m_failure;
  bool m_short = false;
  std::atomic<bool> m_stop{false};
  bool m_strict;
  bool m_blocking;
  std::atomic<bool> m_done{false};
  std::atomic<float> m_progress{0.0f};
  SDL_Thread* m_thread = nullptr;
  static inline std::atomic<unsigned> i_count_alive{0};
};
