#pragma once
// CArea2: a rectangle of the window placed relative to its parent; base of every screen, widget
// and dialog. It owns its children (drawn first to last, the last on top) and at most one popup,
// a modal child shown over it. Every event enters the tree at the root and is routed down to the
// area that takes it; painting redraws only invalidated areas, each into a view of the window
// clipped to its parent's.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Observer.h"
#include "core/OrlamoImage.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "ui/Alignment.h"
#include "ui/PointerType.h"

class CTexture;
class CTextureAdapter;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

// SDL's button numbers; touch passes the left button.
enum TMouseButton : int {
  MOUSE_BUTTON_NONE = 0,
  MOUSE_BUTTON_LEFT = 1,
  MOUSE_BUTTON_MIDDLE = 2,
  MOUSE_BUTTON_RIGHT = 3,
};

// How a popup asks to be closed.
enum TModalResult : int32_t {
  MODAL_RESULT_OPEN = 0,
  MODAL_RESULT_OK = 1,
  MODAL_RESULT_CANCEL = 2,
};

class CArea2 : public CObserver {
 public:
  static constexpr int c_default_font_size = 14;
  // The smallest size the fitting of texts steps down to.
  static constexpr int c_smallest_font_size = 9;

  // A new area is hidden and invalidated, with the parent's colours and font size (the root's
  // own without parent). It joins its parent only through the parent's AddArea (or AddPopup).
  CArea2(CArea2* parent, bool copy_background);  // 100 x 100
  CArea2(CArea2* parent, unsigned int width, unsigned int height);
  CArea2(CArea2* parent, bool copy_background, unsigned int width, unsigned int height);
  // Deletes the popup and every child; the holder must already have let go of this area.
  ~CArea2() override;
  CArea2(const CArea2&) = delete;
  CArea2& operator=(const CArea2&) = delete;

  // Applies the construction rules for colours, font and size again and hides the area.
  void Initialise(unsigned int width, unsigned int height);

  // Children, all owned. AddArea appends at the top of the drawing order and shows the child
  // with this area (or leaves it hidden). RemoveArea deletes a child, or takes the popup away
  // without its OnClose, and ends every capture and the focus here; anything else is left alone.
  // ClearAreas does so for every child and the popup. A popup taken away is deleted at the next
  // Timer here.
  void AddArea(CArea2* child, bool hidden = false);
  void RemoveArea(CArea2* area);
  void ClearAreas();
  void SetItemArea(unsigned int index, CArea2* child);
  unsigned int GetCountArea() const { return static_cast<unsigned int>(m_children.size()); }
  CArea2* GetItemArea(unsigned int index) const;
  int IndexOf(const CArea2* child) const;
  // This area's index in its parent's list: 0 without parent, -1 when the parent does not list it.
  int GetIndex() const;
  CArea2* GetParent() const { return m_parent; }

  // Geometry, relative to the parent.
  CPoint GetTopLeft() const { return m_top_left; }
  int GetLeft() const { return m_top_left.GetX(); }
  int GetTop() const { return m_top_left.GetY(); }
  unsigned int GetWidth() const { return m_width; }
  unsigned int GetHeight() const { return m_height; }
  int GetBottom() const { return GetTop() + static_cast<int>(m_height); }
  CRect GetRect() const;
  CRect GetRectRelative() const;
  // Whether the area's rectangle, in the parent's coordinates, holds the point.
  bool Contains(const CPoint& point) const { return GetRect().Contains(point); }
  // x and y within 0..monitor size.
  void SetTopLeft(const CPoint& point);
  // Within 0..5000.
  void SetLeft(int left);
  // At most 2500; negative tops are kept.
  void SetTop(int top);
  void SetWidth(unsigned int width);
  void SetHeight(unsigned int height);
  void SetWidthAndHeight(unsigned int width, unsigned int height);
  void SetWidthAndHeight(const COrlamoImage& image);
  // Moves without limits; lays out again only when the size changes.
  void SetRect(const CRect& rect);
  // The own rectangle less a margin of 4 pixels on every side.
  virtual CRect GetClientRect() const;
  // Shrinks one side so that height / width becomes the ratio.
  void ShrinkToProportion(float ratio);
  // Lays the area out again (OnResize) and invalidates it when it is visible or forced.
  virtual void Resize(bool force);

