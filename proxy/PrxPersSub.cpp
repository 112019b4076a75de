/*
 * Mirrors the ordered list of wheels of a model or of a mode, and sends the edits of that list.
 * Edits leave the list alone: they go up through the mode or model as batches, and a later count
 * answer resizes the list and asks the wheels for their digests. Items for wheels and what lies
 * below them are passed down by index, while stale digests and channel counts are passed up.
 * Positions sent out are the engine's places, which can differ from those in m_wheels while
 * changes are on their way.
 */
#include "proxy/PrxPersSub.h"

#include <map>

#include "app/App.h"
#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "core/ContentRecords.h"
#include "personality/PersSub.h"
#include "proxy/MirrorList.h"
#include "proxy/ProxyPersonality.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/Requests.h"

CPrxPersSub::CPrxPersSub(CProxyPersonality* proxy, CPrxPersModel* model)
    : m_proxy(proxy), m_model(model), m_recepient(rcp::PersModelSub) {}

// The model is kept beside the mode, but addressing, sending and new wheels go by the mode
// whenever there is one.
CPrxPersSub::CPrxPersSub(CProxyPersonality* proxy, CPrxPersModel* model, CPrxPersMode* mode)
    : m_proxy(proxy), m_model(model), m_recepient(rcp::PersModeSub), m_mode(mode) {}

CPrxPersSub::~CPrxPersSub() { DeleteFromBack(m_wheels); }

void CPrxPersSub::ReleaseOwned() { ReleaseEach(m_wheels); }

void CPrxPersSub::InvalidateDigest() {
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (m_model) m_model->InvalidateDigest();
  if (m_mode) m_mode->InvalidateDigest();
}

CDigest CPrxPersSub::CalculateDigest() const {
  CHash hash;
  for (const auto& wheel : m_wheels) hash.Input(wheel->GetDigest());
  return hash.Get();
}

int CPrxPersSub::GetIndex() const {
  if (m_mode) return m_mode->IndexOfSub(this);
  if (m_model) return m_model->IndexOfSub(this);
  return -1;
}

// Writes the owner's path, then this object's place in the engine, and returns the level after it,
// where a wheel's position goes. GetIndex gives the position in the mirror instead. Without an
// owner the place is -1 at level 0.
int CPrxPersSub::SetIndex(CCmdItem& item) const {
  int level = 0;
  int place = -1;
  if (m_mode) {
    level = m_mode->SetIndex(item);
    place = m_mode->IndexInEngineOfSub(this);
  } else if (m_model) {
    level = m_model->SetIndex(item);
    place = m_model->IndexInEngineOfSub(this);
  }
  item.SetIndex(static_cast<unsigned>(level), place);
  return level + 1;
}

CCmdItem CPrxPersSub::Address(TCmdCommand command) const {
  CCmdItem item(m_recepient, command);
  SetIndex(item);
  return item;
}

void CPrxPersSub::Send(const CCmdMacro& macro) {
  if (m_mode)
    m_mode->Send(macro);
  else if (m_model)
    m_model->Send(macro);
}

unsigned CPrxPersSub::GetCountWheel() const { return static_cast<unsigned>(m_wheels.size()); }

unsigned CPrxPersSub::GetCountWheel(TPart part) const {
  unsigned count = 0;
  for (const auto& wheel : m_wheels)
    if (wheel->GetPart() == part) ++count;
  return count;
}

CPrxPersWheel* CPrxPersSub::GetItemWheel(unsigned index) const { return ItemIn(m_wheels, index); }

CPrxPersWheel* CPrxPersSub::GetItemWheelPart(TPart part, unsigned n) const {
  // The part is compared first, so n drops only on wheels of that part. For parts A, B, A and n =
  // 1, the first A lowers n to 0, B is passed over and the second A is returned.
  for (const auto& wheel : m_wheels)
    if (wheel->GetPart() == part && n-- == 0) return wheel.get();
  return nullptr;
}

CPrxPersWheel* CPrxPersSub::GetItemWheelAttribute(TAttribute attribute) const {
  TPart part = part::Parked;
  unsigned n = 0;
  AttributeToPart(attribute, part, n);
  return GetItemWheelPart(part, n);
}

int CPrxPersSub::IndexOfWheel(const CPrxPersWheel* wheel) const { return IndexIn(m_wheels, wheel); }

