#pragma once
// What a removal keeps aside for its undo, by key: the manufacturers of the library, the models of a
// manufacturer. What is kept lives and goes with its owner.
#include <map>
#include <memory>
#include <utility>

template <typename T>
class CStashed {
  using TKept = std::map<unsigned int, std::unique_ptr<T>>;

 public:
  // Room for one object under a key, made before a removal changes anything, so that keeping the
  // object once it is out of its list allocates nothing and cannot fail.
  using TRoom = typename TKept::node_type;
  static TRoom MakeRoom(unsigned int key) {
    TKept one;
    one.emplace(key, nullptr);
    return one.extract(one.begin());
  }
  // Keeps `object` in the room made for it; what was kept under its key goes.
  void Keep(TRoom room, std::unique_ptr<T> object) noexcept {
    room.mapped() = std::move(object);
    auto placed = m_kept.insert(std::move(room));
    if (!placed.inserted) placed.position->second = std::move(placed.node.mapped());
  }
  // What is kept under `key`, taken out to be brought back; null when nothing is. Its mirror does not
  // exist yet: like an object made by the batch being carried out, it tells nothing of itself.
  std::unique_ptr<T> Take(unsigned int key) {
    const auto kept = m_kept.find(key);
    if (kept == m_kept.end()) return nullptr;
    std::unique_ptr<T> owned = std::move(kept->second);
    m_kept.erase(kept);
    owned->JoinThisBatch();
    return owned;
  }
  // What is kept under `key`, left where it is; null when nothing is.
  T* Find(unsigned int key) const {
    const auto kept = m_kept.find(key);
    return kept == m_kept.end() ? nullptr : kept->second.get();
  }
  // Drops what is kept under `key`; false when nothing was.
  bool Forget(unsigned int key) { return m_kept.erase(key) > 0; }
  std::size_t GetCount() const { return m_kept.size(); }
  void Clear() { m_kept.clear(); }
  // Calls `visit` with each object kept, in the order of their keys.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const auto& kept : m_kept) visit(*kept.second);
  }

 private:
  TKept m_kept;
};
