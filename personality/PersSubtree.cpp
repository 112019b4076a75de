#include "personality/PersSubtree.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/Attribute.h"
#include "core/EnginePart.h"

namespace {

// One question to an object; conditional gets carry a value no object holds, so they are answered.
struct TGet {
  TCmdCommand command;
  CArg argument1 = CArg();
  CArg argument2 = CArg();
};

// Children of one kind, as many as the answer to `count` says; for a wheel's slots, as many as the
// second value of its part answer says, and only for the parts that hold slots (a macro part counts
// its ranges there).
struct TChildren {
  TCmdCommand count;
  TCmdRecepient recepient;
  bool slots_of_part = false;
};

bool HoldsSlots(unsigned part) {
  return part == part::ColourFix || part == part::Gobo || part == part::Prism;
}

struct TKind {
  std::vector<TGet> gets;
  std::vector<TChildren> children;
};

constexpr unsigned c_never = 0xFFFFFFFFu;

TKind Wheel(TCmdRecepient slot, TCmdRecepient range) {
  return {{{cmd::ccGetPart}, {cmd::GetLabel}, {cmd::ccGetTime, CArg(std::nanf(""))}, {cmd::ccGetCountRange}},
          {{cmd::ccGetPart, slot, true}, {cmd::ccGetCountRange, range}}};
}

TKind Slot(TCmdRecepient colour, TCmdRecepient range) {
  return {{{cmd::ccGetPart},
           {cmd::GetCount},
           {cmd::ccGetCountRange},
           {cmd::ccGetGobo},
           {cmd::ccGetFacet, CArg(c_never)}},
          {{cmd::GetCount, colour}, {cmd::ccGetCountRange, range}}};
}

TKind Range() { return {{{cmd::ccGetOffsetType, CArg(c_never), CArg(c_never)}, {cmd::ccGetMin}, {cmd::ccGetMax}}, {}}; }

TKind Colour() { return {{{cmd::GetValue}}, {}}; }

TKind Sub(TCmdRecepient wheel) { return {{{cmd::GetCountWheel}}, {{cmd::GetCountWheel, wheel}}}; }

// What a new mirror of each kind asks for, and where its children are.
TKind KindOf(TCmdRecepient recepient) {
  switch (recepient) {
    case rcp::PersManufacturer:
      return {{{cmd::GetLabel}, {cmd::GetUser}, {cmd::ccGetModified}, {cmd::GetState}, {cmd::GetCount}},
              {{cmd::GetCount, rcp::PersModel}}};
    case rcp::PersModel:
      return {{{cmd::GetLabel},
               {cmd::ccGetAlias},
               {cmd::GetClass},
               {cmd::ccGetAngle},
               {cmd::ccGetMatrix},
               {cmd::ccGetModified},
               {cmd::GetCountMode},
               {cmd::GetCountSub},
               {cmd::GetCountWheel},
               {cmd::ccGetCountChange}},
              {{cmd::GetCountMode, rcp::PersMode},
               {cmd::GetCountSub, rcp::PersModelSub},
               {cmd::GetCountWheel, rcp::PersModelWheel},
               {cmd::ccGetCountChange, rcp::PersChange}}};
    case rcp::PersMode:
      return {{{cmd::GetLabel}, {cmd::ccGetMatrix}, {cmd::GetCountSub}, {cmd::GetCountWheel}},
              {{cmd::GetCountSub, rcp::PersModeSub}, {cmd::GetCountWheel, rcp::PersModeWheel}}};
    case rcp::PersChange: return {{{cmd::GetUser}, {cmd::ccGetNotes}, {cmd::ccGetDateTime}}, {}};
    case rcp::PersModelSub: return Sub(rcp::PersModelSubWheel);
    case rcp::PersModeSub: return Sub(rcp::PersModeSubWheel);
    case rcp::PersModelWheel: return Wheel(rcp::PersModelSlot, rcp::PersModelRange);
    case rcp::PersModeWheel: return Wheel(rcp::PersModeSlot, rcp::PersModeRange);
    case rcp::PersModelSubWheel: return Wheel(rcp::PersModelSubSlot, rcp::PersModelSubRange);
    case rcp::PersModeSubWheel: return Wheel(rcp::PersModeSubSlot, rcp::PersModeSubRange);
    case rcp::PersModelSlot: return Slot(rcp::PersModelSlotColour, rcp::PersModelSlotRange);
    case rcp::PersModeSlot: return Slot(rcp::PersModeSlotColour, rcp::PersModeSlotRange);
    case rcp::PersModelSubSlot: return Slot(rcp::PersModelSubSlotColour, rcp::PersModelSubSlotRange);
    case rcp::PersModeSubSlot: return Slot(rcp::PersModeSubSlotColour, rcp::PersModeSubSlotRange);
    case rcp::PersModelRange:
    case rcp::PersModeRange:
    case rcp::PersModelSubRange:
    case rcp::PersModeSubRange:
    case rcp::PersModelSlotRange:
    case rcp::PersModeSlotRange:
    case rcp::PersModelSubSlotRange:
    case rcp::PersModeSubSlotRange: return Range();
    case rcp::PersModelSlotColour:
    case rcp::PersModeSlotColour:
    case rcp::PersModelSubSlotColour:
    case rcp::PersModeSubSlotColour: return Colour();
    default: return {};
  }
}

class CSubtree {
 public:
  explicit CSubtree(CEnginePart& root) : m_root(root) {}

