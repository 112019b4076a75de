/*
 * Keeps the subs of one mode beside the wheels it inherits, with a label and matrix settings, and
 * serves the commands sent to them. Receive hands an item to a child by its index at level 3 or
 * has Process answer it. Edits drop the cached digest and, where the subs change, the channel
 * count before anything is told; notices then climb with an address whose upper levels the owning
 * model writes. A model derives from this class with no model of its own, so the code here copes
 * with a null m_model.
 */
#include "personality/PersMode.h"

#include <algorithm>

#include "app/App.h"
#include "app/Notify.h"
#include "core/Xml.h"
#include "personality/PersEdits.h"
#include "personality/PersModel.h"
#include "personality/PersWheel.h"

// The base gets a null parent sub because a mode hangs under a model; the way up is m_model and
// the engine part parent. A model passes null here and sets its own parent afterwards.
CPersMode::CPersMode(CPersModel* model, CColourManager* colours, CGoboManager* gobos,
                     CPersManufacturer* manufacturer, const std::string& label, TCmdRecepient recepient)
    : CPersSub(nullptr, colours, gobos, manufacturer, recepient), m_model(model) {
  m_label = label;
  SetEnginePartParent(model);
}

CPersMode::~CPersMode() { ClearSubs(); }

void CPersMode::ClearSubs() { m_subs.Clear(); }

// A negative index cast to unsigned becomes huge, so it ends in null just like one past the end.
CPersSub* CPersMode::GetItemSub(unsigned int index) const { return index < m_subs.size() ? m_subs[index] : nullptr; }

int CPersMode::IndexOf(const CPersSub* sub) const {
  const auto it = std::find(m_subs.begin(), m_subs.end(), sub);
  return it == m_subs.end() ? -1 : static_cast<int>(it - m_subs.begin());
}

int CPersMode::GetIndex() const { return m_model ? m_model->IndexOf(this) : -1; }

const CPersSub* CPersMode::GetModelHandle() const {
  if (m_model) return m_model;
  return this;
}

// Fills the address from the top down: the model writes its levels and returns the next free one.
// When that is 2, the mode writes its index at level 2 and returns 3, the level at which Receive
// looks for a sub or wheel.
int CPersMode::SetIndex(CCmdItem& item) const {
  if (!m_model) return 1;
  const int level = m_model->SetIndex(item);
  item.SetIndex(static_cast<unsigned int>(level), GetIndex());
  return level + 1;
}

void CPersMode::UpdateProxy(TCmdCommand command, const CArg& argument) {
  CCmdItem item(GetRecipient(), command);
  SetIndex(item);
  item.SetArgument1(argument);
  NotifyUpwards(item);
}

// Without a model SetIndex writes no index, so a notice could not say which mode it is about.
void CPersMode::Notify(unsigned int code) {
  if (!m_model) return;
  CCmdItem item(GetRecipient(), cmd::Notify);
  SetIndex(item);
  item.SetArgument1(CArg(code));
  NotifyUpwards(item);
}

// The list owns the sub; the returned pointer holds only until the sub is removed or the list is
// cleared.
CPersSub* CPersMode::AddSub(TCmdRecepient recepient, int index, bool silent) {
  CPersSub* sub = m_subs.Insert(
      std::make_unique<CPersSub>(this, GetColourManager(), GetGoboManager(), GetManufacturer(), recepient), index);
  InvalidateCountChannel();
  InvalidateDigest();
  if (!silent) TellSubs(1);
  return sub;
}

void CPersMode::AddSubs(TCmdRecepient recepient, int index, unsigned int count) {
  // Every sub and the room for them all first: memory refused for the last leaves none in.
  std::vector<std::unique_ptr<CPersSub>> made;
  made.reserve(count);
  for (unsigned int i = 0; i < count; ++i)
    made.push_back(
        std::make_unique<CPersSub>(this, GetColourManager(), GetGoboManager(), GetManufacturer(), recepient));
  // Room is taken before the first insertion, so that no insertion has to grow the list and fail
  // halfway.
  m_subs.reserve(m_subs.size() + count);
  // With an index inside the list, later subs land before earlier ones; that makes no difference,
  // as they are all newly made with the same arguments.
  for (std::unique_ptr<CPersSub>& sub : made) m_subs.Insert(std::move(sub), index);
  InvalidateCountChannel();
  InvalidateDigest();
}

