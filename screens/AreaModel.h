#pragma once
// CAreaModel: the model editor. Three grids side by side (the modes of the first selected user
// model, the subs of the first selected mode or of the model, the parts of the first selected sub,
// else mode, else model), each with a column of command buttons, and the model's channel diagram
// across the lower half. It edits only through the mirrors' undoable setters and the clipboard and
// shows the result when the mirrors notify.
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "core/Attribute.h"
#include "proxy/SubjectList.h"
#include "screens/AreaGridSmart.h"
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaDiagram;
class CAreaGrid;
class CDialogRename;
class CDialogSelectPart;
class CDialogUnsigned;
class CProxyBuilder;
class CPrxOptions;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersSub;
class CPrxPersWheel;
class CPrxSelectionPersMode;
class CPrxSelectionPersModel;
class CPrxSelectionPersSub;
class CPrxSelectionPersWheel;

class CAreaModel : public CArea2, public CScreenFace {
 public:
  enum TButton : unsigned int {
    BUTTON_MODE_ADD,
    BUTTON_MODE_REMOVE,
    BUTTON_RENAME,
    BUTTON_PROPERTIES,
    BUTTON_MODE_UP,
    BUTTON_MODE_DOWN,
    BUTTON_CLOSE,
    BUTTON_SUB_ADD,
    BUTTON_SUB_REMOVE,
    BUTTON_PART_ADD,
    BUTTON_PART_REMOVE,
    BUTTON_EDIT,
    BUTTON_PART_UP,
    BUTTON_PART_DOWN,
    BUTTON_COUNT
  };

  static constexpr unsigned int c_max_modes = 16;
  static constexpr unsigned int c_button_width = 100;
  static constexpr unsigned int c_button_height = 40;
  static constexpr unsigned int c_icon_size = 32;
  // The most subs one long press of sub Add offers to add at once.
  static constexpr unsigned int c_max_subs_at_once = 32;
  // The most ticks the editor waits for its diagram before it observes every sub and part.
  static constexpr unsigned int c_lists_wait_most = 25;

  CAreaModel(CArea2* parent, CProxyBuilder* builder);
  ~CAreaModel() override;

  CProxyBuilder* GetProxy() const { return m_proxy; }
  CPrxPersModel* GetModel() const { return m_model; }
  CAreaButtonSoft* GetButton(TButton button) const { return m_buttons[button]; }
  CAreaGrid* GetGridMode() const { return m_grid_mode; }
  CAreaGrid* GetGridSub() const { return m_grid_sub; }
  CAreaGridSmart<CPrxPersWheel>* GetGridParts() const { return m_grid_parts; }
  CAreaDiagram* GetDiagram() const { return m_diagram; }
  CDialogRename* GetDialogRename() const { return m_dialog_rename; }
  CDialogSelectPart* GetDialogSelectPart() const { return m_dialog_select_part; }
  CDialogUnsigned* GetDialogUnsigned() const { return m_dialog_unsigned; }
  TPart GetLastPick() const { return m_last_pick; }

  // Makes the model the one shown; nothing without the mode, sub and wheel selections.
  void Set(CPrxPersModel* model);
  // The view of the part editor for a kind of part.
  static TView PartToView(TPart part);

  // The first selected mode, sub and part (null when none), and the part container: the first
  // selected sub, else the first selected mode, else the current model.
  CPrxPersMode* GetFirstMode() const;
  CPrxPersSub* GetFirstSub() const;
  CPrxPersWheel* GetFirstWheel() const;
  CPrxPersSub* GetContainer() const;
  // Whose subs the sub grid lists: the first selected mode, else the current model.
  CPrxPersMode* GetSubOwner() const;

  void UpdateControls();
  void UpdateObserver(CSubject* subject, unsigned int code) override;

  // Grid and button callbacks.
  void OnGetCaption(CArea2* grid, unsigned int column, std::string& text);
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& icons);
  unsigned int OnGetCount(CArea2* grid);
  CPrxPersWheel* OnGetItem(CArea2* grid, unsigned int row);
  void OnDoSelection(CArea2* grid, TSelectionAction action);
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row);
  void OnDblClick(CArea2* grid, unsigned int column, unsigned int row);
  void OnChange(CArea2* source);
  void OnLongClick(CArea2* source);

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;
  void OnVisible() override;
  void OnTimer(float period) override;
  void OnClose(CArea2* popup, TModalResult result) override;
  void OnUserEvent(int type, bool& handled) override;

 private:
  // A position in a list as a row or width: 0 for a negative one (not in the list).
  static unsigned int RowOf(int index) { return index < 0 ? 0u : static_cast<unsigned int>(index); }
  void InitializeManagers();
  void CreateControls();
  void UpdateObserverOptions();
  void UpdateObserverModel(unsigned int code);
  void UpdateObserverMode(CPrxPersMode* mode, unsigned int code);
  void UpdateObserverSub(CPrxPersSub* sub, unsigned int code);
  void UpdateObserverWheel(CPrxPersWheel* wheel, unsigned int code);
  void RebuildModes();
  void RebuildSubs();
  void RebuildWheels();
  // Observes every sub and part of the model once the editor is shown and its diagram built, and
  // shows what changed in them meanwhile.
  void CatchUpLists();
  // Observes or forgets the options mirror and the four selections.
  void Watch(bool watch);

  // Commands.
  void MoveMode(int distance);
  void MovePart(int distance);
  void AddSubs(unsigned int count);
  // How many subs still fit beside the model-level subs and those of the first selected mode.
  unsigned int GetRoomForSubs() const;
  void OpenSelectPart();
  void OpenAddSubs();
  void OpenRename();
  void AddPart(TPart part);
  // The button a key stands for with the current focus; null when none.
  CAreaButtonSoft* KeyButton(int key) const;
  void StepSelection(bool forward);
  void CycleFocus();
  // Copies the selected parts, else subs, else modes; true when something was copied.
  void Copy(bool remove);
  void Paste();

  CProxyBuilder* m_proxy;
  CPrxOptions* m_options = nullptr;
  CPrxPersModel* m_model = nullptr;
  CPrxSelectionPersModel* m_selection_model = nullptr;
  CPrxSelectionPersMode* m_selection_mode = nullptr;
  CPrxSelectionPersSub* m_selection_sub = nullptr;
  CPrxSelectionPersWheel* m_selection_wheel = nullptr;
  CSubjectList<CPrxPersMode> m_list_modes;
  CSubjectList<CPrxPersSub> m_list_subs;
  CSubjectList<CPrxPersWheel> m_list_wheels;
  std::array<CAreaButtonSoft*, BUTTON_COUNT> m_buttons{};
  CAreaGrid* m_grid_mode = nullptr;
  CAreaGrid* m_grid_sub = nullptr;
  CDialogRename* m_dialog_rename = nullptr;
  CDialogSelectPart* m_dialog_select_part = nullptr;
  CDialogUnsigned* m_dialog_unsigned = nullptr;
  CAreaDiagram* m_diagram = nullptr;
  CAreaGridSmart<CPrxPersWheel>* m_grid_parts = nullptr;
  TPart m_last_pick = part::Parked;
  // The sub and part lists wait for the frame that first shows the model, then for the diagram.
  bool m_lists_pending = false;
  bool m_lists_shown = false;
  unsigned int m_lists_waited = 0;
  // The fonts opened before the screen last showed: those it opened since may close when it hides.
  // Likewise the texts kept drawn. The largest mark (never shown, or hidden since) closes nothing.
  unsigned long m_fonts_since = std::numeric_limits<unsigned long>::max();
  unsigned long m_texts_since = std::numeric_limits<unsigned long>::max();
};