  // Visibility reaches the whole subtree; OnVisible runs where the area's own flag changed.
  virtual void SetVisible(bool visible);
  bool GetVisible() const { return m_visible; }
  // Colours and enablement reach the whole subtree; an area whose value changes is invalidated.
  virtual void SetColourPen(const CColour8& colour);
  virtual void SetColourBrush(const CColour8& colour);
  virtual void SetColourFont(const CColour8& colour);
  CColour8 GetColourPen() const { return m_colour_pen; }
  CColour8 GetColourBrush() const { return m_colour_brush; }
  CColour8 GetColourFont() const { return m_colour_font; }
  virtual void SetEnabled(bool enabled);
  virtual bool GetEnabled() const { return m_enabled; }
  // Fetches the font of the font name at that size; not passed to children.
  virtual void SetFontSize(int size);
  int GetFontSize() const { return m_font_size; }
  // Stores the name only: the font follows at the next size change.
  void SetFontName(const std::string& name) { m_font_name = name; }
  const std::string& GetFontName() const { return m_font_name; }
  // Null when the font manager has no such font.
  TTF_Font* GetFont() const { return m_font; }
  // The background becomes the part of the parent's background under the area.
  void SetCopyBackground(bool copy_background) { m_copy_background = copy_background; }
  // A transparent area draws over what its parent painted, keeping no picture of its own; it
  // repaints only with its parent, so its invalidation invalidates the parent.
  void SetTransparent(bool transparent) { m_transparent = transparent; }
  bool GetTransparent() const { return m_transparent; }

  // Repainting. An invalidation marks the way up to the root, so that the paint check and the
  // painting follow only marked branches instead of walking the tree.
  virtual void Invalidate();
  bool GetInvalidated() const { return m_invalidated; }
  // Asks for OnPaintPart at the next paint instead of a whole repaint: the area repaints only what
  // changed, over its picture of the last paint. A whole invalidation takes it over.
  void InvalidatePart();
  bool GetInvalidatedPart() const { return m_invalidated_part; }
  // Whether an area inside this one was invalidated since this area's last paint or check.
  bool GetInvalidatedBelow() const { return m_invalidated_below; }
  void InvalidatePopupBackwardsRecursively();
  // Whether a visible area waits to be painted; while a popup is open only its subtree counts.
  // Marks that lead only to hidden or painted areas are dropped on the way.
  bool GetInvalidatedRecursive() const;
  // Paints the invalidated visible areas (with force every visible one), each with everything
  // inside it, into views of the parent's view; origin is the parent's top-left in the window.
  void PaintRecursive(CTextureAdapter& view, const CPoint& origin, bool force);
  // Copies an SDL texture straight to the renderer at this area's place in the window.
  void PaintRect(const CPoint& point, SDL_Texture* texture);
  void PaintRect(const CRect& destination, const CRect& source, SDL_Texture* texture);
  // Stipples the picture with the brush colour (a disabled widget's veil).
  void GrayOut(CBaseImage& picture) const;

