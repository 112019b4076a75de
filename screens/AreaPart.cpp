/*
 * Adapts the shared range editor to the kind of the current part. RefreshAvailable lists the types
 * that can still be added, and UpdateControls picks the quick-add buttons and decides whether a
 * detail row, a read-only field with its Change button, exists at all. That row comes and goes
 * with the kind, so m_detail_field may be null and is tested before use. Button presses enter
 * through OnChange, and dialog results come back through ApplyChannel or OnCloseOther. What isn't
 * specific to a kind is left to CAreaPartBase.
 */
#include "screens/AreaPart.h"

#include <SDL.h>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "core/Attribute.h"
#include "core/Printf.h"
#include "dialogs/DialogDurationSwitch.h"
#include "dialogs/DialogString.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "screens/PasteReport.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaEditField.h"

namespace {

constexpr unsigned int c_detail_height = 40;
// A DMX universe has 512 slots, so offsets counted from zero end at 511.
constexpr unsigned int c_highest_offset = 511;

// Listed whether or not the part has such a range, or only while it has none.
struct TAvailable {
  TRangeType type;
  bool always;
};

// The candidates for one kind, in the order they are listed. The time matters just for LAD,
// StandAlone and Display. A shutter that already has a closed and a linear range is still offered
// closed, pulse, random and reserved: linear drops out, while closed may be repeated.
std::vector<TAvailable> AvailableFor(TPart kind, float time) {
  // Builds rows that disappear from the list as soon as the part has a range of that type.
  auto once = [](std::initializer_list<TRangeType> types) {
    std::vector<TAvailable> rows;
    for (TRangeType type : types) rows.push_back({type, false});
    return rows;
  };
  switch (kind) {
    case part::Position: return once({rtPan, rtPanLsb, rtTilt, rtTiltLsb, rtSpeed});
    case part::Shutter:
      return {{rtClosed, true}, {rtLinear, false}, {rtPulse, false}, {rtRandom, false}, {rtReserved, true}};
    case part::Frost: return {{rtOn, true}, {rtReserved, true}, {rtControl, false}, {rtControlLsb, false}};
    case part::ColourMix:
      return once({rtRed, rtRedLsb, rtGreen, rtGreenLsb, rtBlue, rtBlueLsb, rtCyan, rtCyanLsb, rtMagenta,
                   rtMagentaLsb, rtYellow, rtYellowLsb, rtColdWhite, rtColdWhiteLsb, rtWarmWhite, rtWarmWhiteLsb,
                   rtAmber, rtAmberLsb, rtUv, rtUvLsb});
    case part::Lamp: return {{rtOff, true}, {rtOn, true}, {rtReserved, true}};
    case part::Reset: return {{rtOn, true}, {rtReserved, true}};
    case part::Fog:
    case part::Parked: return once({rtControl});
    case part::LAD:
    case part::StandAlone:
    case part::Display: {
      std::vector<TAvailable> rows;
      // Off is offered for a positive time; zero and the negative values shown as "switch" leave
      // it out.
      if (time > 0.0f) rows.push_back({rtOff, true});
      rows.push_back({rtOn, true});
      rows.push_back({rtReserved, true});
      return rows;
    }
    case part::Barrel: return once({rtRotateCw, rtRotateCcw});
    case part::Frame:
      return once({rtBlade1A, rtBlade1B, rtBlade2A, rtBlade2B, rtBlade3A, rtBlade3B, rtBlade4A, rtBlade4B,
                   rtRotation});
    default: return once({rtControl, rtControlLsb});
  }
}

// The kinds whose selected ranges all share one channel.
bool SharesChannel(TPart kind) {
  switch (kind) {
    case part::Shutter:
    case part::Lamp:
    case part::Reset:
    case part::LAD:
    case part::StandAlone:
    case part::Display:
    case part::Barrel: return true;
    default: return false;
  }
}

// The kinds whose detail row shows a time. Custom also has a detail row, but it shows the label.
bool ShowsTime(TPart kind) {
  return kind == part::Lamp || kind == part::Reset || kind == part::LAD || kind == part::StandAlone ||
         kind == part::Display;
}

}  // namespace

