/*
 * Loads a manufacturer's models from XML, on an SDL thread or on the caller's. The constructor
 * copies the label, place and flags it needs, then Execute runs LoadXml, which calls the
 * ReadModels that opens and checks the file; that one calls the ReadModels that picks the element
 * and builds the models. The models, the failure and the found label are plain members, published
 * by the release store of m_done: the engine thread must see GetDone return true before it uses
 * them.
 */
#include "personality/ThreadManufacturer.h"

#include <algorithm>
#include <new>

#include "app/App.h"
#include "core/Reason.h"
#include "core/Repairs.h"
#include "core/Shortage.h"
#include "core/Xml.h"
#include "personality/Labels.h"
#include "personality/PersDocument.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"

namespace {

const char* const c_reader_source = "Personality";
// Made ahead, so that GetFailure can return a reference after memory ran out without allocating.
const std::string c_short_reason(shortage::c_not_enough_memory);

// For a file known by its name only: empty when it holds the manufacturer `label` (ignoring case)
// and no other, whose label there goes to `found`; else why not.
std::string HeldAlone(const pugi::xml_document& doc, const std::string& label, std::string& found) {
  // Counts labelled elements only. With labels "A" and "B", asked for "a", the count reaches 2:
  // the file is refused as holding others, and `found` is emptied again.
  unsigned int labelled = 0;
  for (pugi::xml_node each : xml::Elements(xml::FirstElement(doc, "personalities"))) {
    if (!xml::HasAttribute(each, "label")) continue;
    if (++labelled == 1) found = xml::GetAttribute(each, "label");
  }
  if (labelled == 0 || !perslabel::Same(found, label)) {
    found.clear();
    return reasons::Make(TReason::HoldsNoManufacturer, {label});
  }
  if (labelled > 1) {
    found.clear();
    return reasons::Make(TReason::HoldsOthersToo);
  }
  return {};
}

}  // namespace

TThreadManufacturer::TThreadManufacturer(CColourManager* colours, CGoboManager* gobos,
                                         const std::filesystem::path& path, CPersManufacturer* manufacturer,
                                         unsigned int expected, bool strict, bool blocking)
    : m_manufacturer(manufacturer),
      m_colour_manager(colours),
      m_gobo_manager(gobos),
      m_expected(expected),
      m_path(path),
      m_label(manufacturer ? manufacturer->GetFileLabel() : std::string()),
      m_element(manufacturer && !manufacturer->GetFile().empty() ? manufacturer->GetFileElement() : -1),
      m_listed(manufacturer && !manufacturer->GetFile().empty()),
      m_by_name(manufacturer && manufacturer->GetFileKnownByName()),
      m_strict(strict),
      m_blocking(blocking) {
  ++i_count_alive;
  // A blocking load is awaited at once: reading on the caller spares a thread's start and hand-over.
  if (!m_blocking) m_thread = SDL_CreateThread(&TThreadManufacturer::ThreadHandler, "TThreadManufacturer", this);
  if (!m_thread) Execute();
}

TThreadManufacturer::~TThreadManufacturer() {
  // The order matters: the flag ends the reading after the model in hand, and the wait must be
  // over before the models are deleted, as the thread may still be appending to them.
  m_stop.store(true);
  Wait();
  DeleteModels();
  --i_count_alive;
}

void TThreadManufacturer::Wait() {
  if (!m_thread) return;
  // SDL_WaitThread also frees the handle, so it is nulled: the destructor may wait again after an
  // earlier Wait.
  SDL_WaitThread(m_thread, nullptr);
  m_thread = nullptr;
}

void TThreadManufacturer::DeleteModels() { m_models.Clear(); }

int TThreadManufacturer::ThreadHandler(void* loader) {
  if (loader) static_cast<TThreadManufacturer*>(loader)->Execute();
  return 0;
}

void TThreadManufacturer::Execute() {
  DeleteModels();
  try {
    LoadXml();
  } catch (const std::bad_alloc&) {
    // Nothing of the file is taken: the manufacturer is unread for now, and read again when chosen
    // again while nothing was made in it.
    DeleteModels();
    m_short = true;
  }
  // A load found stopped here is never marked done, so TakeModels gives nothing of its partial
  // list. Running out of memory is marked done, with GetFailure telling why.
  if (m_stop.load()) return;
  PassPersonalities();
}

void TThreadManufacturer::LoadXml() {
  ReadModels(m_path, m_label, m_colour_manager, m_gobo_manager, m_manufacturer, m_models, &m_stop,
             [this](unsigned int read) {
               m_read = read;
               PassProgress();
             },
             m_listed, m_element, &m_failure, m_by_name ? &m_label_found : nullptr);
}

