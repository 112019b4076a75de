/*
 * Lays out consecutive ranges up to 255 and tells the user when fewer fit than were asked for;
 * both functions read a count of 0 as 1, so their totals agree.
 */
#include "screens/SlotSeries.h"

#include <algorithm>
#include <string>

#include "app/App.h"
#include "core/Printf.h"
#include "dialogs/DialogMessage.h"

std::vector<TSeriesLimits> SeriesLimits(unsigned int count, unsigned int minimum, unsigned int maximum) {
  const int first = static_cast<int>(std::min(minimum, 255u));
  const int last = static_cast<int>(std::min(maximum, 255u));
  const bool downwards = last < first;
  const int low = std::min(first, last);
  const int width = std::max(first, last) - low;
  std::vector<TSeriesLimits> series;
  const unsigned int wanted = std::max(count, 1u);
  // From 19 to 10 the low end is 10 and the width 9, so bottoms step by 10 and give 19-10, then
  // 29-20. From 250 to 255 only one range fits, as 256 ends the loop.
  for (int bottom = low; series.size() < wanted && bottom <= 255; bottom += width + 1) {
    const int top = std::min(bottom + width, 255);
    series.push_back(downwards ? TSeriesLimits{top, bottom} : TSeriesLimits{bottom, top});
  }
  return series;
}

void ReportSeries(CArea2& screen, const char* source, std::size_t added, unsigned int count, const char* what) {
  const unsigned int wanted = std::max(count, 1u);
  CApp::Log(source, strfmt::Printf("Added %zu of %u %s", added, wanted, what));
  if (added >= wanted) return;
  auto* dialog = new CDialogMessage(&screen);
  dialog->SetLabel("Series", true);
  const char* added_what = std::string(what) == "ranges" ? "ranges added" : "slots added";
  // Captures by value, so the text can be composed again after this function has returned.
  dialog->ComposeMessage1(
      [added, wanted, added_what] { return strfmt::Printf("%zu / %u ", added, wanted) + CApp::Translate(added_what); });
  dialog->SetMessage2("The series stops at 255.", true);
  screen.AddPopup(dialog, false);
}
