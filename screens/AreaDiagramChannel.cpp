/*
 * Turns the ranges that lie on one DMX channel into a coloured bar with part names over it and a
 * channel number below. A setter, a notification or becoming visible leads to UpdateControls,
 * which gathers names and spans afresh from the sub, mode and model at the current offset. The
 * spans pass through SetListRanges into a one-pixel-wide image, and OnPaint stretches that image
 * over the column. The three subject lists serve only to observe parts, slots and ranges and to
 * recognise which of them notified; the bar is not computed from them. They must therefore be
 * rebuilt whenever a container changes.
 */
#include "screens/AreaDiagramChannel.h"

#include <algorithm>
#include <string>

#include "app/Notify.h"
#include "core/Attribute.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/UtilitiesPrxPersonality.h"
#include "screens/AreaDiagramHelpers.h"
#include "ui/AreaLabel.h"
#include "ui/Texture.h"

// DrawImage recognises an uncovered value by this very colour, so the other two must differ from
// it.
const CColour8 CAreaDiagramChannel::c_colour_free(0, 144, 0, 255);
const CColour8 CAreaDiagramChannel::c_colour_one(64, 64, 255, 255);
const CColour8 CAreaDiagramChannel::c_colour_overlap(255, 0, 0, 255);

namespace {

const CColour8 c_colour_text(10, 10, 10, 255);

CAreaDiagramChannel::TSpan Span(const CPrxPersRange& range, bool parked) {
  if (parked) return {0, 255};
  return {static_cast<unsigned char>(range.GetMin()), static_cast<unsigned char>(range.GetMax())};
}

}  // namespace

using diagram::FindIn;

CAreaDiagramChannel::CAreaDiagramChannel(CArea2* parent, CProxy* proxy) : CArea2(parent, false), m_proxy(proxy) {
  SetClassName("CAreaDiagramChannel");
  // Before the labels, which copy the colours.
  SetColourBrush(CColour8(208, 208, 208, 255).Dim(0.65f));
  SetColourPen(c_colour_text);
  m_number = new CAreaLabel(this, false, false);
  m_number->SetAlignment(ALIGNMENT_CENTRE);
  m_number->SetOrientation(ORIENTATION_HORIZONTAL);
  m_number->SetColourFont(c_colour_text);
  AddArea(m_number);
  // Transparent: the names are drawn straight over the bar the column paints.
  m_text = new CAreaLabel(this, false, false);
  m_text->SetTransparent(true);
  m_text->SetAlignment(ALIGNMENT_CENTRE);
  m_text->SetOrientation(ORIENTATION_VERTICAL);
  m_text->SetColourFont(c_colour_text);
  m_text->SetMultiline(true);
  m_text->SetFit(true);
  AddArea(m_text);
  m_list_wheel = new CSubjectList<CPrxPersWheel>(CSubjectList<CPrxPersWheel>::c_max_default);
  m_list_slot = new CSubjectList<CPrxPersSlot>(CSubjectList<CPrxPersSlot>::c_max_default);
  m_list_range = new CSubjectList<CPrxPersRange>(CSubjectList<CPrxPersRange>::c_max_default);
  // m_ranges starts out empty, so a first refresh without spans returns early from SetListRanges.
  // Drawing here gives the image its pixels even then.
  DrawImage();
}

CAreaDiagramChannel::~CAreaDiagramChannel() {
  Unobserve(m_model);
  Unobserve(m_mode);
  Unobserve(m_sub);
  m_list_wheel->Clear(this);
  m_list_slot->Clear(this);
  m_list_range->Clear(this);
  delete m_list_wheel;
  delete m_list_slot;
  delete m_list_range;
}

// A container set while the column is hidden is only remembered; OnVisible calls this again to
// make the link. The IsSubject test keeps those repeated calls from adding a second one.
void CAreaDiagramChannel::Observe(CSubject* subject) {
  if (subject && GetVisible() && !IsSubject(subject)) AddSubject(subject);
}

void CAreaDiagramChannel::Unobserve(CSubject* subject) {
  if (subject) RemoveSubject(subject);
}

// The old model is unlinked before the pointer is overwritten, since nothing else here remembers
// it. The lists are rebuilt from the new pointer, so the assignment must come before them. SetMode
// and SetSub keep the same order.
void CAreaDiagramChannel::SetModel(CPrxPersModel* model) {
  if (model == m_model) return;
  Unobserve(m_model);
  m_model = model;
  Observe(m_model);
  RebuildLists();
  UpdateControls();
}

void CAreaDiagramChannel::SetMode(CPrxPersMode* mode) {
  if (mode == m_mode) return;
  Unobserve(m_mode);
  m_mode = mode;
  Observe(m_mode);
  RebuildLists();
  UpdateControls();
}

void CAreaDiagramChannel::SetSub(CPrxPersSub* sub) {
  if (sub == m_sub) return;
  Unobserve(m_sub);
  m_sub = sub;
  Observe(m_sub);
  RebuildLists();
  UpdateControls();
}