// The pointer must not be used after this. A sub that Destroy does not find changes nothing and
// tells nothing.
void CPersMode::RemoveSub(const CPersSub* sub, bool silent) {
  if (!m_subs.Destroy(sub)) return;
  InvalidateCountChannel();
  InvalidateDigest();
  if (!silent) TellSubs(1);
}

// Sends one list notice for each change, so three added subs give three notices but a single
// modified mark.
void CPersMode::TellSubs(unsigned int changes) {
  // Marked before anything is told: memory refused for the telling leaves the change whole.
  SetModified(true);
  for (unsigned int i = 0; i < changes; ++i) Notify(NOTIFY_LIST_SUB);
}

// Silence spares only the notice and the modified mark; the digest covers the mapping and is
// dropped either way. Setting the value already held does nothing at all.
void CPersMode::SetMatrixMappingMethod(TMatrixMapping mapping, bool silent) {
  if (mapping == m_matrix_mapping) return;
  m_matrix_mapping = mapping;
  InvalidateDigest();
  if (silent) return;
  Notify(NOTIFY_MATRIX_MAPPING);
  SetModified(true);
}

// A width of 0 means the mode has none of its own, and the model's GetMatrixWidth then falls back
// on shared settings.
void CPersMode::SetMatrixWidth(unsigned int width, bool silent) {
  if (width == m_matrix_width) return;
  m_matrix_width = width;
  InvalidateDigest();
  if (silent) return;
  Notify(NOTIFY_MATRIX_WIDTH);
  SetModified(true);
}

void CPersMode::SetLabel(const std::string& label, bool silent) {
  if (label == m_label) return;
  m_label = label;
  InvalidateDigest();
  if (silent) return;
  Notify(NOTIFY_LABEL);
  SetModified(true);
}

bool CPersMode::GetModified() const {
  if (CPersSub::GetModified()) return true;
  return std::any_of(m_subs.begin(), m_subs.end(), [](const CPersSub* s) { return s->GetModified(); });
}

// Clearing runs down to the subs, setting runs up to the model. A flag already set means the model
// has been told, and the two stay in step because the model's clearing also clears its modes.
void CPersMode::SetModified(bool modified) {
  if (!modified) {
    CPersSub::SetModified(false);
    for (CPersSub* sub : m_subs) sub->SetModified(false);
    return;
  }
  if (GetModifiedFlag()) return;
  SetModifiedFlag(true);
  if (m_model) m_model->SetModified(true);
}

// Takes the largest count, not the sum: own wheels counting 6 and subs counting 4 and 9 give 9.
unsigned int CPersMode::CalculateCountChannelHolder() {
  unsigned int count = CalculateCountChannelWheels();
  for (CPersSub* sub : m_subs) count = std::max(count, sub->GetCountChannel());
  return count;
}

// Only a count that differs is stored and passed on: with 12 cached, a recount of 12 leaves the
// model alone, while 14 marks the model stale.
void CPersMode::CalculateCountChannel() {
  SetCountStale(false);
  const unsigned int count = CalculateCountChannelHolder();
  if (count != GetCachedCountChannel()) {
    StoreCountChannel(count);
    if (m_model) m_model->InvalidateCountChannel();
  }
}

// Marks the model only on the step from fresh to stale, so a run of edits between two counts goes
// up once.
void CPersMode::InvalidateCountChannel() {
  if (GetCountStale()) return;
  SetCountStale(true);
  if (m_model) m_model->InvalidateCountChannel();
}

// Assigning to itself must stop here, as ClearSubs would destroy the subs about to be copied. Each
// sub is made anew with this mode as parent and this mode's managers, keeps its source's
// recipient, and then takes over its content.
CPersMode& CPersMode::operator=(const CPersMode& other) {
  if (this == &other) return *this;
  m_matrix_mapping = other.m_matrix_mapping;
  m_matrix_width = other.m_matrix_width;
  ClearSubs();
  for (const CPersSub* source : other.m_subs) {
    CPersSub* sub = m_subs.push_back(
        std::make_unique<CPersSub>(this, GetColourManager(), GetGoboManager(), GetManufacturer(), source->GetRecipient()));
    InvalidateCountChannel();
    *sub = *source;
  }
  CPersSub::operator=(other);
  InvalidateDigest();
  return *this;
}

