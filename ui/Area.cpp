// The area tree itself: construction and destruction, children, geometry, visibility, colours
// and font, background copies and painting.
#include "ui/Area.h"

#include <SDL.h>

#include <algorithm>

#include "ui/FontManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"


namespace {

// A side as a rectangle side: the texture views cannot be larger.
int Side(unsigned int side) { return static_cast<int>(std::min(side, 65535u)); }

CRect Rect(int left, int top, unsigned int width, unsigned int height) {
  CRect rect;
  rect.Init(left, top, Side(width), Side(height));
  return rect;
}

// A negative size becomes 0 before the cast; cast directly, -1 would turn into 4294967295.
unsigned int FontSize(int size) { return static_cast<unsigned int>(std::max(size, 0)); }

}  // namespace

CArea2::CArea2(CArea2* parent, bool copy_background) : CArea2(parent, copy_background, 100, 100) {}

CArea2::CArea2(CArea2* parent, unsigned int width, unsigned int height) : CArea2(parent, false, width, height) {}

// The parent is only remembered here; the area joins its list of children through AddArea or
// SetItemArea. Both members are set before the body because Construct reads them.
CArea2::CArea2(CArea2* parent, bool copy_background, unsigned int width, unsigned int height)
    : m_parent(parent), m_copy_background(copy_background) {
  Construct(width, height);
}

// ClearAreas moves an open popup to the retired list, so DeleteRetiredPopups has to come after it.
// Whoever set m_deleted learns through that flag that the area is gone and must not be touched
// again.
CArea2::~CArea2() {
  if (CFontManager* fonts = CFontManager::Alive()) fonts->ReleaseFont(m_font);
  if (m_deleted) *m_deleted = true;
  ClearAreas();
  DeleteRetiredPopups();
  m_parent = nullptr;
  toolkit::OnAreaDestroyed(this);
}

// Colours and font size are copied from the parent as they are now. Later colour changes reach
// children that have been added, but a later SetFontSize does not. Without a parent the defaults
// apply, with the font size doubled on a retina display.
void CArea2::Construct(unsigned int width, unsigned int height) {
  if (m_parent) {
    m_colour_pen = m_parent->m_colour_pen;
    m_colour_brush = m_parent->m_colour_brush;
    m_colour_font = m_parent->m_colour_font;
    m_font_size = m_parent->m_font_size;
  } else {
    m_colour_pen = CColour8(208, 208, 208, 255);
    m_colour_brush = CColour8(0u);
    m_colour_font = m_colour_pen.Dim(0.8f);
    m_font_size = toolkit::GetRetina() ? 2 * c_default_font_size : c_default_font_size;
  }
  m_font_name = "arial";
  // The name has to be set first, since HoldFont looks the font up by it.
  HoldFont(FontSize(m_font_size));
  m_width = width;
  m_height = height;
  if (m_copy_background) m_background_image.Resize(width, height, true);
}

// Runs the construction again on an existing area, which resets its colours, font and size. The
// flag is cleared directly, so neither children nor OnVisible hear of the hiding.
void CArea2::Initialise(unsigned int width, unsigned int height) {
  Construct(width, height);
  m_visible = false;
}

// The area owns the child from here on and deletes it in RemoveArea, ClearAreas or SetItemArea, so
// it must come from new. A child added as hidden stays so only until the next SetVisible here,
// which passes its value to all children.
void CArea2::AddArea(CArea2* child, bool hidden) {
  if (!child) return;
  m_children.push_back(child);
  child->SetVisible(hidden ? false : m_visible);
  child->OnResize();
  // The child may have been built and invalidated before it joined.
  if (child->m_timer_below) MarkTimerPath();
  if (child->m_invalidated || child->m_invalidated_below) MarkPaintPath();
}