  // Text, UTF-8, in the area's font, in its font name at another size, or (class functions) in a
  // given font or font name and size. Without a font a text measures 0 x 0 and draws nothing.
  // Measuring: the width of the text and the font's line skip (not the ink's height).
  void GetTextSize(const std::string& text, unsigned int& width, unsigned int& height) const;
  void GetTextSize(const std::string& text, unsigned int& width, unsigned int& height, int size) const;
  static void GetTextSize(const std::string& text, unsigned int& width, unsigned int& height, TTF_Font* font);
  // The rectangle becomes (0, 0, width, height).
  void GetTextSize(const std::string& text, CRect& rect) const;
  // Sets only the rectangle's width and height.
  static void GetTextSize(const std::string& text, CRect& rect, TTF_Font* font);
  // The picture becomes the rendered text at its own size; an empty text (or no font, or a
  // failed rendering) leaves it as it was.
  void CreateText(COrlamoImage& picture, const std::string& text, const CColour8& colour) const;
  void CreateText(COrlamoImage& picture, const std::string& text, const CColour8& colour, int size) const;
  static void CreateText(COrlamoImage& picture, const std::string& text, const CColour8& colour, TTF_Font* font);
  // The text in the first colour; the second is not drawn.
  static void CreateText(COrlamoImage& picture, const std::string& text, const CColour8& colour,
                         const CColour8& second, TTF_Font* font);
  // Renders the text and blends it into the target with its anchor at the point (TAlignment).
  // The forms with a background colour draw no background.
  void RenderTextToImage(CBaseImage& target, const std::string& text, const CColour8& colour, const CPoint& at,
                         TAlignment horizontal, TAlignment vertical) const;
  void RenderTextToImage(CBaseImage& target, const std::string& text, const CColour8& colour, int size,
                         const CPoint& at, TAlignment horizontal, TAlignment vertical) const;
  static void RenderTextToImage(CBaseImage& target, const std::string& text, const CColour8& colour,
                                const std::string& font_name, int size, const CPoint& at, TAlignment horizontal,
                                TAlignment vertical);
  static void RenderTextToImage(CBaseImage& target, const std::string& text, const CColour8& background,
                                const CColour8& colour, TTF_Font* font, const CPoint& at, TAlignment horizontal,
                                TAlignment vertical);
  static void RenderTextToImage(CBaseImage& target, const std::string& text, const CColour8& background,
                                const CColour8& colour, const std::string& font_name, int size, const CPoint& at,
                                TAlignment horizontal, TAlignment vertical);
  // Moves the anchor to where the picture's top-left corner goes.
  static void AlignmentForImageRender(TAlignment horizontal, TAlignment vertical, CPoint& at,
                                      const COrlamoImage& picture);
  // Fitting a text to a width, in the area's font name: lower the size (not below 9 points), then
  // cut out the middle of the text, whole characters at a time, for "...".
  void ShrinkText(unsigned int maximum, int& size, std::string& text) const;
  void ShrinkTextByReducingFontSize(unsigned int maximum, int& size, const std::string& text) const;
  void ShrinkTextByReplacingWithDots(unsigned int maximum, int size, std::string& text) const;
  // Breaks a text into lines for a font, giving the font's line skip.
  using TWrap = std::function<void(std::vector<std::string>& lines, const std::string& text, TTF_Font* font,
                                   unsigned int& line_height)>;
  // Fitting a wrapped text to a block, in the area's font name: the size is lowered (not below 9
  // points) until the lines `wrap` makes stand within `height`, each within `width`; then the
  // middle of the text gives way to "...", whole characters at a time, so that both its ends stay
  // (at the smallest size, the fewest characters that make it fit). `lines` are the lines to draw
  // at `size`, `line_height` apart; without a font they are the text's lines as they are.
  void FitTextToBlock(unsigned int width, unsigned int height, const std::string& text, const TWrap& wrap, int& size,
                      std::vector<std::string>& lines, unsigned int& line_height) const;
  // Appends the two characters "/n".
  static void LabelSecondLine(std::string& text);

  // Layout: the areas (or rectangles) in a row or column filling the rectangle, spacing between
  // neighbours, the first and the last touching its ends; a null entry takes its place unmoved. A
  // rectangle wider than 2559 pixels (2047 for rectangles) or not higher than 5 places nothing.
  static void ArrangeControls(const std::vector<CArea2*>& areas, const CRect& rect, unsigned int spacing,
                              TOrientation orientation);
  static void ArrangeControls(std::vector<CRect*>& rects, const CRect& rect, unsigned int spacing,
                              TOrientation orientation);
  // Eight rows of up to eight areas each, in list order; the 65th area on is not placed.
  static void ArrangeControlsGrid(const std::vector<CArea2*>& areas, const CRect& rect, unsigned int spacing);
  // (0, 0, width, height), both doubled on a retina display.
  static CRect CalculateSize(unsigned int width, unsigned int height);

  // Input routing; points are in this area's coordinates, finger 0 is the mouse.
  virtual void MouseDown(long finger, const CPoint& point, TMouseButton button, bool& handled);
  virtual void MouseMove(long finger, const CPoint& point);
  virtual void MouseUp(long finger, const CPoint& point, bool& handled);
  virtual void MouseDblClick(long finger, const CPoint& point, TMouseButton button, bool& handled);
  virtual void MouseClick(long finger, const CPoint& point, TMouseButton button, bool& handled);
  virtual void MouseWheel(long finger, const CPoint& point, int steps, bool& handled);
  virtual void DragDrop(long finger, const CPoint& point, CArea2* dragged, bool& handled);
  virtual TPointerType DragOver(const CPoint& point, CArea2* dragged, bool& handled);
  virtual void Gesture(const CPoint& point, bool& handled);
  virtual void KeyDown(int key, bool& handled);
  virtual void KeyUp(int key, bool& handled);
  void UserEvent(int code, bool& handled);
  // The frame's tick with the nominal period: closes a finished popup, then reaches the areas
  // that want ticks, following only the branches that hold one (or a popup).
  virtual void Timer(float period);
  // One input of the user's entering the tree at this root, the way the frame hands every input
  // over: `route` makes the calls above that it takes (a release is a release, then a click or a
  // double click, then a drop), then every popup whose result it set closes, so that the next input
  // finds what this one did and reaches what the popup covered.
  void DeliverInput(const std::function<void()>& route);
  // An area wants ticks until it says otherwise or its OnTimer turns out to be the empty default.
  void SetTimerWanted(bool wanted);
  bool GetTimerWanted() const { return m_timer_wanted; }
  // Whether this area or one inside it wants ticks or holds a popup, as far as known.
  bool GetTimerBelow() const { return m_timer_below; }

