// The random sequence of the mirrors (tests/clipboard/RandomSequencePumpTest.cpp) carried into the
// screens: seeded storms of the user's input inside the model editor and the part editors over the
// real engine. Rows are chosen in each grid (alone, or added with Ctrl), cut, copy, paste, undo and
// redo come by their shortcuts and the toolbar, part editors are opened and left, a few inputs at a
// time while the engine is held and frames are painted, so that modes, subs, parts, slots and
// ranges go all the time under screens that show them. No screen may read one once its release has
// begun: the sanitizer builds report any such read. After each batch, once answered, every
// selection holds only mirrors of the model, the mirrors equal the engine and the editor's grids
// list what the mirrors hold; an undo back to a number of steps gives the model it held then.
//
// Seeds and lengths as the random sequence's (tests/support/RandomSeeds.h): 2 seeds of 120 inputs
// by default. A failure names its seed and batch; BRAKFELD_RANDOM_TRACE prints each input with the
// selections and the clipboard after it. With BRAKFELD_RANDOM_FREE set, half the batches run with
// the engine free, its answers reaching the mirrors between inputs at its own pace: closer to the
// program, and not reproducible.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "core/Observer.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersSlot.h"
#include "proxy/PrxSelectionPersSub.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "screens/AreaMain.h"
#include "screens/AreaModel.h"
#include "screens/AreaPartEditor.h"
#include "tests/screens/ScreenTest.h"
#include "tests/support/PersTreeCheck.h"
#include "tests/support/RandomSeeds.h"
#include "tests/support/SelectionHelpers.h"

// Named: the folder's sources are compiled together, and their private helpers share names.
namespace screen_storm {

std::string Ranges(unsigned offset, unsigned count) {
  std::string ranges;
  for (unsigned i = 0; i < count; ++i)
    ranges += "<range function=\"Control\" offset=\"" + std::to_string(offset) + "\">" + std::to_string(i * 100) + "," +
              std::to_string(i * 100 + 99) + "</range>";
  return ranges;
}
std::string Part(const std::string& type, unsigned offset, unsigned ranges = 2) {
  return "<part type=\"" + type + "\">" + Ranges(offset, ranges) + "</part>";
}
std::string Slots(const std::string& type, const std::string& content, unsigned offset, unsigned count) {
  std::string slots;
  for (unsigned i = 0; i < count; ++i)
    slots += "<slot>" + content + "<range function=\"On\" offset=\"" + std::to_string(offset) + "\">" +
             std::to_string(i * 20) + "," + std::to_string(i * 20 + 19) + "</range></slot>";
  return "<part type=\"" + type + "\">" + slots + "</part>";
}

// A model with a part of each editor's kind at its own level, a sub, and two modes with parts and
// subs of their own: something to cut, copy and paste at every level.
std::string StormLibrary() {
  const std::string model_parts = Part("Dimmer", 0) + Slots("Gobo", "<gobo>UNKNOWN_GOBO</gobo>", 1, 3) +
                                  Slots("Colour Fix", "<colour value=\"0xFF0000\">Red</colour>", 2, 2) +
                                  "<part type=\"Macro\"><range function=\"On\" offset=\"3\">0,100</range></part>" +
                                  Slots("Prism", "<prism>3</prism>", 4, 2);
  const std::string m1 = "<mode label=\"m1\">" + Part("Shutter", 5, 3) + "<sub>" + Part("Zoom", 6) + Part("Iris", 7) +
                         "</sub><sub/></mode>";
  const std::string m2 = "<mode label=\"m2\">" + Part("Pan", 8) + Part("Tilt", 9, 1) + "<sub>" + Part("Focus", 10) +
                         "</sub></mode>";
  return R"(<?xml version="1.0"?>
<personalities><manufacturer label="Storm" revision="1"><model label="Rig">)" +
         model_parts + "<sub>" + Part("Frost", 11) + "</sub>" + m1 + m2 + "</model></manufacturer></personalities>\n";
}

// Every mirror of a model, down to the ranges of its slots.
void Collect(const CPrxPersSub& container, std::set<const void*>& mirrors) {
  mirrors.insert(&container);
  for (unsigned w = 0; w < container.GetCountWheel(); ++w) {
    const CPrxPersWheel& wheel = *container.GetItemWheel(w);
    mirrors.insert(&wheel);
    for (unsigned r = 0; r < wheel.GetCountRange(); ++r) mirrors.insert(wheel.GetItemRange(r));
    for (unsigned s = 0; s < wheel.GetCountSlot(); ++s) {
      const CPrxPersSlot& slot = *wheel.GetItemSlot(s);
      mirrors.insert(&slot);
      for (unsigned r = 0; r < slot.GetCountRange(); ++r) mirrors.insert(slot.GetItemRange(r));
    }
  }
}
std::set<const void*> Mirrors(const CPrxPersModel& model) {
  std::set<const void*> mirrors;
  const auto subs = [&](const CPrxPersMode& owner) {
    Collect(owner, mirrors);
    for (unsigned s = 0; s < owner.GetCountSub(); ++s) Collect(*owner.GetItemSub(s), mirrors);
  };
  subs(model);
  for (unsigned m = 0; m < model.GetCountMode(); ++m) subs(*model.GetItemMode(m));
  return mirrors;
}

