// The library's removals: a manufacturer's file put aside as it is taken out of the list, kept with
// it under a stash key for the undo, and put back when the undo brings it back.
#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/App.h"
#include "core/Files.h"
#include "core/Reason.h"
#include "core/Shortage.h"
#include "core/Xml.h"
#include "personality/Labels.h"
#include "personality/PersDocument.h"
#include "personality/PersManager.h"
#include "personality/RecoveryFolder.h"

bool CPersManager::MoveForRename(const CPersManufacturer* manufacturer, const std::string& label,
                                 const std::function<bool(std::string&)>& move, std::string& reason) {
  std::vector<std::pair<CFileAside, CPutAside>> copies;
  copies.reserve(CountCopies(manufacturer));
  bool moved = false;
  try {
    moved = PutCopiesAside(manufacturer, &label, reason, &copies) && move(reason);
  } catch (const std::bad_alloc&) {
    // A rename memory refused leaves the disk as it found it: the copies already aside go back.
    PutCopiesBack(copies, manufacturer);
    throw;
  }
  // So does a rename the disk refused: the manufacturer keeps the label they are copies of.
  if (!moved) PutCopiesBack(copies, manufacturer);
  return moved;
}

bool CPersManager::PutCopiesAside(const CPersManufacturer* manufacturer, const std::string* label,
                                  std::string& reason, std::vector<std::pair<CFileAside, CPutAside>>* done) {
  for (std::size_t i = 0; i < m_files_aside.size(); ++i) {
    if (m_files_aside[i].hidden_by != manufacturer) continue;
    // Still a copy of the renamed one: the next start passes it over again.
    if (label && perslabel::Same(m_files_aside[i].label, *label)) continue;
    // Off the list while it goes aside (its own entry does not hold its file against it), and back at
    // its place should it stay: moved both ways, into room the list has, so nothing allocates.
    const auto at = m_files_aside.begin() + static_cast<std::ptrdiff_t>(i);
    CFileAside aside = std::move(*at);
    m_files_aside.erase(at);
    const auto stays = [&] {
      m_files_aside.insert(m_files_aside.begin() + static_cast<std::ptrdiff_t>(i), std::move(aside));
    };
    CPutAside put;
    bool went = false;
    try {
      went = PutAside(aside.path, aside.label, aside.element, aside.shared, nullptr, reason, &put);
    } catch (const std::bad_alloc&) {
      stays();
      throw;
    }
    if (!went) {
      // Still there: its file stays taken, and the caller gives up.
      stays();
      return false;
    }
    LogIfMemory([&] {
      return "\"" + aside.path.string() + "\" held another copy of \"" + aside.label +
             "\", which no manufacturer has now; it is put aside";
    });
    if (done) done->emplace_back(std::move(aside), std::move(put));
    --i;
  }
  return true;
}

std::size_t CPersManager::CountCopies(const CPersManufacturer* manufacturer) const {
  return static_cast<std::size_t>(std::count_if(m_files_aside.begin(), m_files_aside.end(),
                                                [&](const CFileAside& a) { return a.hidden_by == manufacturer; }));
}

bool CPersManager::HoldsOthers(const std::filesystem::path& path, const CPersManufacturer* self) const {
  return std::any_of(m_manufacturers.begin(), m_manufacturers.end(),
                     [&](const CPersManufacturer* m) { return m != self && m->GetFile() == path; }) ||
         std::any_of(m_files_aside.begin(), m_files_aside.end(), [&](const CFileAside& a) { return a.path == path; });
}

namespace {

// Why no copy of `path` could be kept beside it, from the error of the last name tried.
std::string AsideRefusal(const std::filesystem::path& path, const std::error_code& error) {
  return error == std::errc::file_exists ? reasons::Make(TReason::NoNameBeside, {path.filename().string()})
                                         : error.message();
}

std::size_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

// Whether `cut` is `whole` with its `bytes` bytes from `at` taken out, every other byte as it was.
bool IsCut(std::string_view whole, std::size_t at, std::size_t bytes, std::string_view cut) {
  return at <= whole.size() && bytes <= whole.size() - at && cut.size() == whole.size() - bytes &&
         whole.substr(0, at) == cut.substr(0, at) && whole.substr(at + bytes) == cut.substr(at);
}

}  // namespace