// The detail row is created up front; UpdateControls removes it once a part is known whose kind
// doesn't use one.
CAreaPart::CAreaPart(CArea2* parent, CProxyBuilder* builder) : CAreaPartBase(parent, builder, "CAreaPart", true) {
  CreateDetail();
  m_detail_field->SetReadOnly(true);
}

// The field and its button are created and removed together, so testing m_detail_field is enough
// to know that both exist. A second call does nothing.
void CAreaPart::CreateDetail() {
  if (m_detail_field) return;
  m_detail_field = new CAreaEditField(this, false, true);
  m_detail_field->SetReadOnly(true);
  AddArea(m_detail_field, !GetVisible());
  CAreaButtonSoft* button = NewButton();
  button->SetLabel("Change", true);
  AddArea(button, !GetVisible());
  m_buttons[BUTTON_DETAIL] = button;
}

void CAreaPart::RemoveDetail() {
  if (!m_detail_field) return;
  RemoveArea(m_detail_field);
  RemoveArea(m_buttons[BUTTON_DETAIL]);
  // Cleared so that CreateDetail can build a new row later and OnResize stops reserving space for
  // this one.
  m_detail_field = nullptr;
  m_buttons[BUTTON_DETAIL] = nullptr;
}

void CAreaPart::RefreshAvailable() {
  std::vector<TRangeType> types;
  if (m_part) {
    // Depends on the ranges the part has now, so the list has to be rebuilt after ranges are added
    // or removed.
    for (const TAvailable& row : AvailableFor(m_part->GetPart(), m_part->GetTime()))
      if (row.always || m_part->GetCountRange(row.type) == 0) types.push_back(row.type);
  }
  SetAvailable(std::move(types));
}

void CAreaPart::UpdateControls() {
  if (!m_part) {
    UpdateShared();
    for (TButton add : {BUTTON_ADD_ALL, BUTTON_ADD_RGB, BUTTON_ADD_RGBW, BUTTON_ADD_CMY})
      m_buttons[add]->SetVisible(false);
    if (m_detail_field) m_detail_field->SetText("", false);
    return;
  }
  const TPart kind = m_part->GetPart();
  // The label is what a Custom part shows; the timed kinds replace it below.
  std::string detail = m_part->GetLabel();
  bool add_all = false, add_rgb = false, add_more = false;
  if (kind == part::Position || kind == part::Frame) {
    add_all = true;
    m_buttons[BUTTON_ADD_ALL]->SetLabel("Add All", true);
    RemoveDetail();
  } else if (kind == part::ColourMix) {
    add_rgb = true;
    add_more = m_part->GetCountRange(rtCyan) + m_part->GetCountRange(rtMagenta) + m_part->GetCountRange(rtYellow) < 3;
    RemoveDetail();
  } else if (ShowsTime(kind) || kind == part::Custom) {
    if (ShowsTime(kind)) {
      const float time = m_part->GetTime();
      // The fraction is cut off, not rounded: 2.7 shows as "2". Zero shows as "0", and a negative
      // time as "switch".
      detail = time >= 0.0f ? strfmt::Printf("%u", static_cast<unsigned>(time)) : std::string("switch");
    }
    if (!m_detail_field) {
      CreateDetail();
      // CreateDetail doesn't label the field, so a new row gets its "Label" or "Time" heading
      // here.
      UpdateObserverOptions();
    }
  } else {
    RemoveDetail();
  }
  // Combined with each flag below, so that refreshing a hidden editor doesn't make its buttons
  // appear.
  const bool visible = GetVisible();
  m_buttons[BUTTON_ADD_ALL]->SetVisible(visible && add_all);
  m_buttons[BUTTON_ADD_RGB]->SetVisible(visible && add_rgb);
  m_buttons[BUTTON_ADD_RGBW]->SetVisible(visible && add_more);
  m_buttons[BUTTON_ADD_CMY]->SetVisible(visible && add_more);
  m_buttons[BUTTON_ADD_ALL]->SetEnabled(add_all);
  m_buttons[BUTTON_ADD_RGB]->SetEnabled(add_rgb);
  m_buttons[BUTTON_ADD_RGBW]->SetEnabled(add_more);
  m_buttons[BUTTON_ADD_CMY]->SetEnabled(add_more);
  if (m_buttons[BUTTON_DETAIL]) m_buttons[BUTTON_DETAIL]->SetEnabled(true);
  // The detail row may just have appeared or gone, which changes the height left for the ranges
  // grid.
  Resize(false);
  UpdateShared();
  // Tested again, because RemoveDetail may have dropped the field further up.
  if (m_detail_field) m_detail_field->SetText(detail, false);
}

