#pragma once
// CDialogString: the modal popup that asks for one line of text (a user name, a part's label, an
// address). It refuses characters a label cannot hold (naming the first), texts longer than 64
// bytes and, when asked, anything that is not an IPv4 address: a red line names the first fault and OK
// stays disabled while one shows. The owner reads Get() in its OnClose when the result is 1.
#include <string>

#include "dialogs/TextDialog.h"

class CAreaLabel;

class CDialogString : public CDialogText {
 public:
  // At most 360 x 240, smaller on a small parent (CalculateSize); starts the system text input.
  explicit CDialogString(CArea2* parent);
  // Stops the system text input.
  ~CDialogString() override;

  // The caption, in capitals: with translate a phrase of the program's in the selected language,
  // without it a text of the user's in its own words.
  void SetLabel(const std::string& text, bool translate);
  // The text as it stands, all of it selected, so that the first typed character replaces it.
  void Set(const std::string& text);
  std::string Get() const;
  // Replaces the refused characters and validates again.
  void SetInvalidChars(const std::string& characters);
  // Takes effect at the next validation.
  void SetIpValidation(bool validate) { m_ip_validation = validate; }
  // Shows or hides the system text input.
  void SetKeyboard(bool show);
  // The size for a parent of that size: min(360, width / 1.2) x min(240, height / 2).
  static CRect CalculateSize(unsigned int parent_width, unsigned int parent_height);

  // Shows the first fault of the text, or none, and enables the clear button and OK to match.
  void UpdateControls() override;
  void OnButtonChange(CArea2* sender) { OnChange(sender); }

 protected:
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;
  // Showing the dialog shows every child: the error line follows the text again.
  void OnVisible() override;

 private:
  CAreaLabel* m_error = nullptr;
  bool m_error_shown = false;
  std::string m_invalid_characters;
  bool m_ip_validation = false;
};
