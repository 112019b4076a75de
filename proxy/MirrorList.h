#pragma once
// The owned child lists of the mirrors that follow the engine by count answers.
//
// How a mirror's place is read. A mirror's position in its owner's list is the place of its object
// in the engine once everything sent has been answered; every command addresses engine places, and
// every other mirror keeps its object whatever comes and goes. Meanwhile:
// - A removal the user sent: its mirrors stay listed (what the engine sent before it is routed as
//   sent) but leave every engine place (IndexInEngine, CountInEngine) until the answer to the count
//   request that ends the removal's batch, whose serial deletes exactly them (DeleteRemoved;
//   CListInFlight for the lists below a model).
// - A creation at the end: placed past the creations still on their way (CCreationsInFlight); the
//   answer to its batch's count shows them all.
// - A creation or removal in the middle of a list below a model, its undo and its redo: the count
//   request that ends each carries a serial naming its places (CListInFlight), and the answer
//   inserts or deletes mirrors there. Counts the engine tells by itself while such a change is on
//   its way are passed over (as many as it tells for the change); a count asked for never is.
// - A removal waiting behind another, or for the engine to read a manufacturer's models
//   (CPendingRemoval), is sent later, by the mirrors it names; an undo or a redo meanwhile asks a
//   count first, and the removal goes after its answer (OnHistoryMoved of the manager and the
//   manufacturers).
// - An edit, an undo or a redo: until the engine's answers to it (to the counts sent with it, and to
//   what the mirrors ask as they take those answers) have reached the mirrors, and a paste of whole
//   models or manufacturers until its batch, built on a thread of its own, has gone
//   (CProxy::IsStepOnItsWay), the frame keeps the user's input, in order, and what acts by itself
//   waits too (a held button, a copy waiting for its mirrors), so nothing the user does is addressed
//   while such a step is on its way; frames go on meanwhile. So does a copy that waits for its
//   mirrors to be complete, or a removal that waits (CProxy::HoldInput). The paste's places are
//   counted as sent when it is asked for, and what the mirrors send meanwhile waits behind it
//   (CProxy::SendToEngineWhenBuilt). A redone
//   removal of manufacturers or models marks the mirrors at its places as removed (MarkRemovedBy);
//   an undo that brings models back in their places names them at the answer to a count asked
//   after it (TakeHistory).
// - Parts the engine makes while it carries out a batch (an undo that restores a model, a paste)
//   tell nothing of themselves until it ends (CEnginePart::NotifyUpwards): until the count that
//   lists them is answered, what they told would reach the mirror at their place, another
//   object's. The part above them tells of them, and each new mirror asks for all it mirrors (a
//   model that joins a listed manufacturer, for its own values and the engine's summary of its row
//   only: its content is asked when a screen shows it, CPrxPersModel::MirrorWhole).
// A serial is kept while a batch on its way or in the history carries it (NamedCounts).
#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/Subject.h"
#include "proxy/Requests.h"

// Takes the mirror at a position out of an owned list, releases it (its observers, then those of
// everything below it, hear of its end while all of it is whole), then deletes it, so that nothing
// that hears of its end finds it still listed or half destroyed.
template <typename T>
void DeleteAt(std::vector<std::unique_ptr<T>>& list, std::size_t position) {
  std::unique_ptr<T> gone = std::move(list[position]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
  gone->Release();
  gone.reset();
}

// Releases every mirror of an owned list, the last first, as DeleteFromBack deletes them.
template <typename T>
void ReleaseEach(const std::vector<std::unique_ptr<T>>& list) {
  // The size is read afresh: what an observer does on hearing of one cannot make this read past the end.
  for (std::size_t i = list.size(); i-- > 0;)
    if (i < list.size()) list[i]->Release();
}

// Makes an owned list of mirrors as long as the engine's: surplus mirrors leave from the front, new
// ones from `make` join at the back. True when the list changed.
template <typename T, typename Make>
bool ResizeFromFront(std::vector<std::unique_ptr<T>>& list, unsigned count, Make make) {
  const bool changed = list.size() != count;
  while (list.size() > count) DeleteAt(list, 0);
  while (list.size() < count) list.push_back(make());
  return changed;
}

// The same, surplus mirrors leaving from the back.
template <typename T, typename Make>
bool ResizeFromBack(std::vector<std::unique_ptr<T>>& list, unsigned count, Make make) {
  const bool changed = list.size() != count;
  while (list.size() > count) DeleteAt(list, list.size() - 1);
  while (list.size() < count) list.push_back(make());
  return changed;
}

// Appends `count` mirrors made by `make` to an owned list, each filled from the records of a content
// answer as it joins (core/ContentRecords.h); false when the records end early.
template <typename T, typename Reader, typename Make>
bool TakeEach(std::vector<std::unique_ptr<T>>& list, unsigned count, Reader& reader, Make make) {
  list.reserve(list.size() + count);
  for (unsigned i = 0; i < count; ++i) {
    list.push_back(make());
    if (!list.back()->TakeContent(reader)) return false;
  }
  return true;
}

// Deletes an owned list of mirrors from the last to the first.
template <typename T>
void DeleteFromBack(std::vector<std::unique_ptr<T>>& list) {
  while (!list.empty()) DeleteAt(list, list.size() - 1);
}

// The position of a mirror in an owned list; -1 when absent.
template <typename T>
int IndexIn(const std::vector<std::unique_ptr<T>>& list, const T* item) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == item) return static_cast<int>(i);
  return -1;
}

