/*
 * Works out which parts and value ranges fall on each channel of a strip of columns, and paints
 * those columns into the owner's view. Set and MarkStale only flag the content as out of date;
 * Update then walks the sub, the mode and the model, gathers names and spans per offset, and hands
 * each column what differs from before. A column turns its spans into a cover count per value,
 * from which the bar takes its colours. Changed columns are recorded by index, and Paint brings
 * the content up to date first, draws all columns or the recorded ones, then empties the record.
 */
#include "screens/DiagramChannel.h"

#include <algorithm>
#include <set>

#include "app/App.h"
#include "core/Attribute.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "ui/AreaLabel.h"
#include "ui/Texture.h"

const CColour8 CDiagramChannel::c_colour_free(0, 144, 0, 255);
const CColour8 CDiagramChannel::c_colour_one(64, 64, 255, 255);
const CColour8 CDiagramChannel::c_colour_overlap(255, 0, 0, 255);
const CColour8 CDiagramChannel::c_colour_brush = CColour8(208, 208, 208, 255).Dim(0.65f);
const CColour8 CDiagramChannel::c_colour_text(10, 10, 10, 255);

namespace {

CDiagramChannel::TSpan Span(const CPrxPersRange& range, bool parked) {
  if (parked) return {0, 255};
  return {static_cast<unsigned char>(range.GetMin()), static_cast<unsigned char>(range.GetMax())};
}

// Negative sizes become 0, so a column too narrow or too low for its border yields an empty
// rectangle, which PaintBar skips.
CRect ChannelRect(int left, int top, int width, int height) {
  CRect rect;
  rect.Init(left, top, std::max(width, 0), std::max(height, 0));
  return rect;
}

// What the parts of the containers put into each column, in the order they are met.
struct TCollect {
  // Held by reference: the vector must outlive the collector, which is why Update keeps it in a
  // named local.
  const std::vector<unsigned int>& offsets;
  std::vector<std::vector<std::string>> names;
  std::vector<std::vector<CDiagramChannel::TSpan>> spans;

  explicit TCollect(const std::vector<unsigned int>& shown)
      : offsets(shown), names(shown.size()), spans(shown.size()) {}

  // The column of an offset; -1 when none shows it.
  long Index(unsigned int offset) const {
    // The binary search relies on ascending offsets. With {4, 5, 9}, offset 5 gives 1, while 7
    // stops at the 9 and gives -1.
    const auto it = std::lower_bound(offsets.begin(), offsets.end(), offset);
    return it != offsets.end() && *it == offset ? it - offsets.begin() : -1;
  }

  // A null container adds nothing, as for a mode row, whose columns have no sub. One wheel may
  // name itself in several columns, once for each of its offsets that is shown.
  void Add(const CPrxPersSub* container, bool mode) {
    if (!container) return;
    for (unsigned int w = 0; w < container->GetCountWheel(); ++w) {
      CPrxPersWheel* wheel = container->GetItemWheel(w);
      if (!wheel) continue;
      for (unsigned int offset : wheel->GetOffsets()) {
        const long index = Index(offset);
        if (index >= 0) names[static_cast<size_t>(index)].push_back(wheel->GetStringParts(offset));
      }
      // A parked part holds the whole channel, whatever its range says.
      const bool parked = wheel->GetPart() == part::Parked;
      const auto add = [&](const CPrxPersRange* range, bool whole) {
        const long index = range ? Index(range->GetOffset()) : -1;
        if (index >= 0) spans[static_cast<size_t>(index)].push_back(Span(*range, whole));
      };
      for (unsigned int r = 0; r < wheel->GetCountRange(); ++r) add(wheel->GetItemRange(r), parked);
      for (unsigned int s = 0; s < wheel->GetCountSlot(); ++s) {
        const CPrxPersSlot* slot = wheel->GetItemSlot(s);
        // Slot ranges of a parked part fill the channel only when the part comes from a sub or the
        // model. A slot range of 10 to 20 then counts as 0 to 255, but stays 10 to 20 when the
        // part belongs to the mode.
        for (unsigned int r = 0; slot && r < slot->GetCountRange(); ++r) add(slot->GetItemRange(r), parked && !mode);
      }
    }
  }
};

// Painters of the number and the names, shared by every strip of the thread (a large model has
// over a thousand strips); outside the area tree, never shown by themselves, never destroyed, so
// no strip outlives them.
struct TPainters {
  CAreaLabel number{nullptr, false, false};
  CAreaLabel text{nullptr, false, false};

