#pragma once
// The options screen: the user name (changed through a text dialog), the language of the user
// interface, the window size, the update check and the sounds, and a line naming the edition and
// its version. Every change goes to the options mirror; the screen shows what the mirror reports
// back, except the language, which the language manager also takes at once.
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Colour.h"
#include "core/OrlamoImage.h"
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaCaptionBar;
class CAreaCheckbox;
class CAreaEditField;
class CAreaGrid;
class CAreaLabel;
class CDialogString;
class CPrxOptions;
class CProxyBuilder;

class CAreaOptions : public CArea2, public CScreenFace {
 public:
  CAreaOptions(CArea2* parent, CProxyBuilder* builder);
  ~CAreaOptions() override;

  CProxyBuilder* GetProxy() const { return m_proxy; }
  // The sizes offered, in the order of their rows.
  const std::vector<TScreenSize>& GetScreenSizes() const { return m_screen_sizes; }

  // Widgets, for the tests and the layout.
  CAreaCaptionBar* GetCaption() const { return m_caption; }
  CAreaButtonSoft* GetCloseButton() const { return m_close.get(); }
  CAreaButtonSoft* GetChangeButton() const { return m_change; }
  CAreaGrid* GetGridLanguage() const { return m_grid_language; }
  CAreaGrid* GetGridScreenSize() const { return m_grid_screen_size; }
  CAreaLabel* GetAbout() const { return m_about; }
  CAreaLabel* GetSpare() const { return m_spare; }
  CAreaCheckbox* GetCheckUpdates() const { return m_check_updates; }
  CAreaCheckbox* GetEnableSounds() const { return m_enable_sounds; }
  CAreaEditField* GetUserName() const { return m_user_name; }
  CDialogString* GetUserNameDialog() const { return m_dialog_user_name; }

  void UpdateControls();
  void UpdateObserver(CSubject* subject, unsigned int code) override;

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;
  void OnClose(CArea2* popup, TModalResult result) override;

 private:
  void CreateControls();
  // The captions and labels.
  void SetTexts();
  // Selects the language in the language manager and relabels the whole window at once: every
  // screen of the main screen, hidden ones included, and every dialog open over any of them. The
  // one way a language is shown, whether the user chose it or an undo or a redo put it back.
  void ShowLanguage(const std::string& label);
  void UpdateObserverOptions(unsigned int code);
  void OnChange(CArea2* area);
  void OnGetCaption(CArea2* grid, unsigned int column, std::string& caption);
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& icons);
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row);

  CAreaCaptionBar* m_caption = nullptr;
  // Never added, so neither drawn nor reachable; it still bounds the layout. Not a child: owned here.
  std::unique_ptr<CAreaButtonSoft> m_close;
  CAreaGrid* m_grid_language = nullptr;
  CAreaGrid* m_grid_screen_size = nullptr;
  CAreaLabel* m_about = nullptr;
  CAreaLabel* m_spare = nullptr;
  CAreaCheckbox* m_check_updates = nullptr;
  CAreaCheckbox* m_enable_sounds = nullptr;
  CAreaEditField* m_user_name = nullptr;
  CAreaButtonSoft* m_change = nullptr;
  CDialogString* m_dialog_user_name = nullptr;
  CPrxOptions* m_options = nullptr;
  CProxyBuilder* m_proxy;
  std::vector<TScreenSize> m_screen_sizes;
  // The last key pressed was L: a digit after it plays the success sound.
  bool m_pending_l = false;
};
