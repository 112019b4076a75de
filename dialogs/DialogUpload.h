#pragma once
// CDialogUpload: asks for the change notes before a user model is sent to the upload server. It
// says what is about to happen and who sends, takes 5 to 100 bytes of notes (more can be typed;
// Send is then disabled) and closes with 1 (Send) or 2 (Cancel); the owner reads the notes with
// Get, and the model to send with GetModel. It shows neither the server's address nor any login.
#include <string>

#include "dialogs/TextDialog.h"

class CAreaLabel;
class CProxyBuilder;
class CPrxOptions;
class CPrxPersModel;

class CDialogUpload : public CDialogText {
 public:
  static constexpr unsigned int c_width = 600;
  static constexpr unsigned int c_height = 250;
  static constexpr unsigned int c_min_char = 5;
  static constexpr unsigned int c_max_char = 100;

  CDialogUpload(CArea2* parent, CProxyBuilder* builder);
  ~CDialogUpload() override;

  std::string Get() const;
  void Set(const std::string& notes);
  // The caption, in capitals: with translate a phrase of the program's in the selected language,
  // without it a text of the user's in its own words.
  void SetLabel(const std::string& text, bool translate);
  // The model the notes are for, followed until it is released: shortcuts reach through the dialog,
  // and an undo can take the model away while it is open. GetModel is then null, and GetModelLabel
  // keeps the label it had last.
  void SetModel(CPrxPersModel* model);
  CPrxPersModel* GetModel() const { return m_model; }
  const std::string& GetModelLabel() const { return m_model_label; }
  void UpdateObserver(CSubject* subject, unsigned int code) override;
  // The counter ("n/100") and whether Send is enabled.
  void UpdateControls() override;
  // Send gives 1, Cancel 2; the clear button and typing update the counter.
  void OnButtonChange(CArea2* sender) { OnChange(sender); }

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;
  void OnRelabel() override;

 private:
  // The notice naming the server and the line naming the user, in the selected language.
  void SetLines();

  CAreaLabel* m_notice;
  CAreaLabel* m_counter;
  CAreaLabel* m_user;
  CPrxOptions* m_options;
  CPrxPersModel* m_model = nullptr;
  std::string m_model_label;
};