// The lists need no rebuild: they are built from the containers alone, and the offset only matters
// when Collect filters.
void CAreaDiagramChannel::SetOffset(unsigned int offset) {
  if (offset == m_offset) return;
  m_offset = offset;
  UpdateControls();
}

void CAreaDiagramChannel::RebuildLists() {
  SubjectListBuildWheel(this, m_list_wheel, m_model, m_mode, m_sub);
  SubjectListBuildSlot(this, m_list_slot, m_model, m_mode, m_sub);
  RebuildListRanges();
}

void CAreaDiagramChannel::RebuildListRanges() { SubjectListBuildRange(this, m_list_range, m_model, m_mode, m_sub); }

void CAreaDiagramChannel::SetListRanges(const std::vector<TSpan>& ranges) {
  // Equal spans in the same order give the same bar, so a notification that changes only a name
  // costs no redraw of the image.
  if (ranges == m_ranges) return;
  m_ranges = ranges;
  DrawImage();
  Invalidate();
}

void CAreaDiagramChannel::PaintBar(CBaseImage& target, const CRect& rect) const {
  const int height = rect.GetHeight();
  if (height <= 0 || rect.GetWidth() <= 0) return;
  // Each pixel row takes the value at its middle; rows of one colour are filled at once.
  const auto colour_at = [&](int y) {
    // The middle of pixel row y is (2y + 1) / (2 * height) of the way down, scaled to 256 image
    // rows. With a height of 100, y = 0 reads image row 1 and y = 99 reads row 254. A bar lower
    // than 256 pixels thus skips some values, and a range of a single value may not show.
    const unsigned int row = static_cast<unsigned int>((2 * int64_t{y} + 1) * c_values / (2 * int64_t{height}));
    return m_image.GetPixel(0u, std::min(row, c_values - 1));
  };
  int start = 0;
  CColour8 colour = colour_at(0);
  // The loop runs one step past the last pixel row: at y == height the test below cannot skip, so
  // the final run is filled too.
  for (int y = 1; y <= height; ++y) {
    const CColour8 next = y < height ? colour_at(y) : colour;
    if (y < height && next == colour) continue;
    CRect run;
    run.Init(rect.GetLeft(), rect.GetTop() + start, rect.GetWidth(), y - start);
    target.FillRect(colour, run);
    start = y;
    colour = next;
  }
}

void CAreaDiagramChannel::DrawImage() {
  m_image.Resize(1, c_values, false);
  m_image.Fill(c_colour_free, false);
  for (const TSpan& span : m_ranges) {
    // The ends are widened to unsigned int because a span may end at 255: an unsigned char counter
    // would wrap to 0 there and the loop would not end.
    const unsigned int low = std::min(span.first, span.second);
    const unsigned int high = std::max(span.first, span.second);
    for (unsigned int value = low; value <= high; ++value) {
      const unsigned int row = c_values - 1 - value;
      // The first span over a value turns it blue, any further one red. Spans 0-127 and 100-255
      // give blue for 0-99, red for 100-127 and blue for 128-255.
      m_image.SetPixel(0, row, m_image.GetPixel(0u, row) == c_colour_free ? c_colour_one : c_colour_overlap);
    }
  }
}

void CAreaDiagramChannel::Collect(const CPrxPersSub* container, bool mode, std::vector<std::string>& names,
                                  std::vector<TSpan>& spans) const {
  for (unsigned int w = 0; w < container->GetCountWheel(); ++w) {
    CPrxPersWheel* wheel = container->GetItemWheel(w);
    // A part that uses the offset contributes its name even if none of its ranges lies there; the
    // bar then stays green under the name.
    if (!wheel || !wheel->IsOffsetUsed(m_offset)) continue;
    names.push_back(wheel->GetStringParts(m_offset));
    // A parked part holds the whole channel, whatever its range says.
    const bool parked = wheel->GetPart() == part::Parked;
    for (unsigned int r = 0; r < wheel->GetCountRange(); ++r) {
      const CPrxPersRange* range = wheel->GetItemRange(r);
      if (range && range->GetOffset() == m_offset) spans.push_back(Span(*range, parked));
    }
    for (unsigned int s = 0; s < wheel->GetCountSlot(); ++s) {
      const CPrxPersSlot* slot = wheel->GetItemSlot(s);
      for (unsigned int r = 0; slot && r < slot->GetCountRange(); ++r) {
        const CPrxPersRange* range = slot->GetItemRange(r);
        // Slot ranges of a parked part keep their own limits when the container is the mode; in
        // the sub or the model they widen to 0-255.
        if (range && range->GetOffset() == m_offset) spans.push_back(Span(*range, parked && !mode));
      }
    }
  }
}

void CAreaDiagramChannel::UpdateControls() {
  // Offsets count from 0, the numbers shown from 1: offset 0 reads "1".
  m_number->SetLabel(std::to_string(m_offset + 1), true, false);
  std::vector<std::string> names;
  std::vector<TSpan> spans;
  // Names appear in this order, sub first and model last. Without a container both vectors stay
  // empty, which gives an empty text and an all-green bar.
  if (m_sub) Collect(m_sub, false, names, spans);
  if (m_mode) Collect(m_mode, true, names, spans);
  if (m_model) Collect(m_model, false, names, spans);
  SetListRanges(spans);
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  m_text->SetLabel(text, true, false);
}

