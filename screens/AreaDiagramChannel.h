#pragma once
// CAreaDiagramChannel: one DMX channel of the channel diagram. The channel number stands at its
// foot; above it a bar shows the channel's 256 values (0 at the bottom): green where no range covers
// a value, blue where one does, red where ranges overlap; the names of the parts using the channel
// stand over the bar. It finds all this itself from its model, mode, sub and offset, and observes
// every part, slot and range of those containers, so it stays current even while hidden.
#include <utility>
#include <vector>

#include "core/OrlamoImage.h"
#include "ui/Area.h"

class CAreaLabel;
class CProxy;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersRange;
class CPrxPersSlot;
class CPrxPersSub;
class CPrxPersWheel;
template <typename T>
class CSubjectList;

class CAreaDiagramChannel : public CArea2 {
 public:
  using TSpan = std::pair<unsigned char, unsigned char>;

  static const CColour8 c_colour_free;
  static const CColour8 c_colour_one;
  static const CColour8 c_colour_overlap;
  // The bar is 1 x c_values; the pixel in row 255 - v stands for DMX value v.
  static constexpr unsigned int c_values = 256;
  static constexpr unsigned int c_number_height = 20;

  CAreaDiagramChannel(CArea2* parent, CProxy* proxy);
  ~CAreaDiagramChannel() override;

  // Each refreshes the column when it changes what the column holds.
  void SetModel(CPrxPersModel* model);
  void SetMode(CPrxPersMode* mode);
  void SetSub(CPrxPersSub* sub);
  void SetOffset(unsigned int offset);
  // Replaces the spans (minimum first; either order covers the values between), draws the bar.
  void SetListRanges(const std::vector<TSpan>& ranges);
  void DrawImage();
  void UpdateControls();

  CPrxPersModel* GetModel() const { return m_model; }
  CPrxPersMode* GetMode() const { return m_mode; }
  CPrxPersSub* GetSub() const { return m_sub; }
  unsigned int GetOffset() const { return m_offset; }
  const std::vector<TSpan>& GetListRanges() const { return m_ranges; }
  const COrlamoImage& GetImage() const { return m_image; }
  CAreaLabel* GetLabelNumber() const { return m_number; }
  CAreaLabel* GetLabelText() const { return m_text; }

  void UpdateObserver(CSubject* subject, unsigned int code) override;
  void UpdateObserverModel(unsigned int code);
  void UpdateObserverMode(unsigned int code);
  void UpdateObserverSub(unsigned int code);
  void UpdateObserverPersWheel(CPrxPersWheel* wheel, unsigned int code);
  void UpdateObserverPersSlot(CPrxPersSlot* slot, unsigned int code);
  void UpdateObserverPersRange(CPrxPersRange* range, unsigned int code);

 protected:
  void OnResize() override;
  void OnPaint(CTexture& view) override;
  void OnVisible() override;

 private:
  // Observes a container at most once, and only while visible.
  void Observe(CSubject* subject);
  void Unobserve(CSubject* subject);
  void RebuildLists();
  // Fills the rectangle with the bar, each value's colour over its share of the rows.
  void PaintBar(CBaseImage& target, const CRect& rect) const;
  void RebuildListRanges();
  // Model or mode: both follow the same codes.
  void UpdateObserverContainer(bool model, unsigned int code);
  // The names and spans of one container's parts at the offset.
  void Collect(const CPrxPersSub* container, bool mode, std::vector<std::string>& names,
               std::vector<TSpan>& spans) const;

  CProxy* m_proxy;
  CPrxPersModel* m_model = nullptr;
  CPrxPersMode* m_mode = nullptr;
  CPrxPersSub* m_sub = nullptr;
  CAreaLabel* m_number;
  CAreaLabel* m_text;
  unsigned int m_offset = 0;
  COrlamoImage m_image;
  std::vector<TSpan> m_ranges;
  CSubjectList<CPrxPersWheel>* m_list_wheel;
  CSubjectList<CPrxPersSlot>* m_list_slot;
  CSubjectList<CPrxPersRange>* m_list_range;
};