// The fewest undo steps the history held since the last Reset, inputs kept while an undo was on its
// way and given later included: the proxy root tells of each step.
class HistoryLow : public CObserver {
 public:
  explicit HistoryLow(CProxy& root) : m_root(root) { AddSubject(&root); }
  void Reset() { m_lowest = m_root.GetCountUndo(); }
  std::size_t Lowest() const { return m_lowest; }
  void UpdateObserver(CSubject*, unsigned int) override { m_lowest = std::min(m_lowest, m_root.GetCountUndo()); }

 private:
  CProxy& m_root;
  std::size_t m_lowest = 0;
};

class Storm {
 public:
  Storm(support::ScreenHarness& screens, unsigned seed) : m_screens(screens), m_random(seed) {}

  CProxyBuilder& Proxy() { return m_screens.Proxy(); }
  CAreaMain& Main() { return m_screens.Main(); }
  CPrxPersManufacturer& Mirror() { return *Proxy().GetPersonalityManager()->GetItemUser("Storm"); }
  CPrxPersModel& Model() { return *Mirror().GetItem(0u); }
  CPersManufacturer& Engine() {
    return *m_screens.Pump().Engine().GetPersonalityManager()->GetItem(static_cast<unsigned>(Mirror().GetIndex()));
  }
  CAreaModel& Editor() { return *dynamic_cast<CAreaModel*>(Main().GetScreen(VIEW_MODEL)); }
  CAreaPartEditor* PartEditor() { return dynamic_cast<CAreaPartEditor*>(Main().GetScreen(Main().GetView())); }

  unsigned Pick(unsigned n) { return n == 0 ? 0 : std::uniform_int_distribution<unsigned>(0, n - 1)(m_random); }

  // The editor on the model as the library browser opens it, once its lists are caught up.
  void Open() {
    while (!Main().GetViews().empty()) Main().PopView();
    support::ChooseModel(Proxy(), &Model());
    Main().AddView(VIEW_MODEL);
    ASSERT_TRUE(m_screens.Settle());
    for (int tick = 0; tick < 100 && Editor().GetTimerWanted(); ++tick) m_screens.Tick();
  }

  // One input of the user, by the screen shown; returns what it was.
  std::string Input() {
    // A dialog opened by a key or a button is closed as the user would close it.
    if (m_screens.Popup()) {
      m_screens.Key(SDLK_ESCAPE);
      m_screens.Tick();
      return "escape from a dialog";
    }
    const TView view = Main().GetView();
    if (view == VIEW_MODEL) return InputEditor();
    if (PartEditor()) return InputPartEditor();
    // Another screen (the properties, or none): back to the editor as the browser opens it.
    Open();
    return "editor opened again";
  }

  // The selections and the clipboard, for the trace.
  std::string Where() {
    CPrxPersModel& model = Model();
    const auto index = [](int i) { return std::to_string(i); };
    std::string where;
    if (CPrxPersMode* mode = Proxy().GetSelectionMode()->GetItem(0)) where += " mode " + index(model.IndexOf(mode));
    if (CPrxPersSub* sub = Proxy().GetSelectionSub()->GetItem(0)) where += " sub " + index(sub->GetIndex());
    where += " parts " + std::to_string(Proxy().GetSelectionWheel()->GetCount());
    where += " slots " + std::to_string(Proxy().GetSelectionSlot()->GetCount());
    where += " ranges " + std::to_string(Proxy().GetSelectionRange()->GetCount());
    where += "; clipboard";
    CPrxClipboard& clipboard = *Proxy().GetClipboard();
    for (unsigned i = 0; i < clipboard.GetCount(); ++i) where += " " + std::to_string(clipboard.GetItem(i).GetType());
    return where;
  }