int CPrxPersSub::IndexInEngineOfWheel(const CPrxPersWheel* wheel) const {
  return m_wheels_places.IndexInEngine(m_wheels, wheel);
}

bool CPrxPersSub::HeldOrChanging() const {
  return Observed(*this) ||
         m_wheels_places.HeldOrChanging(m_wheels, [](const CPrxPersWheel& wheel) { return wheel.HeldOrChanging(); });
}

bool CPrxPersSub::SupportsAttribute(TAttribute attribute) const {
  const CPrxPersWheel* wheel = GetItemWheelAttribute(attribute);
  return wheel && wheel->SupportsAttribute(attribute);
}

bool CPrxPersSub::GetSupportsColourMix() const { return GetCountWheel(part::ColourMix) > 0; }

namespace {
bool HasRgb(const CPrxPersWheel* wheel) {
  return wheel && (wheel->GetCountRange(rtRed) > 0 || wheel->GetCountRange(rtGreen) > 0 ||
                   wheel->GetCountRange(rtBlue) > 0);
}
}  // namespace

bool CPrxPersSub::GetSupportsColourRgb() const { return HasRgb(GetItemWheelAttribute(attribute::ColourRGB)); }

// Looks at the first colour mix part, whereas GetSupportsColourRgb goes to the part that the
// attribute ColourRGB maps to.
bool CPrxPersSub::SupportsColourRgb() const { return HasRgb(GetItemWheelPart(part::ColourMix, 0)); }

bool CPrxPersSub::SupportsColourWhite() const {
  const CPrxPersWheel* wheel = GetItemWheelPart(part::ColourMix, 0);
  return wheel && wheel->GetCountRange(rtColdWhite) > 0;
}

unsigned CPrxPersSub::GetCountChannel() {
  if (m_count_stale) CalculateCountChannel();
  return m_count_channel;
}

const TOffsets& CPrxPersSub::GetOffsets() {
  if (m_count_stale) CalculateCountChannel();
  return m_offsets;
}

// Merges the wheels' offsets and takes the highest as the channel count, so gaps below it count as
// well. Clearing the stale flag at the end lets the next InvalidateCountChannel through again.
void CPrxPersSub::CalculateCountChannel() {
  TOffsets gathered;
  for (const auto& wheel : m_wheels) offsets::Gather(gathered, wheel->GetOffsets());
  offsets::Tidy(gathered);
  m_offsets = std::move(gathered);
  const unsigned highest = offsets::Highest(m_offsets);
  if (highest != m_count_channel) {
    m_count_channel = highest;
    if (m_model)
      m_model->InvalidateCountChannel();
    else if (m_mode)
      m_mode->InvalidateCountChannel();
  }
  m_count_stale = false;
}

void CPrxPersSub::InvalidateCountChannel() {
  // Until the count is calculated again, further calls would only repeat what the owners and
  // observers were already told.
  if (m_count_stale) return;
  m_count_stale = true;
  if (m_model) m_model->InvalidateCountChannel();
  if (m_mode) m_mode->InvalidateCountChannel();
  Notify(NOTIFY_UNKNOWN);
}

std::unique_ptr<CPrxPersWheel> CPrxPersSub::NewWheel() {
  CPrxGoboManager* gobos = m_proxy ? m_proxy->GetGoboManager() : nullptr;
  if (m_mode) return std::make_unique<CPrxPersWheel>(gobos, m_mode, this);
  return std::make_unique<CPrxPersWheel>(gobos, m_model, this);
}

bool CPrxPersSub::TakeParts(unsigned count, content::CReader& reader) {
  return TakeEach(m_wheels, count, reader, [this] { return NewWheel(); });
}

bool CPrxPersSub::TakeContent(content::CReader& reader) {
  content::TSub sub;
  // The sub record holds the number of parts that follow, so it must be read first; without it no
  // wheel is made.
  return reader.Get(sub) && TakeParts(sub.parts, reader);
}

bool CPrxPersSub::SetCountWheel(const CCmdItem& answer, CCmdMacro& requests) {
  // Taken before Resize, so that m_wheels_in_flight learns by how much the list grew.
  const std::size_t before = m_wheels.size();
  const bool changed =
      m_wheels_places.Resize(m_wheels, answer, answer.GetArgument1().GetUnsigned(), [this] { return NewWheel(); });
  m_wheels_in_flight.Grown(before, m_wheels.size());
  m_wheels_in_flight.Answered(CountSerial(answer));
  // front() needs a wheel. The digests are asked of the whole list, not just of new wheels, so an
  // unchanged count still finds wheels whose content differs.
  if (!m_wheels.empty()) {
    CCmdItem address(m_recepient);
    const int level = SetIndex(address);
    AskDigests(address, m_wheels.front()->GetRecepient(), level, m_wheels.size(), requests);
  }
  return changed;
}