bool CPersManager::PutAside(const std::filesystem::path& path, const std::string& label, int element, bool shared,
                            const CPersManufacturer* self, std::string& reason, CPutAside* done) {
  std::error_code error;
  const std::filesystem::file_type type =
      path.empty() ? std::filesystem::file_type::not_found : std::filesystem::symlink_status(path, error).type();
  if (type == std::filesystem::file_type::not_found) return true;
  const bool regular = type == std::filesystem::file_type::regular;
  // What is no file (a folder, a named pipe, a link) goes aside only when it was listed as the
  // manufacturer's (or a copy's) and holds no other: no element of it can be taken out.
  if (!regular && ((self && self->GetFile() != path) || (shared && HoldsOthers(path, self)))) return true;
  const files::TNumberedName aside_name = [&path](unsigned number) { return perslabel::AsidePath(path, number); };
  // What its undo needs is made before the first change: once anything is aside, nothing may fail.
  CPutAside put;
  put.path = path;
  put.label = label;
  put.element = element;
  // The last element of the file that anyone shows or passes over: the file goes aside whole (what
  // is no file goes by its name alone, never what a link points to).
  if (!regular || !shared || !HoldsOthers(path, self)) {
    std::filesystem::path aside = files::MoveToFreeName(path, aside_name, perslabel::c_max_aside_number, error);
    if (aside.empty()) {
      reason = AsideRefusal(path, error);
      CApp::Log(c_log_source, "Failed to remove " + path.string() + ": " + reason, 1);
      return false;
    }
    LogIfMemory([&] { return path.string() + " is kept as " + aside.string(); });
    put.aside = std::move(aside);
    if (done) *done = std::move(put);
    return true;
  }
  // One read and one parse for the copy, the rewrite and the element kept, so that they are of one
  // version of the file.
  std::string before;
  std::string after;
  int at = element;
  persdocument::CTaken taken;
  if (!files::ReadAll(path, before, persdocument::c_max_bytes, &reason) ||
      !persdocument::Rewrite(before, at, label, nullptr, after, reason, &taken)) {
    // Nothing changed: memory refused is the record's shortage, whatever words the reader gave it.
    if (reason == shortage::c_not_enough_memory) throw std::bad_alloc();
    LogPersonalities("Failed to remove \"" + label + "\" from " + path.string() + ": " + reason);
    return false;
  }
  put.element_out = true;
  put.own = std::move(taken.element);
  put.aside_size = before.size();
  put.aside_hash = HashOf(before);
  // Cut out, the file left is told by the copy beside; written whole, it needs a hash of its own.
  put.cut_at = taken.cut_at;
  put.cut_bytes = taken.cut_bytes;
  if (taken.cut_bytes == 0) {
    put.after_size = after.size();
    put.after_hash = HashOf(after);
  }
  std::filesystem::path aside =
      files::WriteToFreeName(before, aside_name, perslabel::c_max_aside_number, c_log_source, error);
  if (aside.empty()) reason = AsideRefusal(path, error);
  bool written = false;
  if (!aside.empty()) {
    try {
      written = files::WriteAtomic(path, after, c_log_source, files::c_mode_default, &reason);
    } catch (const std::bad_alloc&) {
      // The copy made for a removal that did not happen would be one more to find.
      std::filesystem::remove(aside, error);
      throw;
    }
  }
  if (!written) {
    if (!aside.empty()) std::filesystem::remove(aside, error);
    LogPersonalities("Failed to remove \"" + label + "\" from " + path.string() + ": " + reason);
    return false;
  }
  for (CPersManufacturer* m : m_manufacturers) m->OnElementTakenOut(path, element);
  for (CFileAside& other : m_files_aside)
    if (other.path == path && other.element > element) --other.element;
  LogIfMemory([&] {
    return "Removed \"" + label + "\" from " + path.string() +
           ", which other manufacturers share; the file as it was is kept as " + aside.string();
  });
  put.aside = std::move(aside);
  if (done) *done = std::move(put);
  return true;
}