// Order counts: swapping two subs or two wheels changes the digest.
CDigest CPersMode::CalculateDigest() const {
  CHash hash;
  hash.Input(static_cast<int>(m_matrix_mapping));
  hash.Input(m_matrix_width);
  hash.Input(m_label);
  for (CPersSub* sub : m_subs) hash.Input(sub->GetDigest());
  for (unsigned int i = 0; i < GetCountWheel(); ++i) hash.Input(GetItemWheel(i)->GetDigest());
  return hash.Get();
}

// Default values are left out; LoadMatrix leaves a member as it was when its attribute is missing.
void CPersMode::SaveMatrix(pugi::xml_node element) const {
  if (m_matrix_width != 0) element.append_attribute("matrix_width") = m_matrix_width;
  if (m_matrix_mapping != matrixmapping::Unknown)
    element.append_attribute("matrix_mapping") = MatrixMappingToString(m_matrix_mapping).c_str();
}

void CPersMode::Save(pugi::xml_node element) const {
  if (!element) return;
  element.append_attribute("label") = m_label.c_str();
  SaveMatrix(element);
  CPersSub::Save(element);
  for (const CPersSub* sub : m_subs) sub->Save(element.append_child("sub"));
}

void CPersMode::LoadMatrix(pugi::xml_node node) {
  int32_t width = 0;
  // The range is tested while the value is still signed: 512 stays, 513 and -4 both become 1, and
  // 0 is kept as no width.
  if (xml::QueryInt(node, "matrix_width", width))
    m_matrix_width = (width < 0 || width > static_cast<int32_t>(c_max_matrix_width)) ? 1u : static_cast<unsigned int>(width);
  if (xml::HasAttribute(node, "matrix_mapping")) {
    const std::string text = xml::GetAttribute(node, "matrix_mapping");
    // Text that names no mapping is logged, and the mapping held before stays.
    const TMatrixMapping mapping = StringToMatrixMapping(text);
    if (mapping == matrixmapping::Unknown)
      CApp::Log("Model", "ERROR: Invalide matrix mapping \"" + text + "\".", 1);
    else
      m_matrix_mapping = mapping;
  }
}

void CPersMode::LoadXml(pugi::xml_node node) {
  if (!node) return;
  // Assigned in place: the label given on creation usually is this one, so its storage serves.
  const char* label = xml::FindAttribute(node, "label");
  m_label.assign(label ? label : "");
  LoadMatrix(node);
  // Subs are appended, which keeps the order of the elements, and silently, so that AddSub sends
  // no notice while reading. Elements of other names are skipped.
  for (pugi::xml_node child : xml::Elements(node)) {
    const char* name = child.name();
    if (xml::NameIs(name, "sub")) {
      CPersSub* sub = AddSub(rcp::PersModeSub, -1, true);
      sub->LoadXml(child);
    } else if (xml::NameIs(name, "part")) {
      LoadPart(child);
    }
  }
  Finalize();
}

// The recipient decides what level 3 counts: index 2 is the third sub for PersModeSubSlot but the
// third wheel for PersModeSlot. The item goes on whole, as deeper levels concern only the child;
// where there is no such child it is dropped without an answer.
void CPersMode::Receive(const CCmdItem& item) {
  switch (item.GetRecepient()) {
    case rcp::PersMode:
      Process(item);
      return;
    case rcp::PersModeSub:
    case rcp::PersModeSubWheel:
    case rcp::PersModeSubSlot:
    case rcp::PersModeSubRange:
    case rcp::PersModeSubSlotRange:
    case rcp::PersModeSubSlotColour:
      if (CPersSub* sub = GetItemSub(static_cast<unsigned int>(item.GetIndex(3u)))) sub->Receive(item);
      return;
    case rcp::PersModeWheel:
    case rcp::PersModeSlot:
    case rcp::PersModeRange:
    case rcp::PersModeSlotRange:
    case rcp::PersModeSlotColour:
      if (CPersWheel* wheel = GetItemWheel(static_cast<unsigned int>(item.GetIndex(3u)))) wheel->Receive(item);
      return;
    default:
      return;
  }
}