// Fingers and focus are dropped first because they may point at the area about to be deleted. The
// change in list size tells whether it really was a child: a stranger is left alone, and a popup
// is retired instead of deleted at once.
void CArea2::RemoveArea(CArea2* area) {
  m_fingers.clear();
  m_focus = nullptr;
  const size_t before = m_children.size();
  m_children.erase(std::remove(m_children.begin(), m_children.end(), area), m_children.end());
  if (area && area == m_popup) {
    RetirePopup();
  } else if (area && m_children.size() != before) {
    delete area;
  }
  Invalidate();
}

void CArea2::ClearAreas() {
  if (m_popup) RetirePopup();
  if (m_children.empty()) return;
  m_fingers.clear();
  m_focus = nullptr;
  while (!m_children.empty()) {
    CArea2* child = m_children.back();
    // The child leaves the list before it is deleted, so nothing that runs during its destruction
    // finds a dangling entry there.
    m_children.pop_back();
    delete child;
  }
  Invalidate();
}

// Replaces an existing slot and deletes what was in it. An index past the end stores nothing, so
// the child then stays with the caller. Passing the child already in the slot only causes a
// repaint.
void CArea2::SetItemArea(unsigned int index, CArea2* child) {
  if (!child) return;
  if (index < m_children.size() && m_children[index] != child) {
    CArea2* old = m_children[index];
    m_children[index] = child;
    if (child->m_timer_below) MarkTimerPath();
    if (old) {
      RemoveFinger(old);
      if (m_focus == old) m_focus = nullptr;
      delete old;
    }
  }
  Invalidate();
}

CArea2* CArea2::GetItemArea(unsigned int index) const { return ChildAt(index); }