// The same, except that the surplus leaves first from `removed`: mirrors whose removal went to the
// engine, wherever they stand, so that every other mirror keeps the object it mirrors. `removed`
// forgets the mirrors deleted; `going` hears of each just before.
template <typename T, typename Make, typename Going>
bool ResizeRemoving(std::vector<std::unique_ptr<T>>& list, unsigned count, std::vector<const T*>& removed, Make make,
                    Going going) {
  const bool changed = list.size() != count;
  while (list.size() > count) {
    std::size_t at = list.size() - 1;
    for (const T* mirror : removed) {
      const int position = IndexIn(list, mirror);
      if (position < 0) continue;
      at = static_cast<std::size_t>(position);
      break;
    }
    going(list[at].get());
    std::erase(removed, list[at].get());
    DeleteAt(list, at);
  }
  while (list.size() < count) list.push_back(make());
  return changed;
}

// Where the engine holds a listed mirror while the removals of `removed` are on their way: those
// are gone there already, though their mirrors stay listed until the engine's answer. -1 for a
// mirror that is itself being removed, or not listed.
template <typename T>
int IndexInEngine(const std::vector<std::unique_ptr<T>>& list, const std::vector<const T*>& removed, const T* item) {
  const int position = IndexIn(list, item);
  if (position < 0) return -1;
  int before = 0;
  for (const T* gone : removed) {
    const int at = IndexIn(list, gone);
    if (at == position) return -1;
    if (at >= 0 && at < position) ++before;
  }
  return position - before;
}

// How many of a list the engine holds while the removals of `removed` are on their way.
template <typename T>
unsigned CountInEngine(const std::vector<std::unique_ptr<T>>& list, const std::vector<const T*>& removed) {
  std::size_t gone = 0;
  for (const T* mirror : removed)
    if (IndexIn(list, mirror) >= 0) ++gone;
  return static_cast<unsigned>(list.size() - gone);
}

// The engine has answered a removal: the mirrors of `removed` leave the list, wherever they stand;
// `going` hears of each just before. The number deleted.
template <typename T, typename Going>
std::size_t DeleteRemoved(std::vector<std::unique_ptr<T>>& list, std::vector<const T*>& removed, Going going) {
  std::size_t deleted = 0;
  while (!removed.empty()) {
    const T* mirror = removed.back();
    removed.pop_back();
    const int at = IndexIn(list, mirror);
    if (at < 0) continue;
    going(list[static_cast<std::size_t>(at)].get());
    DeleteAt(list, static_cast<std::size_t>(at));
    ++deleted;
  }
  return deleted;
}

// An undo or a redo that removes from an owned list by place and ends with a count request that
// carries a serial (`is_count`): the redo of a removal. The mirrors at the places `place_removed`
// tells (-1 for another item), taken in the order the engine removes them from the list it holds,
// join `removed`, so that the answer to that count deletes exactly them and every other mirror
// keeps its object. The serial; 0, marking nothing, when the step removes nothing here or names a
// place this list does not hold (the count then resizes it by the list's own rule).
template <typename T, typename PlaceRemoved, typename IsCount>
unsigned MarkRemovedBy(const CCmdMacro& sent, const std::vector<std::unique_ptr<T>>& list,
                       std::vector<const T*>& removed, PlaceRemoved place_removed, IsCount is_count) {
  unsigned serial = 0;
  for (unsigned i = 0; i < sent.GetCount(); ++i)
    if (is_count(sent.ItemAt(i)) && CountSerial(sent.ItemAt(i)) != 0) serial = CountSerial(sent.ItemAt(i));
  if (serial == 0) return 0;
  std::vector<const T*> engine;
  for (const auto& mirror : list)
    if (std::find(removed.begin(), removed.end(), mirror.get()) == removed.end()) engine.push_back(mirror.get());
  std::vector<const T*> going;
  for (unsigned i = 0; i < sent.GetCount(); ++i) {
    const int place = place_removed(sent.ItemAt(i));
    if (place < 0) continue;
    if (static_cast<std::size_t>(place) >= engine.size()) return 0;
    going.push_back(engine[static_cast<std::size_t>(place)]);
    engine.erase(engine.begin() + place);
  }
  if (going.empty()) return 0;
  removed.insert(removed.end(), going.begin(), going.end());
  return serial;
}