  // What must hold whenever the engine and the mirrors are quiet.
  std::string Check() {
    const std::string difference = support::FirstDifference(Engine(), Mirror());
    if (!difference.empty()) return "mirrors differ from the engine: " + difference;
    const std::set<const void*> mirrors = Mirrors(Model());
    const auto held = [&](const auto& selection, const char* name) -> std::string {
      for (const auto* item : selection.GetSelected())
        if (!mirrors.count(item)) return std::string("the ") + name + " selection holds a mirror not in the model";
      return "";
    };
    const std::string selections[] = {held(*Proxy().GetSelectionMode(), "mode"), held(*Proxy().GetSelectionSub(), "sub"),
                                      held(*Proxy().GetSelectionWheel(), "part"),
                                      held(*Proxy().GetSelectionSlot(), "slot"),
                                      held(*Proxy().GetSelectionRange(), "range")};
    for (const std::string& found : selections)
      if (!found.empty()) return found;
    if (Main().GetView() == VIEW_MODEL && !Editor().GetTimerWanted()) {
      CAreaModel& editor = Editor();
      const CPrxPersMode* owner = editor.GetSubOwner();
      const CPrxPersSub* container = editor.GetContainer();
      if (editor.GetGridMode()->GetRows() != Model().GetCountMode() + 1) return "the modes grid lists another count";
      if (editor.GetGridSub()->GetRows() != owner->GetCountSub() + 1) return "the subs grid lists another count";
      if (editor.GetGridParts()->GetRows() != container->GetCountWheel()) return "the parts grid lists another count";
    }
    if (CAreaPartEditor* editor = PartEditor(); editor && editor->GetPart()) {
      if (!mirrors.count(editor->GetPart())) return "a part editor shows a part not in the model";
    }
    return "";
  }

 private:
  // A window point on a row of a grid that is in view; none when the row is not.
  static std::optional<CPoint> RowPoint(const CAreaGrid& grid, unsigned row) {
    const int x = static_cast<int>(grid.GetWidth()) / 3;
    for (int y = 0; y < static_cast<int>(grid.GetHeight()); ++y) {
      unsigned column = 0;
      int at = -1;
      grid.PointToCell(CPoint(x, y), column, at);
      if (at != static_cast<int>(row)) continue;
      const CPoint origin = support::ScreenHarness::Origin(grid);
      return CPoint(origin.GetX() + x, origin.GetY() + y + static_cast<int>(grid.GetRowHeight()) / 2);
    }
    return std::nullopt;
  }
  // A click on a row of the grid drawn at random, with Ctrl held now and then; false when none is
  // in view.
  bool ClickRow(CAreaGrid& grid, bool double_click = false) {
    const std::optional<CPoint> point = RowPoint(grid, Pick(grid.GetRows() + 1));
    if (!point) return false;
    const bool ctrl = !double_click && Pick(4) == 0;
    m_screens.Modifiers(ctrl, false);
    if (double_click) {
      m_screens.DoubleClick(*point);
    } else {
      m_screens.Click(*point);
    }
    m_screens.Modifiers(false, false);
    return true;
  }

  // The shortcuts and the toolbar, alike in every screen; 10 picks.
  std::string Shared(unsigned pick) {
    switch (pick) {
      case 0: m_screens.UserEvent(4); return "cut";
      case 1: m_screens.UserEvent(5); return "copy";
      case 2:
      case 3: m_screens.UserEvent(6); return "paste";
      case 4:
      case 5:
      case 6: m_screens.UserEvent(8); return "undo";
      case 7: m_screens.UserEvent(9); return "redo";
      case 8: m_screens.Click(*Main().GetButton(CAreaMain::BUTTON_UNDO)); return "toolbar undo";
      default: m_screens.Click(*Main().GetButton(CAreaMain::BUTTON_REDO)); return "toolbar redo";
    }
  }

  std::string InputEditor() {
    CAreaModel& editor = Editor();
    const unsigned pick = Pick(24);
    switch (pick) {
      case 0:
      case 1:
      case 2: return ClickRow(*editor.GetGridMode()) ? "choose a mode" : "no mode in view";
      case 3:
      case 4: return ClickRow(*editor.GetGridSub()) ? "choose a sub" : "no sub in view";
      case 5:
      case 6:
      case 7:
      case 8: return ClickRow(*editor.GetGridParts()) ? "choose a part" : "no part in view";
      case 9: return ClickRow(*editor.GetGridParts(), true) ? "edit a part" : "no part in view";
      case 10: m_screens.Key(SDLK_TAB); return "tab";
      case 11: m_screens.Key(Pick(2) ? SDLK_UP : SDLK_DOWN); return "up or down";
      case 12: m_screens.Key(SDLK_DELETE); return "delete";
      case 13: m_screens.UserEvent(5); return "copy";
      default: return Shared(pick - 14);
    }
  }