bool CPersManager::PutBack(CPutAside& put, std::string& reason) {
  if (put.aside.empty()) return true;
  const auto name = [&put] { return put.path.filename().string(); };
  std::error_code error;
  if (!put.element_out) {
    // Whatever it is (a file, a folder, a pipe, a link), it goes back by its name alone.
    if (!files::MoveNoReplace(put.aside, put.path, error)) {
      reason = error == std::errc::file_exists
                   ? reasons::Make(TReason::SomethingElseLies, {name(), put.aside.filename().string()})
                   : reasons::Make(TReason::PutBackFailed, {name(), error.message()});
      CApp::Log(c_log_source, "Failed to put " + put.aside.string() + " back as " + put.path.string() + ": " + reason, 1);
      return false;
    }
    LogIfMemory([&] { return put.aside.string() + " is " + put.path.string() + " again"; });
    return true;
  }
  // The copy beside is the file as it was only while it holds what the removal wrote there: changed
  // since (a neighbour renamed in it, an element gone, cut short), it is no longer the file's. One
  // memory refuses to read is not known to have changed: the undo is refused for want of memory
  // rather than made another way.
  std::string before;
  std::string why;
  const bool read = files::ReadAll(put.aside, before, persdocument::c_max_bytes, &why);
  const bool unknown = !read && why == shortage::c_not_enough_memory;
  const bool trusted = read && before.size() == put.aside_size && HashOf(before) == put.aside_hash;
  if (!trusted) std::string().swap(before);
  std::string text;
  std::string now;
  int at = put.element;
  bool exact = false;
  if (unknown) {
    reason = why;
  } else if (files::ReadAll(put.path, now, persdocument::c_max_bytes, &reason)) {
    // Nothing wrote the shared file nor the copy since: it gets back the bytes it had. Else its
    // element goes back as it lay, as a save of it would write it, after the others, every letter of
    // theirs as it lies now.
    exact = trusted && (put.cut_bytes > 0 ? IsCut(before, put.cut_at, put.cut_bytes, now)
                                          : now.size() == put.after_size && HashOf(now) == put.after_hash);
    if (exact) {
      text = std::move(before);
    } else {
      at = -1;
      xml::CDocument lay;
      const pugi::xml_node element =
          persdocument::LoadBuffer(lay, put.own.data(), put.own.size(), reason) ? lay.document_element() : pugi::xml_node();
      if (!element || !persdocument::Rewrite(
                          now, at, put.label,
                          [&element](pugi::xml_node manufacturer) {
                            for (pugi::xml_attribute attribute : element.attributes()) manufacturer.append_copy(attribute);
                            for (pugi::xml_node child : element.children()) manufacturer.append_copy(child);
                          },
                          text, reason)) {
        if (element && reason != shortage::c_not_enough_memory)
          reason = reasons::Make(TReason::SharedFileRefused, {reason});
        text.clear();
      }
    }
  }
  if (text.empty() || !files::WriteAtomic(put.path, text, c_log_source, files::c_mode_default, &reason)) {
    // Nothing changed: memory refused is the record's shortage, whatever words the reader gave it.
    if (reason == shortage::c_not_enough_memory) throw std::bad_alloc();
    reason = reasons::Make(TReason::PutBackIntoFailed, {put.label, name(), reason});
    CApp::Log(c_log_source, "Failed to put \"" + put.label + "\" back into " + put.path.string() + ": " + reason, 1);
    return false;
  }
  if (exact) {
    for (CPersManufacturer* m : m_manufacturers) m->OnElementPutBack(put.path, put.element);
    for (CFileAside& other : m_files_aside)
      if (other.path == put.path && other.element >= put.element) ++other.element;
  }
  put.element = at;
  if (trusted) {
    // The copy was the file as it was before; it is not what lies there now.
    if (!std::filesystem::remove(put.aside, error) && error)
      LogIfMemory([&] { return "Could not remove " + put.aside.string() + ": " + error.message(); });
  } else if (std::filesystem::exists(std::filesystem::symlink_status(put.aside, error))) {
    // Changed by someone else since: theirs to keep.
    LogIfMemory([&] { return put.aside.string() + " changed since the removal; it is kept as it is"; });
  }
  LogIfMemory([&] { return "\"" + put.label + "\" is back in " + put.path.string(); });
  return true;
}