  // Focus: the child that gets keys before its siblings.
  void SetFocus(long finger, CArea2* child);
  void SetFocus(CArea2* child);
  void ReleaseFocus() { m_focus = nullptr; }
  CArea2* GetFocus() const { return m_focus; }
  bool HasFocus(const CArea2* child) const { return child && m_focus == child; }
  // Whether this area is its parent's focused child.
  bool HasFocus() const { return m_parent && m_parent->m_focus == this; }
  void SetFocusAbility(bool ability) { m_focus_ability = ability; }
  bool GetFocusAbility() const { return m_focus_ability; }

  // Captures: the child that took the last press of a finger here.
  void AddFinger(long finger, CArea2* child);
  CArea2* GetFinger(long finger) const;
  void RemoveFinger(long finger) { m_fingers.erase(finger); }
  void RemoveFinger(const CArea2* child);

  // Asks the window to drag this area: it then gets DragOver and DragDrop calls with it.
  void DragStart();
  // The first child under the point (or, deep, the innermost area); this area without one.
  CArea2* GetArea(const CPoint& point, bool deep);
  // Hands the point unchanged to the parent's OnMouseMove.
  void LoopBackOnMouseMove(const CPoint& point);

  // Popups. AddPopup opens one, closing any open one (its owner's OnClose with its result); the
  // popup takes this area's input and is painted over its frozen picture until it sets its modal
  // result, and the next Timer here closes it. An owner hidden meanwhile, or painted over by its
  // holder, paints its picture whole again under the popup. A popup that leaves the slot is deleted only at a
  // later Timer here, so it may go while one of its own handlers runs.
  void AddPopup(CArea2* popup, bool fill_owner);
  CArea2* GetPopup() const { return m_popup; }
  void DrawPopupWindow();
  void UpdatePopupAreas() { DrawPopupWindow(); }
  TModalResult GetModelResult() const { return m_modal_result; }
  // Asks the direct children and then this area whether the program may quit; true to refuse.
  bool Exit(bool& veto);
  // Shows or hides the system text input.
  void ShowKeyboard(bool show);
  bool HasKeyboard() const { return m_keyboard; }
  void SetKeyboard(bool keyboard) { m_keyboard = keyboard; }

  // A change of language: every area of the subtree, the hidden ones and every open popup with
  // what lies inside it included, shows its program's texts in the selected language again (each
  // through OnRelabel) and is invalidated. A user's texts stay as they were given.
  void Relabel();

  const std::string& GetMyClassName() const { return m_class_name; }