  std::string InputPartEditor() {
    CAreaPartEditor& editor = *PartEditor();
    const unsigned pick = Pick(19);
    switch (pick) {
      case 0:
      case 1:
      case 2:
      case 3: {
        // The main grid, added after the shared areas, is the editor's last grid.
        CAreaGrid* main = nullptr;
        for (unsigned i = 0; i < editor.GetCountArea(); ++i)
          if (auto* grid = dynamic_cast<CAreaGrid*>(editor.GetItemArea(i)); grid && grid != editor.GetAvailableGrid())
            main = grid;
        return main && ClickRow(*main) ? "choose a row" : "no row in view";
      }
      case 4:
      case 5: m_screens.Key(SDLK_ESCAPE); return "leave the part editor";
      case 6: m_screens.Key(SDLK_TAB); return "tab";
      case 7:
      case 8: m_screens.Key(Pick(2) ? SDLK_UP : SDLK_DOWN); return "up or down";
      default: return Shared(pick - 9);
    }
  }

  support::ScreenHarness& m_screens;
  std::mt19937 m_random;
};

void RunSeed(unsigned seed, unsigned inputs) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  screens_test::InstalledLanguages languages;
  support::ScreenHarness screens;
  screens.Pump().Lay("Personalities", "Storm.xml", StormLibrary(), true);
  ASSERT_TRUE(screens.Start());
  Storm storm(screens, seed);
  storm.Mirror().Load();
  ASSERT_TRUE(screens.Settle());
  storm.Mirror().CheckComplete();
  ASSERT_TRUE(screens.Settle());
  storm.Open();
  ASSERT_EQ(storm.Check(), "");

  const bool trace = support::RandomTrace("BRAKFELD_RANDOM");
  const bool free_running = std::getenv("BRAKFELD_RANDOM_FREE") != nullptr;
  const auto model = [&] { return support::Unstamped(*storm.Engine().GetItem(0u)); };
  unsigned done = 0;
  while (done < inputs) {
    // A run of inputs whose edits the history holds whole (a paste makes up to three steps: modes,
    // subs and parts), then every one of them undone through the toolbar with the screens open.
    storm.Proxy().ClearUndoAndRedo();
    const CDigest start = storm.Engine().GetDigest();
    // The model as it stood at each number of undo steps: an undo back to one gives it back.
    std::map<std::size_t, std::string> seen{{0, model()}};
    HistoryLow history(storm.Proxy());
    while (done < inputs && storm.Proxy().GetCountUndo() + 9 < CProxy::c_max_undo) {
      // Given while the engine is held: what each input sends is still on its way as the next one
      // comes (after an undo or a redo it waits for the answers) and a frame is painted, whatever
      // the engine's pace, so the seed alone decides what happens.
      const bool held = !free_running || storm.Pick(2) == 0;
      if (held) screens.Pump().HoldEngine();
      std::string inputs_given;
      history.Reset();
      for (unsigned n = 1 + storm.Pick(3); n > 0 && done < inputs; --n, ++done) {
        const std::string input = storm.Input();
        inputs_given += (inputs_given.empty() ? "" : ", ") + input;
        if (trace)
          std::printf("input %u: %s (undo steps %zu):%s\n", done + 1, input.c_str(), storm.Proxy().GetCountUndo(),
                      storm.Where().c_str());
        if (!held) continue;
        screens.Pump().Frame();
        screens.Frame();
      }
      if (held) screens.Pump().ReleaseEngine();
      const std::string where =
          "seed " + std::to_string(seed) + ", inputs up to " + std::to_string(done) + " (" + inputs_given + ")";
      ASSERT_TRUE(screens.Settle()) << where;
      if (storm.Pick(4) == 0) screens.PaintAll();
      ASSERT_EQ(storm.Check(), "") << where;
      const std::size_t steps = storm.Proxy().GetCountUndo();
      const std::size_t lowest = history.Lowest();
      if (lowest == steps && seen.count(steps)) {
        ASSERT_EQ(model(), seen[steps]) << where << ": back at " << steps << " steps";
      }
      seen.erase(seen.upper_bound(lowest), seen.end());
      seen[steps] = model();
    }
    while (storm.Proxy().CanUndo()) {
      screens.Click(*screens.Main().GetButton(CAreaMain::BUTTON_UNDO));
      ASSERT_TRUE(screens.Settle());
      const std::size_t steps = storm.Proxy().GetCountUndo();
      if (seen.count(steps)) {
        ASSERT_EQ(model(), seen[steps]) << "seed " << seed << ": undone to " << steps << " steps";
      }
    }
    screens.PaintAll();
    ASSERT_EQ(storm.Check(), "") << "seed " << seed << ", undoing before input " << done;
    ASSERT_EQ(storm.Engine().GetDigest(), start) << "seed " << seed << ", undoing before input " << done;
    if (trace) std::printf("-- undone to the run's start\n");
  }
}

}  // namespace screen_storm

TEST(ScreenStorm, NoScreenReadsAMirrorReleasedUnderItAndUndoGivesBackTheStart) {
  support::RunRandomSeeds("ScreenStorm", "BRAKFELD_RANDOM", 2, 120, screen_storm::RunSeed);
}