  TPainters() {
    number.SetColourBrush(CDiagramChannel::c_colour_brush);
    number.SetColourFont(CDiagramChannel::c_colour_text);
    number.SetAlignment(ALIGNMENT_CENTRE);
    number.SetOrientation(ORIENTATION_HORIZONTAL);
    number.SetVisible(true);
    // Transparent: the names are drawn straight over the bar.
    text.SetTransparent(true);
    text.SetColourFont(CDiagramChannel::c_colour_text);
    text.SetAlignment(ALIGNMENT_CENTRE);
    text.SetOrientation(ORIENTATION_VERTICAL);
    text.SetMultiline(true);
    text.SetFit(true);
    text.SetVisible(true);
  }

  static TPainters& Get() {
    thread_local TPainters* painters = new TPainters;
    return *painters;
  }
};

}  // namespace

// Values above 255 are read as 255, which keeps the index inside the cover table.
CColour8 CDiagramChannel::GetColour(unsigned int value) const {
  const uint8_t cover = m_cover[std::min(value, c_values - 1)];
  return cover == 0 ? c_colour_free : cover == 1 ? c_colour_one : c_colour_overlap;
}

// Leaves a one pixel frame in the brush colour round the bar. A column 20 wide and 100 high has
// its number area start at 80, so the bar is 18 wide and 78 high, with one row free above it and
// one below.
CRect CDiagramChannel::GetRectText() const {
  const int width = m_rect.GetWidth();
  const int number_top = m_rect.GetHeight() - static_cast<int>(c_number_height);
  return ChannelRect(m_rect.GetLeft() + 1, m_rect.GetTop() + 1, width - 2, number_top - 2);
}

CRect CDiagramChannel::GetRectNumber() const {
  return ChannelRect(m_rect.GetLeft(), m_rect.GetBottom() - static_cast<int>(c_number_height), m_rect.GetWidth(),
              static_cast<int>(c_number_height));
}

unsigned int CDiagramChannel::GetFontSizeNumber() const {
  const int width = m_rect.GetWidth();
  return width > 15 ? 11u : width > 13 ? 9u : 7u;
}

// Rebuilds the cover table from zero, because the counts add up span by span and stop at 2. Spans
// 0 to 100 and 50 to 150 give 1 for 0 to 49, 2 for 50 to 100 and 1 for 101 to 150.
void CDiagramChannel::SetListRanges(std::vector<TSpan> ranges) {
  m_ranges = std::move(ranges);
  m_cover.fill(0);
  for (const TSpan& span : m_ranges) {
    const unsigned int low = std::min(span.first, span.second);
    const unsigned int high = std::max(span.first, span.second);
    // The counter is wider than the span's own type: an unsigned char would wrap from 255 to 0 and
    // the loop would never end for a span that reaches 255.
    for (unsigned int value = low; value <= high; ++value) m_cover[value] = static_cast<uint8_t>(std::min(m_cover[value] + 1, 2));
  }
}

