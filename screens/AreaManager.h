#pragma once
// The library browser: the factory manufacturers and their models on the left, the user
// manufacturers and their models on the right, two ">>" buttons that copy from left to right and a
// column of command buttons at the right edge. It shows the mirrors of the personality library and
// the four selections of the proxy root, searches the focused grid as the user types, and changes
// the library only through the mirrors' undoable operations, the clipboard and its dialogs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/OrlamoImage.h"
#include "dialogs/Phrases.h"
#include "proxy/Proxy.h"
#include "proxy/SubjectList.h"
#include "screens/AreaGridSmart.h"
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaGrid;
class CDialogMessage;
class CDialogNotification;
class CDialogProgress;
class CDialogUpload;
class CProxyBuilder;
class CPrxOptions;
class CPrxPersManager;
class CPrxPersManufacturer;
class CPrxPersModel;
class CPrxSelectionPersManufacturer;
class CPrxSelectionPersModel;
class CPrxUploadManager;

class CAreaManager : public CArea2, public CScreenFace {
 public:
  enum TButton : unsigned int {
    BUTTON_ADD_MANUFACTURER,
    BUTTON_REMOVE_MANUFACTURER,
    BUTTON_RENAME_MANUFACTURER,
    BUTTON_SAVE,
    BUTTON_EXPORT,
    BUTTON_COPY_MANUFACTURER,
    BUTTON_ADD_MODEL,
    BUTTON_REMOVE_MODEL,
    BUTTON_RENAME_MODEL,
    BUTTON_EDIT,
    BUTTON_PROPERTIES,
    BUTTON_SEND,
    BUTTON_CHANGE_LOG,
    BUTTON_COPY_MODEL,
    BUTTON_COUNT,
  };
  enum TGrid : unsigned int {
    GRID_FACTORY_MANUFACTURERS,
    GRID_FACTORY_MODELS,
    GRID_USER_MANUFACTURERS,
    GRID_USER_MODELS,
    GRID_COUNT,
  };

  static constexpr float c_search_period = 5.0f;

  // Without a proxy root it observes nothing and shows nothing.
  CAreaManager(CArea2* parent, CProxyBuilder* builder);
  ~CAreaManager() override;

  CProxyBuilder* GetProxy() const { return m_proxy; }
  CAreaButtonSoft* GetButton(TButton button) const { return m_buttons[button]; }
  CAreaGrid* GetGrid(TGrid grid) const { return m_grids[grid]; }
  const std::string& GetSearch() const { return m_search; }
  // The caption hint of the focused grid: " [search]" or " [typed...]".
  std::string GetSearchString() const;
  // Copies or cuts that wait for their mirrors to hold everything before they are taken.
  bool IsCopyWaiting() const { return !m_pending.manufacturers.empty() || !m_pending.models.empty(); }

  // Rows, grid pens and button states.
  void UpdateControls();
  void UpdateObserver(CSubject* subject, unsigned int code) override;

