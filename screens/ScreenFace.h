#pragma once
// What every editor screen offers the main screen: the function it calls when it wants another
// screen shown, the view it wants, and its hold-to-close dialog. A screen derives from CArea2 and
// from this face, which it constructs with itself.
#include "screens/View.h"
#include "ui/Callback.h"

class CArea2;
class CDialogPower;

class CScreenFace {
 public:
  explicit CScreenFace(CArea2* screen) : m_screen(screen) {}
  virtual ~CScreenFace() = default;
  CScreenFace(const CScreenFace&) = delete;
  CScreenFace& operator=(const CScreenFace&) = delete;

  void SetOnChange(CCallback::TFunction function) { m_on_change.Set(std::move(function)); }
  TView GetNextView() const { return m_next_view; }
  // Stores the view and asks the owner to show it (VIEW_BACK: the screen shown before).
  void ChangeView(TView view);
  // True opens the hold-to-close dialog over the screen (replacing any open popup); false removes
  // it without OnClose when it is still the screen's popup.
  virtual void ShowPowerDialog(bool show);
  CDialogPower* GetPowerDialog() const { return m_power; }

 private:
  CArea2* m_screen;
  CCallback m_on_change;
  TView m_next_view = VIEW_BACK;
  CDialogPower* m_power = nullptr;
};