  // Asks `address` (its deepest index at `level`) and everything below it.
  void Walk(const CCmdItem& address, unsigned level) {
    const TKind kind = Kind(address.GetRecepient());
    std::vector<unsigned> counts(kind.children.size(), 0);
    for (const TGet& get : kind.gets) {
      CCmdItem request(address);
      request.SetCommand(get.command);
      request.SetArgument1(get.argument1);
      request.SetArgument2(get.argument2);
      Ask(request);
      if (m_reply.GetCount() == 0) continue;
      const CCmdItem& answer = m_reply.ItemAt(m_reply.GetCount() - 1);
      for (std::size_t c = 0; c < kind.children.size(); ++c) {
        const TChildren& children = kind.children[c];
        if (children.count != get.command) continue;
        if (!children.slots_of_part)
          counts[c] = answer.GetArgument1().GetUnsigned();
        else if (HoldsSlots(answer.GetArgument1().GetUnsigned()))
          counts[c] = answer.GetArgument2().GetUnsigned();
      }
      Keep();
    }
    // A count beyond what routing can address is left to the ordinary requests.
    if (level + 1 >= CCmdItem::c_levels) return;
    for (std::size_t c = 0; c < kind.children.size(); ++c) {
      CCmdItem child(address);
      child.SetRecepient(kind.children[c].recepient);
      for (unsigned i = 0; i < counts[c]; ++i) {
        child.SetIndex(level + 1, static_cast<int>(i));
        Walk(child, level + 1);
      }
    }
  }

  // The object's replies to one request, in Reply() until the next.
  void Ask(const CCmdItem& request) {
    m_reply = CCmdMacro();
    CEnginePart::CCapture capture(m_reply);
    m_root.Receive(request);
  }
  const CCmdMacro& Reply() const { return m_reply; }

  // The answer, opening with `open` and closing with `close`: its records are moved once more, into
  // a batch of their exact number.
  CCmdMacro Take(const CCmdItem& open, const CCmdItem& close) {
    unsigned count = 2;
    for (const CCmdMacro& chunk : m_chunks) count += chunk.GetCount();
    CCmdMacro answer;
    answer.Reserve(count);
    answer.Add(open);
    for (CCmdMacro& chunk : m_chunks) {
      answer.AddItems(std::move(chunk));
      chunk = CCmdMacro();
    }
    answer.Add(close);
    m_chunks.clear();
    return answer;
  }

 private:
  // Large answers are gathered in chunks of a fixed size, so that no record is moved while they
  // grow and their memory is reused from one chunk to the next.
  static constexpr unsigned c_chunk = 4096;

  void Keep() {
    if (m_chunks.empty() || m_chunks.back().GetCount() + m_reply.GetCount() > c_chunk) {
      m_chunks.emplace_back();
      m_chunks.back().Reserve(std::max(c_chunk, m_reply.GetCount()));
    }
    m_chunks.back().AddItems(std::move(m_reply));
  }

  // Kinds are few; each is built once per answer.
  const TKind& Kind(TCmdRecepient recepient) {
    for (const auto& [r, kind] : m_kinds)
      if (r == recepient) return kind;
    m_kinds.emplace_back(recepient, KindOf(recepient));
    return m_kinds.back().second;
  }

  CEnginePart& m_root;
  CCmdMacro m_reply;
  std::vector<CCmdMacro> m_chunks;
  std::vector<std::pair<TCmdRecepient, TKind>> m_kinds;
};

// The level of the deepest index the request sets; -1 for none.
int LevelOf(const CCmdItem& item) {
  int level = -1;
  for (unsigned l = 0; l < CCmdItem::c_levels; ++l)
    if (item.GetIndex(l) >= 0) level = static_cast<int>(l);
  return level;
}

}  // namespace

CCmdMacro AnswerSubtree(CEnginePart& root, const CCmdItem& request) {
  const int level = LevelOf(request);
  if (level < 0 || KindOf(request.GetRecepient()).gets.empty()) return CCmdMacro();
  CCmdItem address(request);
  address.ClearArguments();
  CSubtree subtree(root);
  // The digest first: only an object that exists answers it.
  subtree.Ask([&] {
    CCmdItem item(address);
    item.SetCommand(cmd::ccDigest);
    return item;
  }());
  if (subtree.Reply().GetCount() == 0) return CCmdMacro();
  CCmdItem close = subtree.Reply().ItemAt(subtree.Reply().GetCount() - 1);
  close.SetCommand(cmd::ccSubtreeDigest);
  CCmdItem open(address);
  open.SetCommand(cmd::ccGetSubtree);
  subtree.Walk(address, static_cast<unsigned>(level));
  return subtree.Take(open, close);
}