void TThreadManufacturer::PassProgress() {
  // Expecting 0 is taken as 1 to avoid dividing by zero. With 40 expected, 10 read gives 0.25; 50
  // read would give 1.25 and is capped at 1.
  const unsigned int expected = m_expected == 0 ? 1 : m_expected;
  m_progress.store(std::min(1.0f, static_cast<float>(m_read) / static_cast<float>(expected)),
                   std::memory_order_relaxed);
}

const std::string& TThreadManufacturer::GetFailure() const { return m_short ? c_short_reason : m_failure; }

void TThreadManufacturer::PassPersonalities() { m_done.store(true, std::memory_order_release); }

COwnedList<CPersModel> TThreadManufacturer::TakeModels(std::size_t room) {
  COwnedList<CPersModel> models;
  if (!GetDone()) return models;
  m_models.reserve(m_models.size() + room);
  models.swap(m_models);
  return models;
}

void TThreadManufacturer::ReadModels(const std::filesystem::path& path, const std::string& label,
                                     CColourManager* colours, CGoboManager* gobos, CPersManufacturer* manufacturer,
                                     COwnedList<CPersModel>& models, const std::atomic<bool>* stop,
                                     const std::function<void(unsigned int)>& progress, bool listed,
                                     int element, std::string* failure, std::string* alone) {
  pugi::xml_document doc;
  std::string error;
  if (path.empty()) return;
  if (!persdocument::Load(doc, path, error)) {
    std::error_code missing;
    // A missing file of an unlisted manufacturer means no models, with no log and no failure.
    // symlink_status looks at the link itself, so a dangling link is not taken for a missing file
    // and is reported.
    if (!listed && std::filesystem::symlink_status(path, missing).type() == std::filesystem::file_type::not_found)
      return;
    CApp::Log(c_reader_source, "Error loading file \"" + path.string() + "\", error = \"" + error + "\"", 1);
    if (failure) *failure = error;
    return;
  }
  if (alone) {
    const std::string why = HeldAlone(doc, label, *alone);
    if (!why.empty()) {
      CApp::Log(c_reader_source, "\"" + path.string() + "\" is not read as \"" + label + "\": " + why, 1);
      if (failure) *failure = why;
      return;
    }
  }
  repairs::CTally repaired;
  // The label found in the file replaces the one asked for, because the element is then matched
  // exactly: asked for "acme", a file holding "Acme" would otherwise give nothing.
  if (!ReadModels(doc, alone ? *alone : label, colours, gobos, manufacturer, models, stop, progress, element) &&
      listed) {
    // Another program rewrote the file without it: what the file holds now is none of its models.
    CApp::Log(c_reader_source, "\"" + path.string() + "\" no longer holds the manufacturer \"" + label + "\"", 1);
    if (failure) *failure = reasons::Make(TReason::NoLongerHolds, {label});
  }
  persdocument::LogRepairs(path, repaired);
}

bool TThreadManufacturer::ReadModels(const pugi::xml_document& doc, const std::string& label,
                                     CColourManager* colours, CGoboManager* gobos, CPersManufacturer* manufacturer,
                                     COwnedList<CPersModel>& models, const std::atomic<bool>* stop,
                                     const std::function<void(unsigned int)>& progress, int element) {
  const pugi::xml_node root = xml::FirstElement(doc, "personalities");
  pugi::xml_node found;
  pugi::xml_node first;
  // Counts every child element, whatever its label. With labels A, B, A, asking for A at place 2
  // takes the third; place 1 holds B and place -1 matches none, so both fall back to the first A.
  int place = 0;
  for (pugi::xml_node each : xml::Elements(root)) {
    const bool labelled = xml::GetAttribute(each, "label") == label;
    if (labelled && !first) first = each;
    if (place++ == element && labelled) found = each;
  }
  if (!found) found = first;
  if (!found) return false;
  unsigned int read = 0;
  for (pugi::xml_node element : xml::Elements(found)) {
    if (stop && stop->load()) break;
    auto model = std::make_unique<CPersModel>(colours, gobos, manufacturer);
    // Detached until adopted, so nothing it does while reading reaches the shared tree.
    model->SetEnginePartParent(nullptr);
    model->SetLabel(xml::GetAttribute(element, "label"), true);
    model->LoadXml(element);
    // A model over the limit is dropped with a note while the others stay; it still counts as read
    // for the progress.
    if (model->GetCountSub() > CPersMode::c_max_subs) {
      repairs::Note("models with too many subs dropped");
    } else
      models.push_back(std::move(model));
    if (progress) progress(++read);
  }
  // Stable, so models that compare equal keep their order in the file.
  models.StableSort([](const CPersModel* a, const CPersModel* b) { return *a < *b; });
  return true;
}