void CAreaPart::UpdateObserverOptions() {
  CAreaPartBase::UpdateObserverOptions();
  if (!m_detail_field) return;
  // The heading depends on the kind as well as on the options, so UpdateControls also calls this
  // method after creating a row.
  const bool custom = m_part && m_part->GetPart() == part::Custom;
  m_detail_field->SetLabel(custom ? "Label" : "Time", true);
  m_buttons[BUTTON_DETAIL]->SetLabel("Change", true);
}

void CAreaPart::OnChange(CArea2* area) {
  // Without a part there is nothing to add ranges to or edit, so the base class decides what the
  // button does.
  if (!m_part || !area) {
    CAreaPartBase::OnChange(area);
    return;
  }
  if (area == m_buttons[BUTTON_ADD_ALL]) {
    if (m_part->GetPart() == part::Position) {
      AddRanges(this, *m_part, std::vector<TRangeType>{rtPan, rtPanLsb, rtTilt, rtTiltLsb, rtSpeed});
    } else if (m_part->GetPart() == part::Frame) {
      AddRanges(this, *m_part, std::vector<TRangeType>{rtBlade1A, rtBlade1B, rtBlade2A, rtBlade2B, rtBlade3A, rtBlade3B, rtBlade4A, rtBlade4B, rtRotation});
    }
  } else if (area == m_buttons[BUTTON_ADD_RGB]) {
    AddRanges(this, *m_part, std::vector<TRangeType>{rtRed, rtGreen, rtBlue});
  } else if (area == m_buttons[BUTTON_ADD_RGBW]) {
    AddRanges(this, *m_part, std::vector<TRangeType>{rtRed, rtGreen, rtBlue, rtColdWhite});
  } else if (area == m_buttons[BUTTON_ADD_CMY]) {
    AddRanges(this, *m_part, std::vector<TRangeType>{rtCyan, rtMagenta, rtYellow});
  } else if (m_buttons[BUTTON_DETAIL] && area == m_buttons[BUTTON_DETAIL]) {
    OpenDetailDialog();
  } else {
    CAreaPartBase::OnChange(area);
  }
}

void CAreaPart::OpenDetailDialog() {
  // Just one popup at a time, so a second press while a dialog is open is ignored.
  if (!m_part || GetPopup()) return;
  if (m_part->GetPart() == part::Custom) {
    m_dialog_label = new CDialogString(this);
    m_dialog_label->SetLabel("Edit Label", true);
    m_dialog_label->Set(m_part->GetLabel());
    AddPopup(m_dialog_label, false);
  } else {
    // Kinds other than Custom are taken to be timed, which fits the rule in UpdateControls for
    // keeping the detail row.
    m_dialog_time = new CDialogDurationSwitch(this);
    m_dialog_time->SetTime(CTime(static_cast<double>(m_part->GetTime())));
    AddPopup(m_dialog_time, false);
  }
}

CAreaButtonSoft* CAreaPart::KeyButton(int key, bool down) const {
  // Null while there is no detail row; F2 isn't passed on to the base class in that case.
  if (key == SDLK_F2) return m_buttons[BUTTON_DETAIL];
  return CAreaPartBase::KeyButton(key, down);
}

// Consecutive channels for most kinds; a channel past the last DMX offset is never given.
void CAreaPart::ApplyChannel(unsigned int channel, const CRect& rect) {
  const bool shared = SharesChannel(m_part->GetPart());
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    CPrxPersRange* range = RangeAt(row);
    // A row without a range is skipped without using up a channel number.
    if (!range || !RectHasColumn(rect, 1)) continue;
    if (channel > c_highest_offset) break;
    range->SetOffset(channel);
    if (!shared) ++channel;
  }
}