void CPrxPersSub::Receive(const CCmdItem& item) {
  switch (item.GetRecepient()) {
    case rcp::PersModelSub:
    case rcp::PersModeSub: Process(item); return;
    case rcp::PersModelSubWheel:
    case rcp::PersModelSubSlot:
    case rcp::PersModelSubRange:
    case rcp::PersModelSubSlotRange:
    case rcp::PersModelSubSlotColour:
      // The wheel's position sits at level 3 under a model and at level 4 under a mode, whose path
      // is one longer. An index with no wheel drops the item.
      if (CPrxPersWheel* wheel = ItemIn(m_wheels, item.GetIndex(3u))) wheel->Receive(item);
      return;
    case rcp::PersModeSubWheel:
    case rcp::PersModeSubSlot:
    case rcp::PersModeSubRange:
    case rcp::PersModeSubSlotRange:
    case rcp::PersModeSubSlotColour:
      if (CPrxPersWheel* wheel = ItemIn(m_wheels, item.GetIndex(4u))) wheel->Receive(item);
      return;
    default: return;
  }
}

void CPrxPersSub::Process(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  CCmdMacro requests;
  switch (item.GetCommand()) {
    case cmd::Notify:
      if (value.GetUnsigned() != NOTIFY_MODIFIED && value.GetUnsigned() != NOTIFY_RELEASE)
        requests = Requests(item, {cmd::GetCountWheel});
      break;
    case cmd::GetCountWheel:
      if (SetCountWheel(item, requests)) {
        InvalidateCountChannel();
        Notify(NOTIFY_LIST_WHEEL);
      }
      break;
    case cmd::ccDigest:
      // A difference is handled as an unknown change: it asks for the wheel count, whose answer
      // asks for the wheels' digests, so the search goes one level down.
      if (static_cast<CDigest>(value) != GetDigest()) Receive(MadeUpNotify(item, NOTIFY_UNKNOWN));
      break;
    default: break;
  }
  if (requests.GetCount() > 0) Send(requests);
}

// Each wheel's creation is added before the undos that fill it. These items name no position for
// the wheel, unlike those of RemoveWheel, which must put it back among others that stayed.
void CPrxPersSub::AddUndos(CCmdMacro& macro) const {
  for (const auto& wheel : m_wheels) {
    CCmdItem add = Address(cmd::ccAddWheel);
    add.SetArgument1(CArg(static_cast<unsigned>(wheel->GetPart())));
    add.SetArgument2(CArg(false));
    macro.AddUndo(add);
    wheel->AddUndos(macro);
  }
}

bool CPrxPersSub::BelowLimit(TPart part) const {
  // A limit of 0 means no limit. With a limit of 2, one wheel of the part allows another and two
  // do not.
  const unsigned limit = CPersSub::MaximumAllowed(part);
  return limit == 0 || GetCountWheel(part) < limit;
}

void CPrxPersSub::AddWheel(TPart part, bool flag) {
  const unsigned position = NextWheel();
  CCmdItem add = Address(cmd::ccAddWheel);
  // SetIndex returns the level after this object's own, and the new wheel's position goes there;
  // the undo below must name the same position.
  add.SetIndex(static_cast<unsigned>(SetIndex(add)), static_cast<int>(position));
  add.SetArgument1(CArg(static_cast<unsigned>(part)));
  add.SetArgument2(CArg(flag));
  CCmdItem undo = Address(cmd::ccRemoveWheel);
  undo.SetArgument1(CArg(position));
  CCmdMacro macro = Undoable(add, undo);
  SendWheelCreation(macro);
}

