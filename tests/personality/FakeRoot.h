#pragma once
// The top of a library tree in tests: stands where the engine would and keeps every batch that
// reaches it, so tests can read replies and change reports in the order they were sent.
#include <vector>

#include "core/EnginePart.h"

namespace testpers {

class CFakeRoot : public CEnginePart {
 public:
  CFakeRoot() : CEnginePart(nullptr, rcp::Engine) {}

  void Receive(const CCmdItem&) override {}
  void Send(const CCmdMacro& macro) override { m_macros.push_back(macro); }
  void NotifyUpwards(const CCmdItem& item) override {
    InvalidateDigest();
    CCmdMacro macro;
    macro.Add(item);
    m_macros.push_back(macro);
  }

  const std::vector<CCmdMacro>& Macros() const { return m_macros; }
  // Every record of every batch, in arrival order.
  std::vector<CCmdItem> Items() const {
    std::vector<CCmdItem> items;
    for (const CCmdMacro& macro : m_macros)
      for (unsigned int i = 0; i < macro.GetCount(); ++i) items.push_back(macro.GetItem(i));
    return items;
  }
  // The codes of the "Notify" records from one recipient kind, in order.
  std::vector<unsigned int> Codes(TCmdRecepient recepient) const {
    std::vector<unsigned int> codes;
    for (const CCmdItem& item : Items())
      if (item.GetRecepient() == recepient && item.GetCommand() == cmd::Notify)
        codes.push_back(item.GetArgument1().GetUnsigned());
    return codes;
  }
  // The records that are not "Notify" records.
  std::vector<CCmdItem> Replies() const {
    std::vector<CCmdItem> replies;
    for (const CCmdItem& item : Items())
      if (item.GetCommand() != cmd::Notify) replies.push_back(item);
    return replies;
  }
  void Clear() { m_macros.clear(); }

 private:
  std::vector<CCmdMacro> m_macros;
};

inline CCmdItem Item(TCmdRecepient recepient, TCmdCommand command, std::vector<int> path = {}) {
  CCmdItem item(recepient, command);
  for (unsigned int level = 0; level < path.size(); ++level) item.SetIndex(level, path[level]);
  return item;
}

}  // namespace testpers
