#pragma once
// When memory runs short, what the program keeps only to be quicker gives way first (the clipboard's
// pastes built ahead, which a paste can build again when it comes). Such a keeper registers here; the
// allocators ask every keeper to let go before they report a shortage (the heap through the handler
// operator new calls, the chunks of engine trees and of documents directly) and then try once more.
#include <string_view>

#include "core/Reason.h"

namespace shortage {

// The reason a step refused for want of memory gives (a save, a reading, an export); its words, for
// a line written while memory is short, are reasons::Key(TReason::NotEnoughMemory).
inline constexpr std::string_view c_not_enough_memory = reasons::c_not_enough_memory;

// Something kept only to be quicker. Each giver carries its own link in the list of those
// registered, so that neither a registration nor an asking needs memory, whatever their number.
class CGiver {
 public:
  // Lets go of what it keeps; whether that freed anything. Runs on whichever thread ran short, while
  // other threads may use the giver: it takes no memory and waits for no lock.
  virtual bool GiveWay() noexcept = 0;

 protected:
  CGiver() = default;
  // A copy is not registered for being made from a registered giver.
  CGiver(const CGiver&) noexcept {}
  CGiver& operator=(const CGiver&) noexcept { return *this; }
  ~CGiver() = default;

 private:
  friend void Register(CGiver* giver) noexcept;
  friend void Unregister(CGiver* giver) noexcept;
  friend bool GiveWay() noexcept;
  CGiver* m_previous = nullptr;
  CGiver* m_next = nullptr;
  bool m_registered = false;
};

// A giver is asked from its registration until its removal, which waits for an asking under way:
// a giver removes itself before anything it gives way with goes. Registering a giver twice, or
// removing one that is not registered, changes nothing.
void Register(CGiver* giver) noexcept;
void Unregister(CGiver* giver) noexcept;

// Asks every giver to let go; whether any freed something.
bool GiveWay() noexcept;

// Makes operator new ask the givers when the heap refuses, before it reports the shortage as it
// always does (std::bad_alloc). Once, as the program starts.
void InstallNewHandler() noexcept;

}  // namespace shortage
