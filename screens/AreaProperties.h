#pragma once
// The model-wide properties of the first selected user model: its fixture class, chosen in a grid
// (forced, or left to the automatic choice), and its alias, pan and tilt angles, matrix width and
// matrix mapping, each shown in a field and changed through a dialog opened by the Change button
// beside it. Values go to the model mirror's undoable setters; the fields follow the mirror's
// notifications. While hidden the screen has no model and observes nothing.
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/FixtureClass.h"
#include "core/OrlamoImage.h"
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaCaptionBar;
class CAreaEditField;
class CAreaGrid;
class CDialogMatrixMapping;
class CDialogString;
class CDialogUnsigned;
class CPrxOptions;
class CPrxPersModel;
class CPrxSelectionPersModel;
class CProxyBuilder;

class CAreaProperties : public CArea2, public CScreenFace {
 public:
  // The rows of the class grid while it lists every class: classes 0 to 17 and "Automatic".
  static constexpr unsigned int c_rows_all_classes = 19;

  CAreaProperties(CArea2* parent, CProxyBuilder* builder);
  ~CAreaProperties() override;

  CProxyBuilder* GetProxy() const { return m_proxy; }
  // Makes the model current and shows its values; nothing when it already is.
  void Set(CPrxPersModel* model);
  CPrxPersModel* GetModel() const { return m_model; }
  // True while the class grid lists every class rather than only the selectable ones.
  bool GetAllClasses() const { return m_all_classes; }
  // The class a row of the class grid stands for; the automatic choice (Unknown) past the classes.
  TFixtureClass RowToClass(unsigned int row) const;
  // The row that shows a class: the "Automatic" row for Unknown.
  unsigned int ClassToRow(TFixtureClass fixture_class) const;

  // Widgets, for the tests.
  CAreaCaptionBar* GetCaption() const { return m_caption; }
  CAreaGrid* GetGridClass() const { return m_grid; }
  CAreaEditField* GetAlias() const { return m_alias; }
  CAreaEditField* GetPan() const { return m_pan; }
  CAreaEditField* GetTilt() const { return m_tilt; }
  CAreaEditField* GetWidthField() const { return m_width; }
  CAreaEditField* GetMapping() const { return m_mapping; }
  CAreaButtonSoft* GetCloseButton() const { return m_close; }
  CAreaButtonSoft* GetChangeAlias() const { return m_change_alias; }
  CAreaButtonSoft* GetChangePan() const { return m_change_pan; }
  CAreaButtonSoft* GetChangeTilt() const { return m_change_tilt; }
  CAreaButtonSoft* GetChangeWidth() const { return m_change_width; }
  CAreaButtonSoft* GetChangeMapping() const { return m_change_mapping; }

  void UpdateControls();
  void UpdateObserver(CSubject* subject, unsigned int code) override;
  // While the alias field has the focus the screen takes the keys before it, so that the field
  // always shows the model's alias.
  void KeyDown(int key, bool& handled) override;
  // The class grid's click: chooses the class of the row.
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row);

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;
  void OnVisible() override;
  // The width's "Automatic" in the selected language.
  void OnRelabel() override;
  void OnClose(CArea2* popup, TModalResult result) override;

 private:
  void CreateControls();
  // Makes the model current (observed, the class grid scrolled to its forced class); true when it
  // was not already.
  bool MakeCurrent(CPrxPersModel* model);
  unsigned int CountRows() const;
  // The captions and labels, translated anew (a change of language relabels the screen).
  void UpdateObserverOptions();
  void UpdateObserverModel(unsigned int code);
  void UpdateObserverSelectionModel();
  void Watch(CSubject* subject);
  void OnChange(CArea2* area);
  void OnGetCaption(CArea2* grid, unsigned int column, std::string& caption);
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& icons);
  // A number dialog within the limits at the value, opened as the screen's popup.
  CDialogUnsigned* OpenUnsigned(const char* label, unsigned int minimum, unsigned int maximum, unsigned int value);

  CAreaCaptionBar* m_caption = nullptr;
  CAreaGrid* m_grid = nullptr;
  CAreaEditField* m_alias = nullptr;
  CAreaEditField* m_pan = nullptr;
  CAreaEditField* m_tilt = nullptr;
  CAreaEditField* m_width = nullptr;
  CAreaEditField* m_mapping = nullptr;
  CAreaButtonSoft* m_close = nullptr;
  CAreaButtonSoft* m_change_alias = nullptr;
  CAreaButtonSoft* m_change_pan = nullptr;
  CAreaButtonSoft* m_change_tilt = nullptr;
  CAreaButtonSoft* m_change_width = nullptr;
  CAreaButtonSoft* m_change_mapping = nullptr;
  CDialogUnsigned* m_dialog_pan = nullptr;
  CDialogUnsigned* m_dialog_tilt = nullptr;
  CDialogUnsigned* m_dialog_width = nullptr;
  CDialogMatrixMapping* m_dialog_mapping = nullptr;
  CDialogString* m_dialog_alias = nullptr;
  CProxyBuilder* m_proxy;
  CPrxOptions* m_options = nullptr;
  CPrxPersModel* m_model = nullptr;
  CPrxSelectionPersModel* m_selection_model = nullptr;
  bool m_all_classes = false;
};