// Whether something observes a mirror: a screen, a selection or a copy holds it.
inline bool Observed(const CSubject& mirror) { return !mirror.GetObservers().empty(); }

// Whether `held` says so of any mirror of an owned list.
template <typename T, typename Held>
bool AnyHeld(const std::vector<std::unique_ptr<T>>& list, Held held) {
  return std::any_of(list.begin(), list.end(), [&](const std::unique_ptr<T>& mirror) { return held(*mirror); });
}

// The mirror at a position of an owned list; null out of range (a negative index included).
template <typename T>
T* ItemIn(const std::vector<std::unique_ptr<T>>& list, long long index) {
  return index >= 0 && index < static_cast<long long>(list.size()) ? list[static_cast<std::size_t>(index)].get()
                                                                   : nullptr;
}

// The positions in an owned list of the given mirrors, ascending and each once; nulls and mirrors
// of other lists are left out. A removal built from them runs its do items from the highest
// position down and re-creates from the lowest up, so every position stays right.
template <typename T>
std::vector<int> PositionsIn(const std::vector<std::unique_ptr<T>>& list, const std::vector<T*>& items) {
  std::vector<int> positions;
  for (const T* item : items) {
    const int position = IndexIn(list, item);
    if (position >= 0) positions.push_back(position);
  }
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

// Creations a mirror has sent whose objects its list does not show yet: a count answer shows them
// only a round trip later, so each creation in between is placed past those before it, by index,
// and its undo addresses that same place.
class CCreationsInFlight {
 public:
  // The place of the next `n` objects created after a list of `count` mirrors.
  unsigned Next(unsigned count, unsigned n = 1) {
    const unsigned at = count + m_count;
    m_count += n;
    return at;
  }
  // A count answer grew the list: that many of those sent are shown now.
  void Grown(std::size_t before, std::size_t after) {
    if (after <= before) return;
    const std::size_t shown = after - before;
    m_count = shown >= m_count ? 0 : m_count - static_cast<unsigned>(shown);
  }
  void Clear() { m_count = 0; }
  unsigned GetCount() const { return m_count; }
  // Ends a batch that creates with the count request `count` carrying `serial`.
  void EndCreation(CCmdMacro& macro, const CCmdItem& count, unsigned serial) {
    SetSerial(serial);
    AddRemovalCount(macro, count, serial);
  }
  // The serial of the count request sent after the latest creation; the answer to it shows every
  // creation sent, whatever undos took some away meanwhile (growth alone would not tell).
  void SetSerial(unsigned serial) { m_serial = serial; }
  // After a count answer carrying `serial` has resized the list.
  void Answered(unsigned serial) {
    if (serial != 0 && serial == m_serial) m_count = 0;
  }

 private:
  unsigned m_count = 0;
  unsigned m_serial = 0;
};

// What the changes of one owned list on their way to the engine do to its places. A removal's
// mirrors stay listed (what the engine sent before it is routed as sent) but leave every engine
// place until the count answer that ends the removal deletes them. Each removal, and each creation
// in the middle, ends its batch and its undo with a count request carrying a serial that names
// where it removes or creates, so that the answer (to the batch, its undo or its redo) deletes or
// inserts mirrors there and every other mirror keeps the object it mirrors.
template <typename T>
class CListInFlight {
 public:
  using List = std::vector<std::unique_ptr<T>>;

  int IndexInEngine(const List& list, const T* item) const { return ::IndexInEngine(list, Removed(), item); }
  unsigned CountInEngine(const List& list) const { return ::CountInEngine(list, Removed()); }

  // Whether a removal is on its way: some mirrors are listed that the engine no longer holds.
  bool Removing() const { return m_state && !m_state->removed.empty(); }
  // Whether the list must stay as it is: a change of it is on its way, or `held` says so of one of
  // its mirrors (observed, or holding something that must stay).
  template <typename Held>
  bool HeldOrChanging(const List& list, Held held) const {
    return Removing() || AnyHeld(list, held);
  }

  // Appends to `macro` the removal of those of `items` that are listed and not on their way out
  // already, by engine place (`place_of`, -1 for one the engine no longer holds): `remove` with each
  // place as its first argument, from the highest down, then `restore(place, mirror, macro)` adds
  // the undo items that re-create each, from the lowest up; the batch and its undo end with
  // `count`. The serial of the removal's count; 0, with nothing appended, when none is removed.
  template <typename U, typename Restore, typename PlaceOf>
  unsigned AddRemoval(CCmdMacro& macro, const List& list, const std::vector<U*>& items, CCmdItem remove,
                      const CCmdItem& count, Restore restore, PlaceOf place_of) {
    std::vector<T*> own;
    for (U* item : items) own.push_back(item);
    std::vector<std::pair<int, const T*>> going;
    for (int position : PositionsIn(list, own)) {
      const T* mirror = list[static_cast<std::size_t>(position)].get();
      const int at = place_of(mirror);
      if (at >= 0) going.emplace_back(at, mirror);
    }
    if (going.empty()) return 0;
    std::sort(going.begin(), going.end());
    std::vector<int> places;
    std::vector<const T*> mirrors;
    for (const auto& [at, mirror] : going) {
      places.push_back(at);
      mirrors.push_back(mirror);
    }
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
      remove.SetArgument1(CArg(static_cast<unsigned>(*it)));
      macro.Add(remove);
    }
    for (std::size_t i = 0; i < places.size(); ++i) restore(places[i], mirrors[i], macro);
    return EndRemoval(macro, count, mirrors, places);
  }
  // The same, by the places this list knows.
  template <typename U, typename Restore>
  unsigned AddRemoval(CCmdMacro& macro, const List& list, const std::vector<U*>& items, const CCmdItem& remove,
                      const CCmdItem& count, Restore restore) {
    return AddRemoval(macro, list, items, remove, count, restore,
                      [&](const T* mirror) { return IndexInEngine(list, mirror); });
  }
  // Ends a batch that creates at the engine places `places` (ascending, as after the batch).
  void EndCreation(CCmdMacro& macro, const CCmdItem& count, const std::vector<int>& places) {
    AddRemovalCount(macro, count, Named(true, places, count));
    AddUndoCount(macro, count, Named(false, places, count));
  }

  // A count answer: what its serial names is done at its places, then the list is made as long as
  // the engine's (surplus from the removals on their way, else the back; new mirrors at the back).
  // `told` when the engine tells counts of this list by itself as children come and go. True when
  // the list changed.
  template <typename Make>
  bool Resize(List& list, const CCmdItem& answer, unsigned count, Make make, bool told = true) {
    const unsigned serial = CountSerial(answer);
    // A count told before the answer to a change on its way would resize at the back: that
    // answer comes soon and resizes at the right places. A count only ever asked for is never
    // passed over: it may be the one refresh after an answer that went to another mirror.
    if (serial == 0 && told && PassOver()) return false;
    if (!m_state) {
      // Nothing of this list on its way: the count alone, surplus from the back.
      std::vector<const T*> none;
      return ResizeRemoving(list, count, none, make, [](const T*) {});
    }
    TState& state = *m_state;
    const auto named = state.changes.count(serial) > 0 ? NamedCounts().find(serial) : NamedCounts().end();
    if (named != NamedCounts().end() && named->second.on_way > 0) --named->second.on_way;
    bool changed = Apply(list, serial, make);
    changed = ResizeRemoving(list, count, state.removed, make, [](const T*) {}) || changed;
    std::erase_if(state.serial_of, [&](const auto& mark) {
      return std::find(state.removed.begin(), state.removed.end(), mark.first) == state.removed.end();
    });
    if (named != NamedCounts().end() && NamedCountDone(named->second)) NamedCounts().erase(named);
    Forget();
    return changed;
  }

  ~CListInFlight() {
    if (m_state)
      for (const auto& change : m_state->changes) NamedCounts().erase(change.first);
  }
  CListInFlight() = default;
  CListInFlight(const CListInFlight&) = delete;
  CListInFlight& operator=(const CListInFlight&) = delete;

  // The named changes it keeps: those a batch on its way or in the history still carries.
  std::size_t GetCountChanges() const { return m_state ? m_state->changes.size() : 0; }

 private:
  struct Change {
    bool insert;
    std::vector<int> places;
  };

  // Ends a batch that removes `mirrors` from the engine places `places` (ascending): they are on
  // their way out; the batch ends with `count`, its undo (which re-creates them at those places)
  // too. The serial of the batch's count.
  unsigned EndRemoval(CCmdMacro& macro, const CCmdItem& count, const std::vector<const T*>& mirrors,
                      const std::vector<int>& places) {
    const unsigned serial = Named(false, places, count);
    TState& state = State();
    state.marked.push_back(serial);
    for (const T* mirror : mirrors) {
      state.removed.push_back(mirror);
      state.serial_of[mirror] = serial;
    }
    AddRemovalCount(macro, count, serial);
    AddUndoCount(macro, count, Named(true, places, count));
    return serial;
  }
  unsigned Named(bool insert, const std::vector<int>& places, const CCmdItem& count) {
    const unsigned serial = NextCountSerial();
    State().changes[serial] = Change{insert, places};
    CNamedCount& named = NamedCounts()[serial];
    named.command = count.GetCommand();
    named.children = static_cast<unsigned>(places.size());
    return serial;
  }
  // Whether a change of this list is on its way and may pass over one more count.
  bool PassOver() const {
    if (!m_state) return false;
    std::map<unsigned, CNamedCount>& named = NamedCounts();
    for (const auto& [serial, change] : m_state->changes) {
      const auto found = named.find(serial);
      if (found == named.end() || found->second.on_way == 0 || found->second.skips == 0) continue;
      --found->second.skips;
      return true;
    }
    return false;
  }
  // Drops the changes whose serials were forgotten: nothing can send them any more. With nothing
  // left on its way, the list keeps no state at all (most lists, most of the time).
  void Forget() {
    if (!m_state) return;
    std::erase_if(m_state->changes, [](const auto& change) { return NamedCounts().count(change.first) == 0; });
    if (m_state->changes.empty() && m_state->removed.empty() && m_state->marked.empty() && m_state->serial_of.empty())
      m_state.reset();
  }
  static void AddUndoCount(CCmdMacro& macro, CCmdItem count, unsigned serial) {
    count.ClearArguments();
    count.SetArgument2(CArg(serial));
    macro.AddUndo(count);
  }
  void Unmark(const T* mirror) {
    std::erase(m_state->removed, mirror);
    m_state->serial_of.erase(mirror);
  }
  template <typename Make>
  bool Apply(List& list, unsigned serial, Make make) {
    const auto found = m_state->changes.find(serial);
    if (serial == 0 || found == m_state->changes.end()) return false;
    const Change& change = found->second;
    bool changed = false;
    if (change.insert) {
      for (int place : change.places) {
        const std::size_t at = std::min(static_cast<std::size_t>(std::max(place, 0)), list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), make());
        changed = true;
      }
      return changed;
    }
    // The engine has done this removal and every one sent before it: their mirrors go (a count
    // answer between may have taken some already).
    if (std::erase(m_state->marked, serial) > 0) {
      const std::vector<const T*> removed = m_state->removed;
      for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        if (m_state->serial_of[*it] > serial) continue;
        const int at = IndexIn(list, *it);
        Unmark(*it);
        if (at < 0) continue;
        DeleteAt(list, static_cast<std::size_t>(at));
        changed = true;
      }
      return changed;
    }
    // A redo: nothing was marked, the places name them.
    for (auto it = change.places.rbegin(); it != change.places.rend(); ++it) {
      if (*it < 0 || static_cast<std::size_t>(*it) >= list.size()) continue;
      Unmark(list[static_cast<std::size_t>(*it)].get());
      DeleteAt(list, static_cast<std::size_t>(*it));
      changed = true;
    }
    return changed;
  }

  // Held only while a change of the list is on its way, or named by a step that may send it again:
  // a model's tens of thousands of lists keep a pointer each otherwise.
  struct TState {
    std::vector<const T*> removed;
    // The serial of the removal of each of `removed`; the serials of removals sent with marks and
    // not answered yet (any other removal answered is a redo, which the places name).
    std::map<const T*, unsigned> serial_of;
    std::vector<unsigned> marked;
    std::map<unsigned, Change> changes;
  };
  TState& State() {
    if (!m_state) m_state = std::make_unique<TState>();
    return *m_state;
  }
  const std::vector<const T*>& Removed() const {
    static const std::vector<const T*> none;
    return m_state ? m_state->removed : none;
  }

  std::unique_ptr<TState> m_state;
};