void CDiagramChannel::PaintBar(CBaseImage& target, const CRect& rect) const {
  const int height = rect.GetHeight();
  if (height <= 0 || rect.GetWidth() <= 0) return;
  // Each pixel row takes the value at its middle (row 0 is value 255); runs of one colour at once.
  const auto cover_at = [&](int y) {
    // Doubling both sides keeps the half pixel in whole numbers. At height 128, y 0 gives 1 * 256
    // / 256 = 1, thus value 254; y 127 gives 255 * 256 / 256 = 255, thus value 0.
    const unsigned int row = static_cast<unsigned int>((2 * int64_t{y} + 1) * c_values / (2 * int64_t{height}));
    return m_cover[c_values - 1 - std::min(row, c_values - 1)];
  };
  int start = 0;
  uint8_t cover = cover_at(0);
  // Runs one step past the last row, so that the final run is painted too; at that step no cover
  // is looked up.
  for (int y = 1; y <= height; ++y) {
    const uint8_t next = y < height ? cover_at(y) : cover;
    if (y < height && next == cover) continue;
    target.FillRect(cover == 0 ? c_colour_free : cover == 1 ? c_colour_one : c_colour_overlap,
                    ChannelRect(rect.GetLeft(), rect.GetTop() + start, rect.GetWidth(), y - start));
    start = y;
    cover = next;
  }
}

CDiagramChannels::CDiagramChannels(CArea2& owner) : m_owner(owner) {}

CDiagramChannels::~CDiagramChannels() = default;

void CDiagramChannels::Set(CPrxPersModel* model, CPrxPersMode* mode, CPrxPersSub* sub,
                           const std::vector<unsigned int>& offsets) {
  bool same = model == m_model && mode == m_mode && sub == m_sub && offsets.size() == m_columns.size();
  for (size_t i = 0; same && i < offsets.size(); ++i) same = m_columns[i].m_offset == offsets[i];
  if (same) return;
  m_model = model;
  m_mode = mode;
  m_sub = sub;
  if (offsets.size() != m_columns.size()) {
    m_columns.resize(offsets.size());
    m_changed.clear();
  }
  for (size_t i = 0; i < offsets.size(); ++i) {
    CDiagramChannel& column = m_columns[i];
    // Marked here because Update compares only names and spans. A column that moves to another
    // offset with the same content would otherwise keep the old number at its foot.
    if (column.m_offset != offsets[i] || column.m_sub != sub) MarkChanged(i);
    column.m_offset = offsets[i];
    column.m_sub = sub;
  }
  MarkStale();
}

// Many notifications before the next Update cost a single request to the owner, since the flag
// stays set until the content is read again.
void CDiagramChannels::MarkStale() {
  if (m_stale) return;
  m_stale = true;
  m_owner.InvalidatePart();
}

void CDiagramChannels::Drop(const CPrxPersModel* model, const CPrxPersMode* mode, const CPrxPersSub* sub) {
  bool dropped = false;
  const auto drop = [&](auto*& held, const auto* going) {
    // Null stands for "none going". Without this test a container that is already null would match
    // it and make the columns stale for nothing.
    if (!going || held != going) return;
    held = nullptr;
    dropped = true;
  };
  drop(m_model, model);
  drop(m_mode, mode);
  drop(m_sub, sub);
  if (dropped) MarkStale();
}

// Const, with a mutable record, because Update reaches it from const readers such as Get. Each
// index is kept once, so a partial paint draws a column once however often it changed.
void CDiagramChannels::MarkChanged(size_t index) const {
  if (std::find(m_changed.begin(), m_changed.end(), index) == m_changed.end()) m_changed.push_back(index);
  m_owner.InvalidatePart();
}

void CDiagramChannels::Update() const {
  if (!m_stale) return;
  m_stale = false;
  const std::vector<unsigned int> offsets = GetOffsets();
  TCollect found(offsets);
  // The order of these three calls is the order of the names in a column: parts of the sub first,
  // then of the mode, then of the model.
  found.Add(m_sub, false);
  found.Add(m_mode, true);
  found.Add(m_model, false);
  for (size_t i = 0; i < m_columns.size(); ++i) {
    CDiagramChannel& column = m_columns[i];
    std::string text;
    for (const std::string& name : found.names[i]) text += (text.empty() ? "" : ", ") + name;
    text = CApp::Translate(text, false);
    // Compared after translation, since m_names holds translated text. An equal column is skipped
    // and so not repainted.
    if (text == column.m_names && found.spans[i] == column.m_ranges) continue;
    column.m_names = std::move(text);
    column.SetListRanges(std::move(found.spans[i]));
    MarkChanged(i);
  }
}