  // Grid callbacks.
  void OnGetCaption(CArea2* grid, unsigned int column, std::string& text);
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& images);
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row);
  void OnDblClick(CArea2* grid, unsigned int column, unsigned int row);
  unsigned int OnGetCount(CArea2* grid);
  CPrxPersManufacturer* OnGetItem(CArea2* grid, unsigned int index);
  void OnDoSelection(CArea2* grid, TSelectionAction action);
  // Buttons.
  void OnChange(CArea2* button);
  void OnLongClick(CArea2* button);

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnTimer(float period) override;
  void OnResize() override;
  void OnClose(CArea2* dialog, TModalResult result) override;
  void OnUserEvent(int code, bool& handled) override;

 private:
  // Copied mirrors that are not yet complete; each list is kept in selection order and loses a
  // mirror that goes away.
  struct CPendingCopy : public CObserver {
    std::vector<CPrxPersManufacturer*> manufacturers;
    std::vector<CPrxPersModel*> models;
    // The manufacturer a cut removes the models from; null for a copy.
    CPrxPersManufacturer* cut_from = nullptr;
    bool cut = false;
    // While the copy waits, the user's next input waits for it: a paste right after the copy
    // pastes what was copied.
    CProxy::CInputHold hold;
    void UpdateObserver(CSubject* subject, unsigned int code) override;
    void Clear();
  };

  void InitializeManagers();
  void CreateButtons();
  void CreateGrids();
  void SetLabels();
  void OnResizeButtons();
  void OnResizeGrids();
  void UpdateButtons();

  // Observers.
  void UpdateObserverOptions(unsigned int code);
  void UpdateObserverPersonalityManager(unsigned int code);
  void UpdateObserverUserManufacturer(CPrxPersManufacturer* manufacturer, unsigned int code);
  void UpdateObserverFactoryManufacturer(CPrxPersManufacturer* manufacturer, unsigned int code);
  void UpdateObserverUserModel(CPrxPersModel* model, unsigned int code);
  void UpdateObserverFactoryModel(CPrxPersModel* model, unsigned int code);
  void UpdateObserverSelectionFactoryManuf();
  void UpdateObserverSelectionUserManuf();
  void UpdateObserverSelectionFactoryModel();
  void UpdateObserverSelectionUserModel();
  void UpdateObserverUploadManager(unsigned int code);
  void BuildLists();
  void BuildModelList(CSubjectList<CPrxPersModel>* list, CPrxPersManufacturer* manufacturer);

  // What the grids show.
  CPrxPersManufacturer* FactoryManufacturer() const;
  CPrxPersManufacturer* UserManufacturer() const;
  CPrxPersModel* UserModel() const;
  CPrxSelectionPersModel* ModelSelectionOf(const CAreaGrid* grid) const;
  unsigned int ModelRows(const CPrxPersManufacturer* manufacturer) const;
  // The focused grid among the four; GRID_COUNT when none has the focus.
  TGrid FocusedGrid() const;
  // The row of the focused grid's first selected item; -1 when none.
  int SelectedRow(TGrid grid) const;
  unsigned int RowCount(TGrid grid) const;
  void SelectRow(TGrid grid, unsigned int row);
  void ScrollToSelection(TGrid grid);
  void Search();

  // Commands.
  void OpenRename(CPrxPersManufacturer* manufacturer, CPrxPersModel* model);
  // Lines given as shown (translate_lines false) hold names or reasons that no language translates.
  CDialogMessage* OpenMessage(const std::string& caption, bool translate_caption, const std::string& line1,
                              const std::string& line2, bool cancel, bool translate_lines = true);
  CDialogNotification* OpenConfirmation(const std::string& message);
  // A message of what was not done, with the reason in the second line.
  void ShowRefusal(TPhrase caption, TPhrase line1, const std::string& why);
  // The engine kept a manufacturer it was asked to remove, or a removal ended unsent: says so, with
  // the reason.
  void ShowRemoveRefusal();
  // The engine could not read the manufacturer's file: names the file and the reason, and what
  // follows.
  void ShowUnread(const CPrxPersManufacturer& manufacturer, TPhrase consequence);
  // Says so once each time it is chosen (in the grid of its kind), as the engine's answer comes.
  void TellUnreadIfChosen(CPrxPersManufacturer* manufacturer, bool user);
  void RemoveSelectedModels();
  // Once the upload is idle again: names its failure, if any.
  void ShowUploadEnd();
  CAreaButtonSoft* CommandButton(int key) const;
  // Opens the model editor on the chosen user model; one whose content is still to come opens it
  // once it has come (shown while it fills, the editor would redraw its rows at every answer).
  void OpenEditor();
  // On the timer tick of the frame after the one whose drain brought the waiting model's last
  // answers and after those that computed its digests ahead, so that no frame both does either and
  // builds the editor.
  void OpenEditorOnceCome();
  void StopWaitingForEditor();
  void Copy(bool cut);
  // Takes a waiting copy once every mirror in it is complete.
  void TakeCopy();
  // For the waiting copy's hold: the labels of its mirrors not complete yet, how many are, and its
  // end without a copy when they never become so.
  std::string CopyWaitsFor() const;
  uint64_t CopyProgress() const;
  void RefuseCopy(const std::string& why);
  void Paste();

  std::array<CAreaButtonSoft*, BUTTON_COUNT> m_buttons{};
  std::array<CAreaGrid*, GRID_COUNT> m_grids{};
  CAreaGridSmart<CPrxPersManufacturer>* m_grid_user_manufacturers = nullptr;
  CDialogMessage* m_dialog_save = nullptr;
  CDialogUpload* m_dialog_upload = nullptr;
  CDialogProgress* m_dialog_progress = nullptr;
  CDialogNotification* m_dialog_remove_manufacturer = nullptr;
  CDialogNotification* m_dialog_remove_model = nullptr;
  CProxyBuilder* m_proxy;
  CPrxOptions* m_options = nullptr;
  CPrxUploadManager* m_upload = nullptr;
  CPrxPersManager* m_manager = nullptr;
  CPrxSelectionPersManufacturer* m_selection_user_manufacturer = nullptr;
  CPrxSelectionPersManufacturer* m_selection_factory_manufacturer = nullptr;
  CPrxSelectionPersModel* m_selection_factory_model = nullptr;
  CPrxSelectionPersModel* m_selection_user_model = nullptr;
  CSubjectList<CPrxPersManufacturer>* m_list_manufacturers = nullptr;
  CSubjectList<CPrxPersModel>* m_list_factory_models = nullptr;
  CSubjectList<CPrxPersModel>* m_list_user_models = nullptr;
  std::string m_search;
  float m_search_clock = 0.0f;
  bool m_rename_after_add = false;
  // The model the editor opens on once its content has come; null when none waits. Whether it has
  // come, and whether the tick of that frame has passed.
  CPrxPersModel* m_editor_waiting = nullptr;
  // The editor opens in answer to the input that asked for it: what is typed after it reaches it.
  CProxy::CInputHold m_editor_hold;
  bool m_editor_came = false;
  bool m_editor_tick_passed = false;
  // Ticks since the content came, while the editor waits for its digests: the wait goes on.
  uint64_t m_editor_ticks = 0;
  // An export was asked for and its answer has not arrived.
  bool m_export_waiting = false;
  // An upload was started here and its end has not been shown.
  bool m_upload_waiting = false;
  // What the change log of the model sent gains once its upload succeeded.
  struct TUploadNotes {
    std::string manufacturer;
    std::string model;
    std::string user_name;
    std::string notes;
  } m_upload_notes;
  CPendingCopy m_pending;
  // The chosen user and factory manufacturers already told as unread since they were chosen.
  const CPrxPersManufacturer* m_unread_told_user = nullptr;
  const CPrxPersManufacturer* m_unread_told_factory = nullptr;
  // The factory manufacturer whose copy was asked last: the engine's refusal of it tells why it is
  // not read, which is then not told again.
  const CPrxPersManufacturer* m_copy_asked = nullptr;
};