// A mode calls this with PersModeSub and level 3, a model with PersModelSub and level 2. True
// means the command is known, even when nothing changed, so the caller stops looking.
bool CPersMode::ProcessModeCommand(const CCmdItem& item, TCmdRecepient sub_recepient, int sub_level,
                                   CCmdMacro& replies) {
  // The request with its first argument (and its second, when given) replaced; made only for an
  // answer, so that a change copies nothing before it is made.
  const auto answer = [&](const CArg& first, const CArg* second = nullptr) {
    CCmdItem reply = item;
    reply.SetArgument1(first);
    if (second) reply.SetArgument2(*second);
    replies.Add(reply);
  };
  switch (item.GetCommand()) {
    case cmd::GetCountSub:
      answer(CArg(GetCountSub()));
      return true;
    case cmd::GetLabel:
      answer(CArg(m_label));
      return true;
    case cmd::SetLabel:
      SetLabel(item.GetArgument1().GetString(), false);
      return true;
    case cmd::AddSub: {
      // Bounded by the sub limit, so a stray count cannot exhaust memory.
      const unsigned int count = std::min(std::max(1u, static_cast<unsigned int>(item.GetArgument1())), c_max_subs);
      const int index = sub_level < 0 ? -1 : item.GetIndex(static_cast<unsigned int>(sub_level));
      // The edit runs inside Whole and is told only when that returns true, so no notice speaks of
      // subs that did not go in.
      if (persedit::Whole([&] { AddSubs(sub_recepient, index, count); })) TellSubs(count);
      return true;
    }
    case cmd::ccRemoveSub: {
      const CPersSub* sub = GetItemSub(static_cast<unsigned int>(item.GetArgument1()));
      if (sub && persedit::Whole([&] { RemoveSub(sub, true); })) TellSubs(1);
      return true;
    }
    case cmd::ccDigest:
      answer(CArg(GetDigest()));
      return true;
    case cmd::ccGetMatrix: {
      const CArg width(m_matrix_width);
      answer(CArg(static_cast<unsigned int>(m_matrix_mapping)), &width);
      return true;
    }
    case cmd::ccGetMatrixMapping:
      answer(CArg(static_cast<unsigned int>(m_matrix_mapping)));
      return true;
    case cmd::ccSetMatrixMapping:
      SetMatrixMappingMethod(static_cast<TMatrixMapping>(static_cast<unsigned int>(item.GetArgument1())), false);
      return true;
    case cmd::ccGetMatrixWidth:
      answer(CArg(m_matrix_width));
      return true;
    case cmd::ccSetMatrixWidth:
      SetMatrixWidth(static_cast<unsigned int>(item.GetArgument1()), false);
      return true;
    default:
      return false;
  }
}

// Each handler is tried only when the one before declined. Initial information goes out as
// ordinary answers to the single queries: a mode with three wheels and no subs sends GetLabel and
// then GetCountWheel with 3, while a count of 0 is not sent.
void CPersMode::Process(const CCmdItem& item) {
  CCmdMacro replies;
  if (!ProcessWheelCommand(item, 3u, replies) && !ProcessModeCommand(item, rcp::PersModeSub, 3, replies) &&
      item.GetCommand() == cmd::ccGetInitialInfo) {
    CCmdItem reply = item;
    reply.SetCommand(cmd::GetLabel);
    reply.SetArgument1(CArg(m_label));
    replies.Add(reply);
    if (GetCountSub() > 0) {
      reply.SetCommand(cmd::GetCountSub);
      reply.SetArgument1(CArg(GetCountSub()));
      replies.Add(reply);
    }
    if (GetCountWheel() > 0) {
      reply.SetCommand(cmd::GetCountWheel);
      reply.SetArgument1(CArg(GetCountWheel()));
      replies.Add(reply);
    }
  }
  SendIfAny(replies);
}