 protected:
  // Hooks, each run when no child (and no popup) took the event; points in own coordinates.
  virtual void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled);
  virtual void OnMouseMove(const CPoint& point);
  virtual void OnMouseUp(const CPoint& point, bool& handled);
  virtual void OnMouseDblClick(const CPoint& point, TMouseButton button, bool& handled);
  virtual void OnMouseClick(const CPoint& point, TMouseButton button, bool& handled);
  virtual void OnMouseWheel(const CPoint& point, int steps, bool& handled);
  virtual void OnDragDrop(const CPoint& point, CArea2* dragged, bool& handled);
  // Drop denied unless overridden.
  virtual TPointerType OnDragOver(const CPoint& point, CArea2* dragged, bool& handled);
  virtual void OnGesture(const CPoint& point, bool& handled);
  virtual void OnKeyDown(int key, bool& handled);
  virtual void OnKeyUp(int key, bool& handled);
  virtual void OnTimer(float period);
  virtual void OnResize();
  // Draws the area into its view, which already holds its brush colour or copied background.
  virtual void OnPaint(CTexture& view);
  // Repaints the parts that changed into the view, which still holds the last paint; nothing here.
  virtual void OnPaintPart(CTexture& view);
  virtual bool OnPaintOverlay(CPoint& point, COrlamoImage& image) const;
  virtual void OnVisible();
  // Shows this area's own translated texts again in the selected language; nothing here. Runs
  // before the children's and the popup's.
  virtual void OnRelabel();
  // The popup is closing with that result; it is deleted after this returns.
  virtual void OnClose(CArea2* popup, TModalResult result);
  virtual void OnUserEvent(int code, bool& handled);
  // Set the flag to refuse quitting.
  virtual void OnExit(bool& veto);
  // Gives the child's background image the part of this area's background under it.
  virtual void CopyBackground(CArea2* child) const;

  // Sets the flag when the area is deleted while the watch lasts; the flag outlives the area.
  // A handler that calls out to an owner and has more to do afterwards watches itself.
  class CDeletionWatch {
   public:
    CDeletionWatch(CArea2* area, bool& deleted) : m_area(area), m_deleted(deleted), m_outer(area->m_deleted) {
      area->m_deleted = &deleted;
    }
    ~CDeletionWatch() {
      if (m_deleted) {
        if (m_outer) *m_outer = true;
      } else {
        m_area->m_deleted = m_outer;
      }
    }
    CDeletionWatch(const CDeletionWatch&) = delete;
    CDeletionWatch& operator=(const CDeletionWatch&) = delete;

   private:
    CArea2* m_area;
    bool& m_deleted;
    bool* m_outer;
  };

  // The picture a child that copies its background is painted over, for an area that overrides
  // CopyBackground.
  static COrlamoImage& BackgroundImageOf(CArea2* area) { return area->m_background_image; }

  // A popup asks its owner to close it.
  void SetModalResult(TModalResult result) { m_modal_result = result; }
  void SetClassName(const std::string& name) { m_class_name = name; }

 private:
  void Construct(unsigned int width, unsigned int height);
  // Holds the font of its name at that size, letting go of the one held before.
  void HoldFont(unsigned int size);
  // Sizes the background image with the area when it copies its background.
  void FitBackgroundImage();
  // Takes the popup out of its slot; it is deleted at the next Timer.
  void RetirePopup();
  // Every popup below whose result is set, innermost first, leaves its slot and its owner hears of
  // it (OnClose, which may act or open another); the popup itself is deleted at the next tick, as
  // a removed one is.
  void CloseFinishedPopups();
  void DeleteRetiredPopups();
  // The area whose paint or tick walk reaches this one: the popup's owner, else the parent.
  CArea2* Holder() const { return m_owner ? m_owner : m_parent; }
  // Marks this area and every holder up to the root.
  void MarkTimerPath();
  void MarkPaintPath();
  // The child at that index, or null once the list has shrunk below it.
  CArea2* ChildAt(size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
  void RouteKey(int key, bool& handled, void (CArea2::*route)(int, bool&), void (CArea2::*hook)(int, bool&));
  // Tries the children under the point from the last to the first until one handles the event.
  template <typename Call>
  void TopmostFirst(const CPoint& point, long finger, bool capture, bool& handled, Call call);

  COrlamoImage m_background_image;
  CPoint m_top_left;
  CArea2* m_parent;
  CArea2* m_popup = nullptr;
  CArea2* m_owner = nullptr;  // while this area is another's popup
  std::vector<CArea2*> m_children;
  // Popups that left the slot and wait for the next Timer to be deleted.
  std::vector<CArea2*> m_retired;
  CColour8 m_colour_pen;
  CColour8 m_colour_brush;
  CColour8 m_colour_font;
  TModalResult m_modal_result = MODAL_RESULT_OPEN;
  bool m_copy_background;
  bool m_transparent = false;
  bool m_visible = false;
  bool m_enabled = true;
  bool m_invalidated = true;
  bool m_invalidated_part = false;
  // Hidden since its last whole paint: an owner then paints whole under its popup.
  bool m_picture_lost = false;
  mutable bool m_invalidated_below = false;
  bool m_timer_wanted = true;
  bool m_timer_below = true;
  std::string m_class_name;
  TTF_Font* m_font = nullptr;
  bool m_keyboard = false;
  unsigned int m_width = 100;
  unsigned int m_height = 100;
  int m_font_size = c_default_font_size;
  std::string m_font_name = "arial";
  bool m_popup_fills_owner = false;
  std::map<long, CArea2*> m_fingers;
  // Fingers whose press went to the children here and has not been released yet.
  std::set<long> m_pressed_fingers;
  bool m_focus_ability = false;
  CArea2* m_focus = nullptr;
  bool* m_deleted = nullptr;  // the innermost deletion watch
};
