#pragma once
// What the number dialogs (range, multiple slots) are: a caption bar, a row of up/down controls
// each under a white title, OK and Cancel. The focused control (white; the others grey) takes Up,
// Down and typed digits (CTypedDigits; the last control is the maximum); Tab goes round the row,
// Right goes on (round to the first only where the dialog's style says so), Left goes back as far
// as the first. Enter on the last control confirms, elsewhere it moves on; Escape cancels. OK
// closes with 1, Cancel with 2.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "dialogs/DialogBase.h"
#include "dialogs/TypedDigits.h"

class CAreaLabel;
class CAreaUpDownTriple;

class CDialogUpDowns : public CDialogBase {
 public:
  struct TStyle {
    const char* class_name;
    // 300 high.
    unsigned int width;
    const char* caption;
    // Right on the last control goes round to the first.
    bool right_goes_round;
  };
  struct TUpDown {
    unsigned int minimum;
    unsigned int maximum;
    unsigned int value;
    const char* title;
  };

  // The focused up/down white, the others grey.
  void UpdateControls();

 protected:
  // Builds the widgets (at least two up/downs); the dialog adds them with AddInDrawingOrder.
  CDialogUpDowns(CArea2* parent, const TStyle& style, std::initializer_list<TUpDown> up_downs);
  // Adds the caption bar, the up/downs and titles in the order given, OK and Cancel; then the
  // first up/down takes the focus.
  void AddInDrawingOrder(std::initializer_list<CArea2*> up_downs_and_titles);

  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnTimer(float period) override;

  // Puts the caption bar along the left edge, and Cancel and OK side by side in the bottom-right
  // corner.
  void PlaceCaptionAndButtons();

  CAreaUpDownTriple* UpDown(size_t index) const { return m_up_downs[index]; }
  CAreaLabel* Title(size_t index) const { return m_titles[index]; }

 private:
  // The focused up/down's index; -1 when none has the focus.
  int Focused() const;
  void Focus(CArea2* up_down);

  std::vector<CAreaUpDownTriple*> m_up_downs;
  std::vector<CAreaLabel*> m_titles;
  CTypedDigits m_typed;
  bool m_right_goes_round;
};