// Containers are compared by pointer first, then the lists are searched; a subject found nowhere
// is ignored.
void CAreaDiagramChannel::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!subject) return;
  if (m_model && subject == static_cast<CSubject*>(m_model)) {
    UpdateObserverModel(code);
  } else if (m_mode && subject == static_cast<CSubject*>(m_mode)) {
    UpdateObserverMode(code);
  } else if (m_sub && subject == static_cast<CSubject*>(m_sub)) {
    UpdateObserverSub(code);
  } else if (auto* wheel = FindIn(*m_list_wheel, subject)) {
    UpdateObserverPersWheel(wheel, code);
  } else if (auto* slot = FindIn(*m_list_slot, subject)) {
    UpdateObserverPersSlot(slot, code);
  } else if (auto* range = FindIn(*m_list_range, subject)) {
    UpdateObserverPersRange(range, code);
  }
}

void CAreaDiagramChannel::UpdateObserverContainer(bool model, unsigned int code) {
  switch (code) {
    case NOTIFY_UNKNOWN:
    case NOTIFY_LIST_WHEEL:
      RebuildLists();
      UpdateControls();
      break;
    case NOTIFY_RELEASE:
      if (model) {
        Unobserve(m_model);
        // Cleared before the rebuild and refresh below, so that neither reads the container that
        // is going away.
        m_model = nullptr;
      } else {
        Unobserve(m_mode);
        m_mode = nullptr;
      }
      RebuildLists();
      UpdateControls();
      break;
    case NOTIFY_COUNT_CHANNEL:
      UpdateControls();
      break;
    default:
      break;
  }
}

void CAreaDiagramChannel::UpdateObserverModel(unsigned int code) { UpdateObserverContainer(true, code); }

void CAreaDiagramChannel::UpdateObserverMode(unsigned int code) { UpdateObserverContainer(false, code); }

void CAreaDiagramChannel::UpdateObserverSub(unsigned int code) {
  if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST_WHEEL) {
    RebuildLists();
    UpdateControls();
  } else if (code == NOTIFY_RELEASE) {
    Unobserve(m_sub);
    m_sub = nullptr;
    RebuildLists();
    UpdateControls();
  }
}

void CAreaDiagramChannel::UpdateObserverPersWheel(CPrxPersWheel*, unsigned int code) {
  if (code == NOTIFY_PART || code == NOTIFY_LABEL || code == NOTIFY_UNKNOWN) {
    // A part that changes its kind (a paste answered after the count) changes its name and spans.
    UpdateControls();
  } else if (code == NOTIFY_LIST_SLOT) {
    SubjectListBuildSlot(this, m_list_slot, m_model, m_mode, m_sub);
    // Slots carry ranges of their own, so a changed slot list changes the ranges to observe as
    // well.
    RebuildListRanges();
    UpdateControls();
  } else if (code == NOTIFY_LIST_RANGE) {
    RebuildListRanges();
    UpdateControls();
  }
}

void CAreaDiagramChannel::UpdateObserverPersSlot(CPrxPersSlot*, unsigned int code) {
  if (code != NOTIFY_LIST_RANGE) return;
  RebuildListRanges();
  UpdateControls();
}

void CAreaDiagramChannel::UpdateObserverPersRange(CPrxPersRange*, unsigned int code) {
  // Any other code refreshes, as limits or offset may have changed; a range that moves to another
  // channel has to leave this bar.
  if (code == NOTIFY_MODIFIED || code == NOTIFY_RELEASE) return;
  UpdateControls();
}

void CAreaDiagramChannel::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const int number_top = height - static_cast<int>(c_number_height);
  m_number->SetRect(diagram::Rect(0, number_top, width, static_cast<int>(c_number_height)));
  // Widths from 16 up get size 11, widths 14 and 15 size 9, and narrower columns size 7.
  m_number->SetFontSize(width > 15 ? 11u : width > 13 ? 9u : 7u);
  // One pixel stays free on each side. A column 20 wide and 200 high puts the number at 180 and
  // gives the names 18 by 178. At a height of 22 or less nothing remains for them, and PaintBar
  // then returns at once.
  m_text->SetRect(diagram::Rect(1, 1, width - 2, number_top - 1 - 1));
}

// The bar takes the rectangle of the name label, so both stay aligned whatever OnResize decides.
void CAreaDiagramChannel::OnPaint(CTexture& view) { PaintBar(view, m_text->GetRect()); }

void CAreaDiagramChannel::OnVisible() {
  if (GetVisible()) {
    Observe(m_model);
    Observe(m_mode);
    Observe(m_sub);
    // The containers may have changed unheard while their links were cut, so everything is read
    // again.
    RebuildLists();
    UpdateControls();
  } else {
    // Only the container links are cut; the pointers and the three lists stay, ready for the next
    // showing.
    Unobserve(m_model);
    Unobserve(m_mode);
    Unobserve(m_sub);
  }
}