std::vector<unsigned int> CDiagramChannels::GetOffsets() const {
  std::vector<unsigned int> offsets;
  offsets.reserve(m_columns.size());
  for (const CDiagramChannel& column : m_columns) offsets.push_back(column.m_offset);
  return offsets;
}

// The reference is to the live columns: a later Set with another number of channels resizes the
// vector and may move them.
const std::vector<CDiagramChannel>& CDiagramChannels::Get() const {
  Update();
  return m_columns;
}

int CDiagramChannels::IndexAt(const CPoint& point) const {
  for (size_t i = 0; i < m_columns.size(); ++i)
    if (m_columns[i].m_rect.Contains(point)) return static_cast<int>(i);
  return -1;
}

void CDiagramChannels::SetRect(size_t index, const CRect& rect) {
  if (index < m_columns.size()) m_columns[index].m_rect = rect;
}

void CDiagramChannels::SetListRanges(size_t index, const std::vector<CDiagramChannel::TSpan>& ranges) {
  // Pending content is worked out first; otherwise the next paint would do it and overwrite the
  // spans given here. They last until the content is next worked out.
  Update();
  if (index >= m_columns.size() || m_columns[index].m_ranges == ranges) return;
  m_columns[index].SetListRanges(ranges);
  MarkChanged(index);
}

void CDiagramChannels::Paint(CTexture& view, bool whole) {
  // Must come before the columns are chosen, as it may add indexes to m_changed that a partial
  // paint has to include.
  Update();
  if (whole) {
    for (CDiagramChannel& column : m_columns) PaintColumn(view, column);
  } else {
    for (size_t index : m_changed)
      if (index < m_columns.size()) PaintColumn(view, m_columns[index]);
  }
  m_changed.clear();
}

// The order matters: the brush wipes the old picture, the bar goes over it, and the transparent
// names come last, on top of the bar.
void CDiagramChannels::PaintColumn(CTexture& view, CDiagramChannel& column) {
  if (column.m_rect.GetWidth() <= 0 || column.m_rect.GetHeight() <= 0) return;
  view.FillRect(CDiagramChannel::c_colour_brush, column.m_rect);
  const CRect text = column.GetRectText();
  column.PaintBar(view, text);
  // The labels paint into views of the owner's view, which the tree always hands out as such.
  auto* adapter = dynamic_cast<CTextureAdapter*>(&view);
  if (!adapter) return;
  const CPoint origin = adapter->GetRectangle().GetTopLeft();
  TPainters& painters = TPainters::Get();
  // The painters still hold the settings of the last column drawn, perhaps from another strip, so
  // the rectangle, font size and text are set anew for each column.
  painters.number.SetRect(column.GetRectNumber());
  painters.number.SetFontSize(column.GetFontSizeNumber());
  painters.number.SetLabel(column.GetNumber(), false, false);
  painters.number.PaintRecursive(*adapter, origin, true);
  static_cast<CArea2&>(painters.text).SetFontSize(m_owner.GetFontSize());
  painters.text.SetRect(text);
  painters.text.SetLabel(column.m_names, false, false);
  painters.text.PaintRecursive(*adapter, origin, true);
  // The label keeps its last lines when it draws none.
  const bool drawn = !column.m_names.empty() && text.GetWidth() > 10 && text.GetHeight() > 10;
  // The label is shared, so its kept lines could be those of another column. Empty names, or an
  // area of 10 pixels or less either way, therefore record no lines.
  column.m_lines_shown = drawn ? painters.text.GetLinesShown() : std::vector<std::string>{};
}