int CArea2::IndexOf(const CArea2* child) const {
  const auto it = std::find(m_children.begin(), m_children.end(), child);
  return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

// A root answers 0, and an area built with a parent but not yet in its list answers -1.
int CArea2::GetIndex() const { return m_parent ? m_parent->IndexOf(this) : 0; }

// Needs an open popup. The popup loses its owner at once but lives on in m_retired until
// DeleteRetiredPopups runs.
void CArea2::RetirePopup() {
  m_popup->m_owner = nullptr;
  m_retired.push_back(m_popup);
  m_popup = nullptr;
  MarkTimerPath();
}

void CArea2::MarkTimerPath() {
  for (CArea2* area = this; area; area = area->Holder()) area->m_timer_below = true;
}

void CArea2::MarkPaintPath() {
  // Always up to the root: a mark dropped on a hidden branch may have left a gap above it.
  for (CArea2* area = this; area; area = area->Holder()) area->m_invalidated_below = true;
}

// Switching off leaves the marks above in place, since another area on the same path may still
// want the timer.
void CArea2::SetTimerWanted(bool wanted) {
  m_timer_wanted = wanted;
  if (wanted) MarkTimerPath();
}

void CArea2::DeleteRetiredPopups() {
  std::vector<CArea2*> retired;
  // The list is swapped out first, so a popup retired while these are being deleted goes into a
  // fresh list and not into the one being walked.
  retired.swap(m_retired);
  for (CArea2* popup : retired) delete popup;
}

CRect CArea2::GetRect() const { return Rect(GetLeft(), GetTop(), m_width, m_height); }

CRect CArea2::GetRectRelative() const { return Rect(0, 0, m_width, m_height); }

CRect CArea2::GetClientRect() const {
  CRect rect = GetRectRelative();
  rect.Shrink(4);
  return rect;
}

// Keeps the point within the monitor: on one 800 wide, x = 900 becomes 800 and x = -5 becomes 0.
// The 64-bit limits let the unsigned monitor size be compared with signed coordinates. Without a
// display the monitor measures 0, so every point ends at (0, 0).
void CArea2::SetTopLeft(const CPoint& point) {
  const int64_t right = std::min<int64_t>(toolkit::GetMonitorWidth(), INT32_MAX);
  const int64_t bottom = std::min<int64_t>(toolkit::GetMonitorHeight(), INT32_MAX);
  const CPoint limited(static_cast<int>(std::clamp<int64_t>(point.GetX(), 0, right)),
                       static_cast<int>(std::clamp<int64_t>(point.GetY(), 0, bottom)));
  if (limited == m_top_left) return;
  m_top_left = limited;
  if (m_copy_background) Resize(false);
}

void CArea2::SetLeft(int left) {
  left = std::clamp(left, 0, 5000);
  if (left == GetLeft()) return;
  m_top_left = CPoint(left, GetTop());
  if (m_copy_background) Resize(false);
}

// Only the upper side is limited: 3000 becomes 2500, while -30 stays, so an area may start above
// its parent's top edge.
void CArea2::SetTop(int top) {
  top = std::min(top, 2500);
  if (top == GetTop()) return;
  m_top_left = CPoint(GetLeft(), top);
  if (m_copy_background) Resize(false);
}

void CArea2::SetWidth(unsigned int width) {
  if (width == m_width) return;
  m_width = width;
  // The image takes the new size before Resize, which has the parent fill it again.
  if (m_copy_background) m_background_image.SetWidth(width);
  Resize(false);
}

void CArea2::SetHeight(unsigned int height) {
  if (height == m_height) return;
  m_height = height;
  if (m_copy_background) m_background_image.SetHeight(height);
  Resize(false);
}

void CArea2::SetWidthAndHeight(unsigned int width, unsigned int height) {
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  if (m_copy_background) m_background_image.Resize(width, height, true);
  Resize(false);
}

void CArea2::SetWidthAndHeight(const COrlamoImage& image) { SetWidthAndHeight(image.GetWidth(), image.GetHeight()); }

void CArea2::SetRect(const CRect& rect) {
  // Stored without the limits of SetTopLeft, and before the size, so that a background copy made
  // by the resize is taken from the new place.
  m_top_left = rect.GetTopLeft();
  SetWidthAndHeight(static_cast<unsigned int>(std::max(rect.GetWidth(), 0)),
                    static_cast<unsigned int>(std::max(rect.GetHeight(), 0)));
}

// The ratio is height over width, and one side is only ever made smaller. At 200 x 100 the current
// ratio is 0.5: asking for 1 cuts the width to 100, asking for 0.25 cuts the height to 50. A zero
// width returns early, as it would be the divisor.
void CArea2::ShrinkToProportion(float ratio) {
  if (m_width == 0) return;
  const float current = static_cast<float>(m_height) / static_cast<float>(m_width);
  if (ratio > current) {
    SetWidth(static_cast<unsigned int>(current / ratio * static_cast<float>(m_width)));
  } else if (ratio < current) {
    SetHeight(static_cast<unsigned int>(ratio / current * static_cast<float>(m_height)));
  }
}

// A hidden area still gets its background renewed, but layout and repaint wait until it is shown,
// unless forced.
void CArea2::Resize(bool force) {
  const bool visible = m_visible;
  if (m_copy_background && m_parent) m_parent->CopyBackground(this);
  if (visible || force) {
    OnResize();
    Invalidate();
  }
}

void CArea2::CopyBackground(CArea2* child) const {
  if (!child) return;
  if (m_copy_background) {
    // The negative offset picks the piece beneath the child: for a child at (30, 20) the picture
    // is drawn at (-30, -20), so its pixel (30, 20) lands on the child's (0, 0).
    child->m_background_image.Draw(-child->GetLeft(), -child->GetTop(), m_background_image, false);
  } else {
    child->m_background_image.Fill(m_colour_brush, false);
  }
}

void CArea2::SetVisible(bool visible) {
  const bool changed = visible != m_visible;
  if (changed) {
    m_visible = visible;
    // Runs after the flag has changed, because Resize looks at it: showing lays out and
    // invalidates the area, hiding only renews the background.
    Resize(false);
    if (!m_visible) {
      // What shows in its place from now on is painted over its picture.
      m_picture_lost = true;
      if (m_parent) m_parent->Invalidate();
    }
  }
  // Passed on even when nothing changed here, since a child's own state may differ.
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->SetVisible(m_visible);
  // An open popup follows its owner too, or a screen shown after it opened one stays frozen.
  if (m_popup) m_popup->SetVisible(m_visible);
  if (changed) OnVisible();
}

void CArea2::SetColourPen(const CColour8& colour) {
  if (!(colour == m_colour_pen)) {
    m_colour_pen = colour;
    Invalidate();
  }
  // Children get the colour even if this area already had it, because they may have been given
  // another one.
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->SetColourPen(colour);
}

void CArea2::SetColourBrush(const CColour8& colour) {
  if (!(colour == m_colour_brush)) {
    m_colour_brush = colour;
    Invalidate();
  }
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->SetColourBrush(colour);
}

void CArea2::SetColourFont(const CColour8& colour) {
  if (!(colour == m_colour_font)) {
    m_colour_font = colour;
    Invalidate();
  }
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->SetColourFont(colour);
}

void CArea2::SetEnabled(bool enabled) {
  if (enabled != m_enabled) {
    m_enabled = enabled;
    Invalidate();
  }
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->SetEnabled(m_enabled);
}

void CArea2::HoldFont(unsigned int size) {
  CFontManager& fonts = CFontManager::Instance();
  // The new font is held before the old one is released, so asking for the font already in use
  // never leaves it without a holder in between.
  TTF_Font* font = fonts.HoldFont(m_font_name, size);
  fonts.ReleaseFont(m_font);
  m_font = font;
}

void CArea2::SetFontSize(int size) {
  if (size == m_font_size) return;
  m_font_size = size;
  HoldFont(FontSize(size));
  Invalidate();
}

// A transparent area fills in no background, so its old picture can only be cleared by repainting
// the parent. The call climbs through transparent parents to the first opaque one, whose full
// paint then forces everything below it.
void CArea2::Invalidate() {
  m_invalidated = true;
  if (m_transparent && m_parent) {
    m_parent->Invalidate();
    return;
  }
  if (CArea2* holder = Holder()) holder->MarkPaintPath();
}

// For changes OnPaintPart can draw over the existing picture. A transparent area has no such
// picture of its own, so its parent repaints whole.
void CArea2::InvalidatePart() {
  m_invalidated_part = true;
  if (m_transparent && m_parent) {
    m_parent->Invalidate();
    return;
  }
  if (CArea2* holder = Holder()) holder->MarkPaintPath();
}

void CArea2::InvalidatePopupBackwardsRecursively() {
  for (CArea2* area = this; area; area = area->m_parent) {
    if (area->m_popup) area->m_popup->Invalidate();
  }
}

// Follows only branches that carry a mark, and clears a mark that leads to nothing visible, so the
// next call stops here early.
bool CArea2::GetInvalidatedRecursive() const {
  if (!m_visible) return false;
  // Nothing under an open popup shows, so only the popup can make the window repaint, unless the
  // picture under it is gone.
  if (m_popup) return m_picture_lost || m_popup->GetInvalidatedRecursive();
  if (m_invalidated || m_invalidated_part) return true;
  if (!m_invalidated_below) return false;
  for (const CArea2* child : m_children) {
    if ((child->m_invalidated || child->m_invalidated_part || child->m_invalidated_below) &&
        child->GetInvalidatedRecursive())
      return true;
  }
  // Whatever marked the way is hidden or painted; showing an area invalidates it again.
  m_invalidated_below = false;
  return false;
}

void CArea2::PaintRecursive(CTextureAdapter& view, const CPoint& origin, bool force) {
  if (!m_visible) return;
  // Offsets add up on the way down: an origin of (100, 50) and a top left of (10, 20) give (110,
  // 70).
  const CPoint at = origin + m_top_left;
  CTextureAdapter own(Rect(at.GetX(), at.GetY(), m_width, m_height), view);
  // An owner keeps its last picture under its popup; but once it was hidden (a screen left and
  // shown again with its dialog still open) or its holder painted over its place, that picture is
  // gone and it paints whole, the popup on top.
  if (m_popup && !force && !m_picture_lost) {
    m_popup->PaintRecursive(own, at, false);
    return;
  }
  // Read before m_picture_lost is cleared on the next line. The result is also handed to the
  // children as force, because the fill below covers whatever they had painted.
  const bool paint = force || m_invalidated || m_picture_lost;
  m_picture_lost = false;
  if (paint) {
    if (m_copy_background) {
      own = m_background_image;
    } else if (!m_transparent) {
      own.Fill(m_colour_brush, false);
    }
    OnPaint(own);
    m_invalidated = false;  // an Invalidate from inside OnPaint is dropped
    m_invalidated_part = false;
  } else if (m_invalidated_part) {
    OnPaintPart(own);
    m_invalidated_part = false;
  }
  if (paint || m_invalidated_below) {
    // Cleared first: a child that invalidates a sibling while painting marks the way again.
    m_invalidated_below = false;
    for (size_t i = 0; i < m_children.size(); ++i) {
      CArea2* child = m_children[i];
      if (paint || child->m_invalidated || child->m_invalidated_part || child->m_invalidated_below)
        child->PaintRecursive(own, at, paint);
    }
  }
  // Over everything the owner just painted (or a popup its painting opened).
  if (m_popup) m_popup->PaintRecursive(own, at, true);
}

void CArea2::Relabel() {
  OnRelabel();
  // By index: a hook may rebuild the children it relabels.
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->Relabel();
  if (m_popup) m_popup->Relabel();
  Invalidate();
}

// Adds up the offsets to get window coordinates, leaving out the root's own. Point (1, 1) in an
// area at (10, 5), inside a child of the root at (100, 50), lands on (111, 56).
void CArea2::PaintRect(const CPoint& point, SDL_Texture* texture) {
  int width = 0, height = 0;
  if (!toolkit::HasWindow() || !texture || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0) return;
  CPoint at = point;
  for (const CArea2* area = this; area->m_parent; area = area->m_parent) at += area->m_top_left;
  CRect destination;
  destination.Init(at.GetX(), at.GetY(), width, height);
  toolkit::OnPaintRect(destination, nullptr, texture);
}

void CArea2::PaintRect(const CRect& destination, const CRect& source, SDL_Texture* texture) {
  if (!toolkit::HasWindow()) return;
  CRect moved = destination;
  for (const CArea2* area = this; area->m_parent; area = area->m_parent) moved += area->m_top_left;
  toolkit::OnPaintRect(moved, &source, texture);
}

// Covers every other pixel with the brush colour in a chequered pattern. Normally row 0 takes x =
// 1, 3, 5 and row 1 takes 0, 2, 4; on retina the dots are two pixels wide, so row 0 takes 2, 3, 6,
// 7 and row 1 takes 0, 1, 4, 5.
void CArea2::GrayOut(CBaseImage& picture) const {
  const bool retina = toolkit::GetRetina();
  const unsigned int step = retina ? 4 : 2;
  for (unsigned int y = 0; y < picture.GetHeight(); ++y) {
    for (unsigned int x = (y % 2 == 1) ? 0 : (retina ? 2 : 1); x < picture.GetWidth(); x += step) {
      picture.SetPixel(x, y, m_colour_brush);
      if (retina) picture.SetPixel(x + 1, y, m_colour_brush);
    }
  }
}

void CArea2::OnResize() {}
// Adds nothing by default, so a plain area shows just its background and its children.
void CArea2::OnPaint(CTexture&) {}
void CArea2::OnPaintPart(CTexture&) {}
bool CArea2::OnPaintOverlay(CPoint&, COrlamoImage&) const { return false; }
void CArea2::OnVisible() {}
void CArea2::OnRelabel() {}
