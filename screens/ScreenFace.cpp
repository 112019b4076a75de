#include "screens/ScreenFace.h"

#include "dialogs/DialogPower.h"
#include "ui/Area.h"

void CScreenFace::ChangeView(TView view) {
  m_next_view = view;
  m_on_change.Call(m_screen);
}

void CScreenFace::ShowPowerDialog(bool show) {
  if (show) {
    // A second press while the first dialog is open replaces it, as any AddPopup does.
    m_power = new CDialogPower(m_screen);
    m_screen->AddPopup(m_power, false);
    return;
  }
  // Compared, never dereferenced: a later popup may have closed and deleted the dialog.
  if (m_power && m_screen->GetPopup() == m_power) m_screen->RemoveArea(m_power);
  m_power = nullptr;
}
