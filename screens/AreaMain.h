#pragma once
// The window's root screen: the skin background, a toolbar of seven buttons (cut, copy, paste,
// undo, redo, options, exit) and, below it, one of the eight editor screens, chosen by a stack of
// views (the library browser when the stack is empty). It turns the undo, redo and save user
// events into calls of the proxy root and a held exit button into the visible screen's
// hold-to-close dialog.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/OrlamoImage.h"
#include "screens/View.h"
#include "ui/Area.h"

class CAreaButton;
class CAreaManager;
class CAreaModel;
class CAreaOptions;
class CAreaPart;
class CAreaPartColour;
class CAreaPartMacro;
class CAreaPartSlotted;
class CAreaProperties;
class CDialogMessage;
class CPrxOptions;
class CPrxPersManager;
class CPrxSelectionPersModel;
class CPrxSelectionPersWheel;
class CProxyBuilder;
class CScreenFace;

class CAreaMain : public CArea2 {
 public:
  enum TButton : unsigned int { BUTTON_CUT, BUTTON_COPY, BUTTON_PASTE, BUTTON_UNDO, BUTTON_REDO, BUTTON_OPTIONS, BUTTON_EXIT, BUTTON_COUNT };

  static constexpr int c_toolbar_top = 4;
  static constexpr int c_toolbar_height = 48;
  static constexpr unsigned int c_toolbar_spacing = 4;
  static constexpr int c_screen_left = 9;
  static constexpr int c_screen_top = 59;

  // Without a proxy root the main screen observes nothing and undo, redo and save do nothing.
  CAreaMain(CArea2* parent, unsigned int width, unsigned int height, CProxyBuilder* builder);
  ~CAreaMain() override;

  CProxyBuilder* GetProxy() const { return m_proxy; }
  CAreaButton* GetButton(TButton button) const { return m_buttons[button]; }
  // The screen of a view, null for a value that names none.
  CArea2* GetScreen(TView view) const;

  // The top of the stack, the library browser when it is empty.
  TView GetView() const;
  const std::vector<TView>& GetViews() const { return m_views; }
  // Pushes the view unless it is already shown.
  void AddView(TView view);
  // Removes the top entry; nothing on an empty stack.
  void PopView();
  // Empties the stack, then adds the view.
  void SetView(TView view);
  // VIEW_BACK pops; any other view is added.
  void OnChangeView(TView view);
  // Shows the screen of the current view and lights the toolbar's buttons.
  void UpdateControls();
  // Opens or removes the hold-to-close dialog of the visible screen.
  void ShowPowerDialog(bool show);

  // Showing an area shows all its children: the screens of other views are hidden again.
  void SetVisible(bool visible) override;
  void UpdateObserver(CSubject* subject, unsigned int code) override;
  // The part of the window that holds the screen design, centred in it.
  CRect GetClientRect() const override;

 protected:
  void OnResize() override;
  void OnPaint(CTexture& view) override;
  void OnUserEvent(int code, bool& handled) override;
  void CopyBackground(CArea2* child) const override;
  void OnClose(CArea2* popup, TModalResult result) override;

 private:
  void InitializeManagers();
  void CreateButtons();
  void CreateAreas();
  void OnResizeButtons();
  void OnResizeAreas();
  void OnChange(CArea2* area);
  void OnDown(CArea2* area);
  void OnUp(CArea2* area);
  // The face of the screen of a view; null for a value that names none.
  CScreenFace* GetFace(TView view) const;
  void Undo();
  void Redo();
  // A save the engine could not write: a message naming the manufacturer and the reason, and every
  // other one told while it is open (a save fails once for each manufacturer it could not write).
  void ShowSaveFailure();
  // The factory export the start wrote ("-export") wrote nothing: says so, and why.
  void ShowFactoryExportFailure();

  CPrxOptions* m_options = nullptr;
  CPrxPersManager* m_manager = nullptr;
  CPrxSelectionPersModel* m_selection_model = nullptr;
  CPrxSelectionPersWheel* m_selection_wheel = nullptr;
  CProxyBuilder* m_proxy;
  std::array<CAreaButton*, BUTTON_COUNT> m_buttons{};
  CAreaManager* m_area_manager = nullptr;
  CAreaOptions* m_area_options = nullptr;
  CAreaProperties* m_area_properties = nullptr;
  CAreaModel* m_area_model = nullptr;
  CAreaPartSlotted* m_area_part_slotted = nullptr;
  CAreaPartMacro* m_area_part_macro = nullptr;
  CAreaPartColour* m_area_part_colour = nullptr;
  CAreaPart* m_area_part = nullptr;
  COrlamoImage m_background;
  std::vector<TView> m_views;
  // The failed save's message while it is open, and the manufacturers and reasons it names.
  CDialogMessage* m_save_failure = nullptr;
  std::vector<std::pair<std::string, std::string>> m_save_failures;
};
