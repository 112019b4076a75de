#pragma once
// CDialogRename: the modal popup that gives a manufacturer, a model, a mode, a colour library or a
// colour a new label. It checks the text on every change (a character a label cannot hold, named;
// more than 64 bytes; a label another object of the same container bears, ignoring case), names
// the fault in red and keeps OK disabled while there is one; what was typed stays in the field. OK sends the new label through
// the edited mirror's undoable setter; the owner reads nothing back. A manufacturer's new label
// moves its file, which the engine may refuse: the dialog stays open until the mirror shows the
// new label, and a refusal is named like a fault of the text, until the text changes.
//
// The owner constructs it with the container whose members the label must not repeat, calls one
// setter and opens it as a popup. A watched mirror that goes away while the dialog is open is
// forgotten: its check is dropped, and OK then closes without an edit.
#include <string>

#include "dialogs/TextDialog.h"

class CAreaLabel;
class CPrxColourItem;
class CPrxColourLibrary;
class CPrxColourManager;
class CPrxPersManager;
class CPrxPersManufacturer;
class CPrxPersMode;
class CPrxPersModel;

// What the dialog edits.
enum TRenameKind : unsigned int {
  RENAME_COLOUR_LIBRARY = 0,
  RENAME_COLOUR = 1,
  RENAME_MANUFACTURER = 2,
  RENAME_MODEL = 3,
  RENAME_MODE = 4,
};

class CDialogRename : public CDialogText {
 public:
  // 600 x 250. Manufacturers are compared with the user manufacturers of the library; models with
  // the other models of their own manufacturer, whichever container was given; modes with the
  // other modes of the model; colour libraries with the others, colours with their library's.
  CDialogRename(CArea2* parent, CPrxPersManager* manager);
  CDialogRename(CArea2* parent, CPrxPersManufacturer* manufacturer);
  CDialogRename(CArea2* parent, CPrxPersModel* model);
  CDialogRename(CArea2* parent, CPrxColourManager* colours);
  // Ends the text entry (user event 3).
  ~CDialogRename() override;

  // The state of a new dialog: 600 x 250, its brush, no container, no object, kind 0, nothing
  // watched; the controls, once made, stay and are checked again.
  void Initialise();

  // Each takes the object, shows its label and the caption of its kind.
  void SetManufacturer(CPrxPersManufacturer* manufacturer);
  void SetModel(CPrxPersModel* model);
  void SetMode(CPrxPersMode* mode);
  void SetColourLibrary(CPrxColourLibrary* library);
  void SetColourItem(CPrxColourItem* colour);

  // Whether another object than the edited one bears the label, ignoring ASCII case; false
  // without the container to look in.
  bool LabelInUseByManufacturers(const std::string& label) const { return ManufacturerWithLabel(label) != nullptr; }
  bool LabelInUseByModels(const std::string& label) const;
  bool LabelInUseByModes(const std::string& label) const;
  bool LabelInUseByColourLibraries(const std::string& label) const;
  bool LabelInUseByColourItems(const std::string& label) const;

  // Shows the first fault of the text, or none, and enables OK to match.
  void UpdateControls() override;
  // OK sends the new label, then closes (a manufacturer's once the engine has taken it).
  void OnChange(CArea2* sender) override;

  // A watched mirror changed; one that goes away is forgotten. The edited manufacturer's answer to
  // OK closes the dialog, or names the refusal.
  void UpdateObserver(CSubject* subject, unsigned int code) override;

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnTimer(float period) override;
  void OnResize() override;
  void OnVisible() override;

 private:
  // The base, the colours and the children; the container is stored after.
  CDialogRename(CArea2* parent);
  void CreateControls();
  void Watch(CSubject* subject);
  // The label into the field, validation, then the caption.
  void Show(TRenameKind kind, const std::string& label, const char* caption);
  // The message of the text's first fault, translated; empty when it has none.
  std::string Fault(const std::string& text) const;
  // The message of a label another object bears; null when none does.
  const char* InUseFault(const std::string& text) const;
  // The user manufacturer other than the edited one that bears the label; null when none does.
  const CPrxPersManufacturer* ManufacturerWithLabel(const std::string& label) const;

  CAreaLabel* m_error = nullptr;
  bool m_error_shown = false;
  // The manufacturer's label sent and not yet answered; the last one refused, and why.
  std::string m_sent;
  std::string m_refused;
  std::string m_refusal;

  CPrxPersManager* m_manager = nullptr;
  // The container of a model's siblings (built with a manufacturer), or the edited manufacturer.
  CPrxPersManufacturer* m_manufacturer = nullptr;
  // The container of a mode's siblings (built with a model), or the edited model.
  CPrxPersModel* m_model = nullptr;
  CPrxPersMode* m_mode = nullptr;
  CPrxColourManager* m_colours = nullptr;
  CPrxColourLibrary* m_library = nullptr;
  CPrxColourItem* m_colour = nullptr;
  TRenameKind m_kind = RENAME_COLOUR_LIBRARY;

  // How long Backspace has been held while it reached the dialog.
  float m_hold_time = 0.0f;
  bool m_hold = false;
};
