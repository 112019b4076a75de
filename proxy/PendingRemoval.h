#pragma once
// Removals that wait until every mirror they name is ready to go: a manufacturer whose models the
// engine has not read yet has it read them first. Nothing waits for what the mirrors hold: the
// undo brings back what the engine kept aside (proxy/Stash.h), and what a mirror asked before the
// removal is answered before it, while what it asks after it addresses no place the engine holds.
// A removal asked while another waits is queued after it and sent, in turn, once the one before
// has been sent and its mirrors have gone (the owner says when: Take's `ready`), so that its undo
// counts the right places.
//
// The mirrors it names provide ReadyForRemoval(), PrepareRemoval() (ask for what makes it ready)
// and GetLabel() for the log and for a refusal.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "core/TextHelpers.h"
#include "proxy/Proxy.h"

template <typename T>
class CPendingRemoval {
 public:
  // `what` names the mirrors in the log lines ("manufacturer", "model").
  explicit CPendingRemoval(std::string what) : m_what(std::move(what)) {}

  bool Empty() const { return m_queue.empty(); }
  // The removal that is next to be sent; empty when none waits.
  const std::vector<T*>& GetList() const { return m_queue.empty() ? m_none : m_queue.front(); }
  // Removals waiting, the next one included.
  std::size_t GetCount() const { return m_queue.size(); }

  // Queues a removal after those that wait, and has each of its mirrors made ready. The user's next
  // input waits while a removal does (a hold of `proxy`, kept until none waits): it would address
  // places the removal is about to change. When the mirrors never become ready (CProxy::CheckHolds),
  // every removal that waits ends unsent and `refused` is given their mirrors and why.
  using TRefused = std::function<void(const std::vector<T*>& mirrors, const std::string& why)>;
  void Set(std::vector<T*> list, CProxy* proxy, TRefused refused) {
    if (list.empty()) return;
    m_refused = std::move(refused);
    if (!m_queue.empty())
      CApp::Log("Proxy", "Removal of " + std::to_string(list.size()) + " " + m_what + "(s) queued after the one that waits", 1);
    m_queue.push_back(std::move(list));
    for (T* mirror : m_queue.back()) mirror->PrepareRemoval();
    if (!m_hold.Holds() && proxy)
      m_hold = proxy->HoldInput({.waits_for = [this] { return Waiting(); },
                                 .progress = [this] { return Progress(); },
                                 .refuse = [this](const std::string& why) { Refuse(why); }});
  }
  void Clear() {
    m_queue.clear();
    m_hold.Release();
  }

  // Before a mirror is deleted: it no longer needs removing, so every waiting removal leaves it out
  // (a removal left with nothing is logged and ends).
  void Forget(const T* mirror) {
    for (auto it = m_queue.begin(); it != m_queue.end();) {
      std::erase(*it, mirror);
      if (!it->empty()) {
        ++it;
        continue;
      }
      CApp::Log("Proxy", "Removal ended: the " + m_what + " \"" + mirror->GetLabel() + "\" went away before it was sent",
                1);
      it = m_queue.erase(it);
    }
    if (m_queue.empty()) m_hold.Release();
  }

  // The next removal, when the owner is `ready` for it and every mirror in it is ready to go; it no
  // longer waits then.
  bool Take(std::vector<T*>& list, bool ready = true) {
    if (m_queue.empty() || !ready) return false;
    for (const T* mirror : m_queue.front())
      if (!mirror->ReadyForRemoval()) return false;
    list = std::move(m_queue.front());
    m_queue.pop_front();
    ++m_taken;
    if (m_queue.empty()) m_hold.Release();
    return true;
  }

 private:
  // The labels of the mirrors not ready yet, else of all that wait.
  std::string Waiting() const {
    std::string labels;
    for (bool all : {false, true}) {
      for (const std::vector<T*>& list : m_queue)
        for (const T* mirror : list)
          if (all || !mirror->ReadyForRemoval()) AppendQuoted(labels, mirror->GetLabel());
      if (!labels.empty()) break;
    }
    return labels;
  }
  // Removals sent, mirrors waiting and those of them ready, as one value.
  uint64_t Progress() const {
    uint64_t waiting = 0, complete = 0;
    for (const std::vector<T*>& list : m_queue)
      for (const T* mirror : list) {
        ++waiting;
        if (mirror->ReadyForRemoval()) ++complete;
      }
    return (m_taken << 40) ^ (waiting << 20) ^ complete;
  }
  void Refuse(const std::string& why) {
    std::vector<T*> mirrors;
    for (const std::vector<T*>& list : m_queue) mirrors.insert(mirrors.end(), list.begin(), list.end());
    CApp::Log("Proxy", "Removal of " + std::to_string(mirrors.size()) + " " + m_what + "(s) ended unsent: " + why, 1);
    m_queue.clear();
    m_hold.Release();
    if (m_refused) m_refused(mirrors, why);
  }

  std::string m_what;
  std::deque<std::vector<T*>> m_queue;
  std::vector<T*> m_none;
  CProxy::CInputHold m_hold;
  TRefused m_refused;
  uint64_t m_taken = 0;
};