void CPrxPersSub::AddWheel(const std::vector<const CClipPasteWheel*>& wheels) {
  std::map<TPart, unsigned> taken;
  std::vector<const CClipPasteWheel*> kept;
  for (const CClipPasteWheel* wheel : wheels) {
    const TPart kind = wheel->GetPart();
    const unsigned limit = CPersSub::MaximumAllowed(kind);
    // taken counts what this paste already keeps, which m_wheels does not show. With a limit of 2
    // and one wheel present, the first pasted part passes as 1 + 0 and the second is left out as 1
    // + 1.
    if (limit != 0 && GetCountWheel(kind) + taken[kind] >= limit) {
      CApp::Log("PrxPersSub", "Paste left out a " + PartToString(kind) + " part: its owner has the most allowed", 1);
      continue;
    }
    ++taken[kind];
    kept.push_back(wheel);
  }
  if (kept.empty()) return;
  // Worked out from the engine's count and the creations in flight, not from m_wheels.size(),
  // which does not grow until a count answer arrives.
  const unsigned before =
      m_wheels_in_flight.Next(m_wheels_places.CountInEngine(m_wheels), static_cast<unsigned>(kept.size()));
  unsigned position = before;
  CCmdMacro macro;
  for (const CClipPasteWheel* wheel : kept) {
    const TPart kind = wheel->GetPart();
    CCmdItem add = Address(cmd::ccAddWheel);
    add.SetIndex(static_cast<unsigned>(SetIndex(add)), static_cast<int>(position));
    add.SetArgument1(CArg(static_cast<unsigned>(kind)));
    add.SetArgument2(CArg(false));
    macro.Add(add);
    CCmdItem part(WheelRecepient());
    // position moves on only here, after add has used it, so the creation and the commands that
    // fill the part name the same place: with before = 3, two parts take 3 and 4.
    part.SetIndex(static_cast<unsigned>(SetIndex(part)), static_cast<int>(position++));
    wheel->SetCommands(macro, part);
    // Each removes the next pasted part from the first pasted position.
    AddUndoSet(macro, Address(cmd::ccRemoveWheel), CArg(before));
  }
  if (macro.GetCount() > 0) SendWheelCreation(macro);
}

void CPrxPersSub::SendWheelCreation(CCmdMacro& macro) {
  // Ends the batch with a count request under a new serial, so everything that creates or fills
  // wheels must be in the macro by now. SetCountWheel passes the answer's serial back to
  // m_wheels_in_flight.
  m_wheels_in_flight.EndCreation(macro, Address(cmd::GetCountWheel), NextCountSerial());
  Send(macro);
}

TCmdRecepient CPrxPersSub::WheelRecepient() const {
  switch (m_recepient) {
    case rcp::PersModeSub: return rcp::PersModeSubWheel;
    case rcp::PersMode: return rcp::PersModeWheel;
    case rcp::PersModel: return rcp::PersModelWheel;
    default: return rcp::PersModelSubWheel;
  }
}

void CPrxPersSub::RemoveWheel(const std::vector<CPrxPersWheel*>& wheels) {
  // By engine place: a part whose removal is on its way already is left out.
  CCmdMacro macro;
  const unsigned serial = m_wheels_places.AddRemoval(
      macro, m_wheels, wheels, Address(cmd::ccRemoveWheel), Address(cmd::GetCountWheel),
      [this](int place, const CPrxPersWheel* wheel, CCmdMacro& undo) {
        CCmdItem add = Address(cmd::ccAddWheel);
        add.SetIndex(static_cast<unsigned>(SetIndex(add)), place);
        add.SetArgument1(CArg(static_cast<unsigned>(wheel->GetPart())));
        add.SetArgument2(CArg(false));
        undo.AddUndo(add);
        wheel->AddUndos(undo);
      });
  // A serial of 0 means that no removal was added, so there is nothing to send.
  if (serial != 0) Send(macro);
}

void CPrxPersSub::ClearParts() {
  // Gathered first, so that all removals go out as one batch.
  std::vector<CPrxPersWheel*> all;
  for (const auto& wheel : m_wheels) all.push_back(wheel.get());
  RemoveWheel(all);
}

void CPrxPersSub::Move(const CPrxPersWheel* wheel, int distance) {
  const int position = IndexInEngineOfWheel(wheel);
  if (position < 0) return;
  CCmdItem move = Address(cmd::ccMoveWheel);
  move.SetArgument1(CArg(static_cast<float>(distance)));
  move.SetArgument2(CArg(static_cast<float>(position)));
  CCmdItem undo = Address(cmd::ccMoveWheel);
  undo.SetArgument1(CArg(static_cast<float>(-distance)));
  // The undo starts where the move ended: a wheel at 2 moved by 3 is undone by moving the one at 5
  // by -3.
  undo.SetArgument2(CArg(static_cast<float>(position + distance)));
  Send(Undoable(move, undo));
}
