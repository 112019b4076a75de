#pragma once
// The columns of the channel diagram, one a DMX channel: the channel number at the foot, above it
// a bar of the channel's 256 values (0 at the bottom) that is green where no range covers a value,
// blue where one does and red where ranges overlap, and over the bar the names of the parts that
// use the channel. A column is no area: the row or sub block that holds a strip of columns paints
// them into its own picture, so a diagram costs an area per row and block, not per channel.
//
//   CDiagramChannels m_columns{*this};                  // in the owning area
//   m_columns.Set(model, mode, sub, offsets);           // the channels to show; content follows lazily
//   m_columns.MarkStale();                              // a part, slot or range of theirs changed
//   m_columns.SetRect(i, rect);                         // in OnResize
//   m_columns.Paint(view, true);                        // in OnPaint (false: in OnPaintPart)
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Colour.h"
#include "core/Rect.h"

class CArea2;
class CAreaLabel;
class CBaseImage;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersSub;
class CTexture;

class CDiagramChannel {
 public:
  using TSpan = std::pair<unsigned char, unsigned char>;

  static const CColour8 c_colour_free;
  static const CColour8 c_colour_one;
  static const CColour8 c_colour_overlap;
  static const CColour8 c_colour_brush;
  static const CColour8 c_colour_text;
  static constexpr unsigned int c_values = 256;
  static constexpr unsigned int c_number_height = 20;

  unsigned int GetOffset() const { return m_offset; }
  CPrxPersSub* GetSub() const { return m_sub; }
  // The offset + 1.
  std::string GetNumber() const { return std::to_string(m_offset + 1); }
  // The names of the parts using the channel, joined with ", ", translated.
  const std::string& GetNames() const { return m_names; }
  // Minimum first; either order covers the values between.
  const std::vector<TSpan>& GetListRanges() const { return m_ranges; }
  CColour8 GetColour(unsigned int value) const;
  // The names' lines as the last paint drew them.
  const std::vector<std::string>& GetLinesShown() const { return m_lines_shown; }

  // Within the owning area.
  const CRect& GetRect() const { return m_rect; }
  int GetLeft() const { return m_rect.GetLeft(); }
  int GetTop() const { return m_rect.GetTop(); }
  unsigned int GetWidth() const { return static_cast<unsigned int>(m_rect.GetWidth()); }
  unsigned int GetHeight() const { return static_cast<unsigned int>(m_rect.GetHeight()); }
  // Where the bar and the names stand, and the number, within the owning area.
  CRect GetRectText() const;
  CRect GetRectNumber() const;
  unsigned int GetFontSizeNumber() const;

 private:
  friend class CDiagramChannels;
  // Fills the bar's rectangle, each pixel row with the value at its middle.
  void PaintBar(CBaseImage& target, const CRect& rect) const;
  void SetListRanges(std::vector<TSpan> ranges);

  unsigned int m_offset = 0;
  CPrxPersSub* m_sub = nullptr;
  std::string m_names;
  std::vector<TSpan> m_ranges;
  // Per value: 0 free, 1 one range, 2 overlap.
  std::array<uint8_t, c_values> m_cover{};
  std::vector<std::string> m_lines_shown;
  CRect m_rect;
};

class CDiagramChannels {
 public:
  explicit CDiagramChannels(CArea2& owner);
  ~CDiagramChannels();
  CDiagramChannels(const CDiagramChannels&) = delete;
  CDiagramChannels& operator=(const CDiagramChannels&) = delete;

  // The containers whose parts may use the channels (a mode row's columns have no sub), and the
  // channels, ascending. The content is worked out at the next read, tick or paint.
  void Set(CPrxPersModel* model, CPrxPersMode* mode, CPrxPersSub* sub, const std::vector<unsigned int>& offsets);
  // A part, slot or range of the containers changed: the content is worked out again, and only
  // the columns whose content differs are repainted.
  void MarkStale();
  // Containers that are going (null: none): the columns stop reading them.
  void Drop(const CPrxPersModel* model, const CPrxPersMode* mode, const CPrxPersSub* sub);
  bool GetStale() const { return m_stale; }
  void Update() const;
  // Reads the content again at once, repainting only the columns whose content differs.
  void Refresh() {
    m_stale = true;
    Update();
  }

  std::size_t size() const { return m_columns.size(); }
  // Without working out the content.
  std::vector<unsigned int> GetOffsets() const;
  const CRect& GetRect(std::size_t index) const { return m_columns[index].m_rect; }
  const std::vector<CDiagramChannel>& Get() const;
  // The column under a point of the owning area; -1 for none.
  int IndexAt(const CPoint& point) const;

  void SetRect(std::size_t index, const CRect& rect);
  // Replaces one column's spans, repainting it when they differ.
  void SetListRanges(std::size_t index, const std::vector<CDiagramChannel::TSpan>& ranges);
  // Every column with whole, else only those that changed since the last paint.
  void Paint(CTexture& view, bool whole);

 private:
  void PaintColumn(CTexture& view, CDiagramChannel& column);
  void MarkChanged(std::size_t index) const;

  CArea2& m_owner;
  CPrxPersModel* m_model = nullptr;
  CPrxPersMode* m_mode = nullptr;
  CPrxPersSub* m_sub = nullptr;
  mutable std::vector<CDiagramChannel> m_columns;
  mutable std::vector<std::size_t> m_changed;
  mutable bool m_stale = false;
};