bool CPersManager::Restore(unsigned int key, int position, std::string* refusal) {
  CPersManufacturer* manufacturer = BringBack(key, position, refusal);
  if (!manufacturer) return false;
  Notify(NOTIFY_INSERT, IndexOf(manufacturer));
  return true;
}

CPersManufacturer* CPersManager::BringBack(unsigned int key, int position, std::string* refusal) {
  CPersManufacturer* kept = m_stash.Find(key);
  if (!kept) return nullptr;
  // The record stays until everything is back: an undo refused is asked again once the cause is mended.
  CRemoval none;
  const auto found = m_removals.find(key);
  CRemoval& removal = found != m_removals.end() ? found->second : none;
  // Its file is what holds its label: it comes back under it, or not at all.
  std::string reason;
  if (!removal.own.aside.empty() && GetOtherUser(kept->GetLabel(), nullptr))
    reason = reasons::Make(TReason::LabelTakenNow, {kept->GetLabel(), removal.own.aside.filename().string()});
  // What it takes is allocated while it is still kept: once its file is back, nothing may fail. Not
  // made unique when its file holds the label: no other user manufacturer has it then.
  std::string label = UniqueLabel(kept->GetLabel(), true);
  m_manufacturers.reserve(m_manufacturers.size() + 1);
  m_files_aside.reserve(m_files_aside.size() + removal.copies.size());
  // Its own file is the one step that can refuse, and it changes nothing when it does.
  if (!reason.empty() || !PutBack(removal.own, reason)) {
    removal.undo_refused = true;
    LogPersonalities("Could not undo the removal of \"" + kept->GetLabel() + "\": " + reason +
                     "; it stays removed and kept for the undo asked again");
    if (refusal) *refusal = reasons::Make(TReason::Named, {kept->GetLabel(), reason});
    return nullptr;
  }
  std::unique_ptr<CPersManufacturer> owned = m_stash.Take(key);
  if (removal.own.element_out) owned->SetFileShared(removal.own.element);
  // The copies passed over at the start are passed over again, as at the next start: where one
  // cannot go back it stays aside, which the log tells.
  PutCopiesBack(removal.copies, owned.get());
  if (found != m_removals.end()) m_removals.erase(found);
  return Place(std::move(owned), std::move(label), true, position);
}

void CPersManager::PutCopiesBack(std::vector<std::pair<CFileAside, CPutAside>>& copies,
                                 const CPersManufacturer* hidden_by) {
  for (auto copy = copies.rbegin(); copy != copies.rend(); ++copy) {
    bool back = false;
    try {
      std::string why;
      back = PutBack(copy->second, why);
    } catch (const std::bad_alloc&) {
      // Refused before it went back: it stays aside, as one the disk refuses does.
      LogIfMemory([&] {
        return copy->second.aside.string() + " is kept as it is: " + reasons::Key(TReason::NotEnoughMemory);
      });
    }
    if (!back) continue;
    CFileAside& aside = copy->first;
    aside.hidden_by = hidden_by;
    if (copy->second.element_out) aside.element = copy->second.element;
    m_files_aside.push_back(std::move(aside));
  }
}

