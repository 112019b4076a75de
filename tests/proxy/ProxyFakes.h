#pragma once
// Stand-ins for the two ends a mirror talks to: an engine that keeps what it receives, and an
// observer that keeps what it is told; and items written the way a table of cases writes them.
//
//   support::RecordingEngine engine;
//   CProxyBuilder root(&engine);
//   support::Feed(root, {{rcp::ColourManager, cmd::GetCount, {}, CArg(2u)}});  // as from the engine
//   EXPECT_EQ(engine.TakeSent(), (std::vector<support::Item>{
//                                    {rcp::ColourLibrary, cmd::GetCount, {0}}, ...}));
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/CmdMacro.h"
#include "core/Observer.h"
#include "proxy/EngineLink.h"
#include "proxy/Proxy.h"

namespace support {

// One command item as a test writes it: recipient, command, the index levels up to the last one
// set (levels after it are -1), and the two arguments.
struct Item {
  Item() = default;
  Item(TCmdRecepient recepient_, TCmdCommand command_, std::vector<int> levels_ = {}, CArg argument1_ = CArg(),
       CArg argument2_ = CArg())
      : recepient(recepient_),
        command(command_),
        levels(std::move(levels_)),
        argument1(std::move(argument1_)),
        argument2(std::move(argument2_)) {}

  TCmdRecepient recepient = rcp::NoRecepient;
  TCmdCommand command = cmd::NoCommand;
  std::vector<int> levels;
  CArg argument1;
  CArg argument2;

  bool operator==(const Item& other) const {
    return recepient == other.recepient && command == other.command && levels == other.levels &&
           argument1 == other.argument1 && argument2 == other.argument2;
  }
};

// An unsigned argument, as the engine answers counts and numbers.
inline CArg U(unsigned value) { return CArg(value); }

inline Item ToItem(const CCmdItem& item) {
  Item written{item.GetRecepient(), item.GetCommand(), {}, item.GetArgument1(), item.GetArgument2()};
  for (unsigned level = 0; level < CCmdItem::c_levels; ++level) written.levels.push_back(item.GetIndex(level));
  while (!written.levels.empty() && written.levels.back() == -1) written.levels.pop_back();
  return written;
}

inline CCmdItem ToCmdItem(const Item& written) {
  CCmdItem item(written.recepient, written.command);
  for (unsigned level = 0; level < written.levels.size(); ++level) item.SetIndex(level, written.levels[level]);
  item.SetArgument1(written.argument1);
  item.SetArgument2(written.argument2);
  return item;
}

// The do items of a batch, in order.
inline std::vector<Item> Items(const CCmdMacro& macro) {
  std::vector<Item> items;
  for (unsigned i = 0; i < macro.GetCount(); ++i) items.push_back(ToItem(macro.GetItem(i)));
  return items;
}

// The undo items of a batch, in order.
inline std::vector<Item> UndoItems(CCmdMacro macro) {
  macro.Swap();
  return Items(macro);
}

// Hands the items, as one batch from the engine, to the proxy root: a drain of one batch.
inline void Feed(CProxy& root, const std::vector<Item>& items) {
  CCmdMacro macro;
  for (const Item& item : items) macro.Add(ToCmdItem(item));
  root.SendToProxy(macro);
  root.OnDrained();
}

// gtest prints an item as {Colour GetValue [0 3] Unknown "" Unknown ""}.
inline void PrintTo(const Item& item, std::ostream* out) {
  *out << "{" << CmdRecepientToString(item.recepient) << " " << CmdCommandToString(item.command) << " [";
  for (std::size_t i = 0; i < item.levels.size(); ++i) *out << (i ? " " : "") << item.levels[i];
  *out << "] " << CArg::TypeToString(item.argument1.GetType()) << " \"" << item.argument1.GetLabel() << "\" "
       << CArg::TypeToString(item.argument2.GetType()) << " \"" << item.argument2.GetLabel() << "\"}";
}

class RecordingEngine : public CEngineLink {
 public:
  bool Receive(const CCmdMacro& macro) override {
    m_macros.push_back(macro);
    return true;
  }

  // Every do item of every batch received, in order.
  std::vector<Item> Sent() const {
    std::vector<Item> items;
    for (const CCmdMacro& macro : m_macros)
      for (Item& item : Items(macro)) items.push_back(std::move(item));
    return items;
  }
  // The same, forgetting the batches.
  std::vector<Item> TakeSent() {
    std::vector<Item> items = Sent();
    m_macros.clear();
    return items;
  }

  std::vector<CCmdMacro> m_macros;
};

class RecordingObserver : public CObserver {
 public:
  void UpdateObserver(CSubject* subject, unsigned int code) override {
    m_codes.push_back(code);
    m_from.push_back(subject);
  }
  void Clear() {
    m_codes.clear();
    m_from.clear();
  }
  std::vector<unsigned> m_codes;
  std::vector<CSubject*> m_from;  // the subject of each code
};

// An edit as a table of cases writes it: the call, and the do and undo items of the one batch it
// sends. No items: it sends nothing; no undo items: it is sent without entering the history.
struct EditCase {
  const char* what;
  std::function<void()> edit;
  std::vector<Item> items;
  std::vector<Item> undo;
};

// Items followed by the count request that ends a batch changing a list's places.
inline std::vector<Item> WithCount(std::vector<Item> items, const Item& count) {
  items.push_back(count);
  return items;
}

// Runs the edits one after the other and compares each one's batch, and whether the history grew.
inline void ExpectEdits(CProxy& root, RecordingEngine& engine, const std::vector<EditCase>& cases) {
  engine.m_macros.clear();
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t undo = root.GetCountUndo();
    c.edit();
    if (c.items.empty()) {
      EXPECT_TRUE(engine.m_macros.empty());
      continue;
    }
    ASSERT_EQ(engine.m_macros.size(), 1u);
    EXPECT_EQ(Items(engine.m_macros[0]), c.items);
    EXPECT_EQ(UndoItems(engine.m_macros[0]), c.undo);
    EXPECT_EQ(root.GetCountUndo(), undo + (c.undo.empty() ? 0 : 1));
    engine.m_macros.clear();
  }
}

// The commands of a batch's items, in order.
inline std::vector<TCmdCommand> Commands(const CCmdMacro& macro) {
  std::vector<TCmdCommand> commands;
  for (unsigned i = 0; i < macro.GetCount(); ++i) commands.push_back(macro.GetItem(i).GetCommand());
  return commands;
}

}  // namespace support