void CAreaPart::OnCloseOther(CArea2* popup, TModalResult result, const CRect&) {
  // Confirming isn't enough: the part may have gone while the dialog was open.
  const bool apply = result == MODAL_RESULT_OK && m_part;
  if (popup == m_dialog_label) {
    // The value is read first and the pointer then cleared whatever the result, so a cancelled
    // dialog isn't mistaken for an open one later.
    const std::string text = m_dialog_label->Get();
    m_dialog_label = nullptr;
    if (apply) m_part->SetLabel(text);
  } else if (popup == m_dialog_time) {
    const CTime time = m_dialog_time->GetTime();
    m_dialog_time = nullptr;
    if (apply) m_part->SetTime(static_cast<float>(time.CastToDouble()));
  }
}

void CAreaPart::OnUserEvent(int code, bool& handled) {
  // Code 4 copies the selected ranges and then removes them, 5 just copies them, and 6 pastes.
  // Other codes are left unhandled.
  if (code < 4 || code > 6) return;
  handled = true;
  if (code == 6) {
    if (!m_part || !ClipboardOf(GetProxy())) return;
    std::vector<CPrxClipRange> ranges;
    ReadClipboard(nullptr, ranges);
    if (!ranges.empty()) ReportRangesLeftOut(this, m_part->AddRange(ranges));
    return;
  }
  if (!ClipboardOf(GetProxy())) return;
  // Cleared before the selection is looked at, so copying with nothing selected leaves the
  // clipboard empty.
  ClipboardOf(GetProxy())->Clear();
  if (!m_selection_range || !m_selection_range->GetItem(0)) return;
  // A copy of the list, so that it stays intact if removing the ranges changes the selection.
  const std::vector<CPrxPersRange*> selected = m_selection_range->GetSelected();
  AddToClipboard(selected);
  if (code == 4 && m_part) m_part->Remove(selected);
}

void CAreaPart::OnResize() {
  // Goes first, because the positions below are measured from the Remove and Down buttons it
  // places.
  CAreaPartBase::OnResize();
  const CPoint remove = m_buttons[BUTTON_REMOVE]->GetTopLeft();
  m_buttons[BUTTON_ADD_ALL]->SetTopLeft(CPoint(remove.GetX(), m_buttons[BUTTON_REMOVE]->GetBottom() + 4));
  // These three are stacked under the Remove button's left edge but start below Down, so they stay
  // clear of both.
  int top = m_buttons[BUTTON_DOWN]->GetBottom() + 4;
  for (TButton add : {BUTTON_ADD_RGB, BUTTON_ADD_RGBW, BUTTON_ADD_CMY}) {
    m_buttons[add]->SetTopLeft(CPoint(remove.GetX(), top));
    top = m_buttons[add]->GetBottom() + 4;
  }
  if (!m_detail_field) return;
  CAreaGrid* ranges = m_grid_ranges;
  const int grid_height = static_cast<int>(m_grid_available->GetHeight());
  // With a types grid 300 high, the ranges grid gets 256; the gap of 4 and the row of 40 then end
  // level with it. The lower limit of 1 stops a small window from giving a negative number, which
  // would become huge as unsigned.
  ranges->SetHeight(static_cast<unsigned>(std::max(grid_height - static_cast<int>(c_detail_height) - 4, 1)));
  // Leaves room for the button, 100 wide, and a gap of 4. Under a grid 400 wide the field gets 296
  // and the button ends at the grid's right edge.
  const int width = std::max(static_cast<int>(ranges->GetWidth()) - 100 - 4, 1);
  CRect field;
  field.Init(ranges->GetLeft(), ranges->GetBottom() + 4, width, c_detail_height);
  m_detail_field->SetRect(field);
  CRect button;
  button.Init(field.GetLeft() + width + 4, field.GetTop(), 100, c_detail_height);
  m_buttons[BUTTON_DETAIL]->SetRect(button);
}