bool CPersManager::ForgetStashed(unsigned int key) {
  // What it put aside stays aside, as after a removal with no undo; but an undo that was refused
  // asked for it back, so its unsaved edits are kept before it goes.
  if (const auto removal = m_removals.find(key); removal != m_removals.end()) {
    const CPersManufacturer* kept = m_stash.Find(key);
    if (removal->second.undo_refused && kept && kept->GetUser() && kept->GetModified()) {
      CRecoveryFolder recovery(m_path_application_data);
      KeepEdits(*kept, recovery, true);
    }
    m_removals.erase(removal);
  }
  if (m_stash.Forget(key)) return true;
  for (CPersManufacturer* m : m_manufacturers)
    if (m->ForgetStashed(key)) return true;
  bool forgotten = false;
  m_stash.ForEach([&](CPersManufacturer& kept) { forgotten = forgotten || kept.ForgetStashed(key); });
  return forgotten;
}

std::size_t CPersManager::GetCountStashed() const {
  std::size_t count = m_stash.GetCount();
  for (const CPersManufacturer* m : m_manufacturers) count += m->GetCountStashed();
  m_stash.ForEach([&count](const CPersManufacturer& kept) { count += kept.GetCountStashed(); });
  return count;
}

bool CPersManager::Remove(const CPersManufacturer* manufacturer, std::string* refusal, unsigned int stash) {
  if (!m_manufacturers.Contains(manufacturer)) return false;
  // Kept whole: once its file is aside, its models could no longer be read.
  if (stash != 0) GetItem(static_cast<unsigned int>(IndexOf(manufacturer)))->LoadBlocking();
  std::string reason;
  bool news = false;
  if (!TakeOut(manufacturer, stash, reason, news)) {
    if (refusal) *refusal = reason;
    return false;
  }
  TellRemoved(news);
  return true;
}

bool CPersManager::TakeOut(const CPersManufacturer* manufacturer, unsigned int stash, std::string& reason, bool& news) {
  // What keeping it takes is allocated first: once it leaves the list, nothing may fail.
  std::optional<CStashed<CPersManufacturer>::TRoom> kept_room;
  std::optional<TRemovals::node_type> removal_room;
  if (stash != 0) {
    kept_room.emplace(CStashed<CPersManufacturer>::MakeRoom(stash));
    TRemovals one;
    one.emplace(stash, CRemoval());
    removal_room.emplace(one.extract(one.begin()));
  }
  CRemoval removal;
  removal.copies.reserve(CountCopies(manufacturer));
  bool aside = false;
  try {
    aside = PutCopiesAside(manufacturer, nullptr, reason, &removal.copies) &&
            PutAside(manufacturer->GetPath("xml"), manufacturer->GetFileLabel(), manufacturer->GetFileElement(),
                     manufacturer->GetFileShared(), manufacturer, reason, &removal.own);
  } catch (const std::bad_alloc&) {
    // A removal memory refused leaves the disk as it found it: the copies already aside go back.
    PutCopiesBack(removal.copies, manufacturer);
    throw;
  }
  if (!aside) {
    // So does a removal the disk refused.
    PutCopiesBack(removal.copies, manufacturer);
    LogPersonalities("Could not remove \"" + manufacturer->GetLabel() + "\": " + reason);
    return false;
  }
  std::unique_ptr<CPersManufacturer> taken = m_manufacturers.Take(manufacturer);
  if (stash != 0) {
    m_stash.Keep(std::move(*kept_room), std::move(taken));
    removal_room->mapped() = std::move(removal);
    auto placed = m_removals.insert(std::move(*removal_room));
    if (!placed.inserted) placed.position->second = std::move(placed.node.mapped());
  }
  taken.reset();
  InvalidateDigest();
  news = MarkModifiedUntold();
  return true;
}

void CPersManager::TellRemoved(bool news) {
  Notify(NOTIFY_LIST);
  if (news) Notify(NOTIFY_MODIFIED);
}
