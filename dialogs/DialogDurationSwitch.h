#pragma once
// CDialogDurationSwitch: the modal popup in which a part editor asks for a part's switching time in
// seconds, or for "switch", which stands for -1 s. The dialog edits the seconds text itself on key
// releases: digits and one decimal point append, Backspace shortens; the first key after the value
// was set replaces it. The Switch button toggles between "switch" and "3.00". The owner reads
// GetTime in its OnClose when the result is 1.
#include <string>

#include "core/Time.h"
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaCaptionBar;
class CAreaEditField;

class CDialogDurationSwitch : public CArea2 {
 public:
  // 600 x 250, the field empty and OK disabled; starts the system text input.
  explicit CDialogDurationSwitch(CArea2* parent);
  // Stops the system text input.
  ~CDialogDurationSwitch() override;

  // Shows the seconds with two decimals, or "switch" with the Switch button on for a negative time.
  void SetTime(const CTime& time);
  // After OK: the seconds entered (0 when the text holds no number), or -1 s for "switch".
  CTime GetTime() const { return m_time; }
  // A free value for the owner.
  void SetUserData(unsigned int data) { m_user_data = data; }
  unsigned int GetUserData() const { return m_user_data; }
  // OK enabled exactly when the field is not empty.
  void UpdateControls();

  void OnChange(CArea2* sender);

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;

 private:
  CAreaButtonSoft* m_cancel = nullptr;
  CAreaButtonSoft* m_ok = nullptr;
  CAreaButtonSoft* m_clear = nullptr;
  CAreaButtonSoft* m_switch = nullptr;
  CAreaEditField* m_field = nullptr;
  CAreaCaptionBar* m_caption = nullptr;
  unsigned int m_user_data = 0;
  CTime m_time;
  // Until the first key release the dialog takes, typing replaces the shown text.
  bool m_fresh = true;
};
