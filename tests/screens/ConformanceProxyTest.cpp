// What the screens rely on of the services, the mirrors, the selections and the clipboard, over the
// real engine and proxy root holding the fixture library.
#include <memory>

#include "app/Context.h"
#include "app/LanguageManager.h"
#include "clipboard/PrxClipboard.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersSlot.h"
#include "proxy/PrxSelectionPersSub.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "proxy/Selection.h"
#include "tests/screens/Conformance.h"
#include "tests/support/ScreenHarness.h"
#include "tests/support/TempDir.h"

namespace {

using conformance::Row;
using conformance::Text;

// Turns null into a text, so that a row asking past the end of a list can compare it like a label
// and no row dereferences a null pointer.
std::string Label(const CPrxPersManufacturer* m) { return m ? m->GetLabel() : "null"; }
std::string Label(const CPrxPersModel* m) { return m ? m->GetLabel() : "null"; }

// Keeps the bare codes in order of arrival. No name is needed, as each test attaches one such
// observer to one subject.
struct Codes : CObserver {
  void UpdateObserver(CSubject*, unsigned int code) override { codes.push_back(code); }
  std::vector<unsigned int> codes;
};

// GoogleTest builds a new fixture object for each test, so each starts its own harness and a
// selection or load made by one test is not there for the next.
class ConformanceProxyTest : public testing::Test {
 protected:
  // A failed assertion in SetUp keeps the test body from running, so the bodies may use the proxy
  // without checking the start again.
  void SetUp() override { ASSERT_TRUE(screens.Start()); }
  CPrxPersManager& Manager() { return *screens.Proxy().GetPersonalityManager(); }
  support::ScreenHarness screens;
};

TEST_F(ConformanceProxyTest, ServicesOfTheFrame) {
  support::TempDir common("languages");
  CLanguageManager languages(false, std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources", common.Path());
  auto context = std::make_unique<CContext>();
  // The context gets a pointer to a local object, so the manager has to live as long as the
  // context does.
  context->language_man.Give(&languages);
  const std::string upper = CApp::Translate("closing down", true);
  const std::string plain = CApp::Translate("closing down", false);
  // Both translations are already held as strings, so the context can go here, ahead of the
  // language manager it points to.
  context.reset();

  CPrxOptions& options = *screens.Proxy().GetOptions();
  // The counter also holds what start-up sent, so the row compares the difference with 0 and not
  // the count itself.
  const uint64_t sent = screens.Pump().ItemsDown();
  // Sets the value just read, so the size is unchanged and the default-size row further down still
  // sees 5.
  options.SetScreenSize(options.GetScreenSize());
  options.SetUserName(options.GetUserName());
  // Lets pending traffic finish before the counter is read again; without it, a message still on
  // its way could be missed and the row would pass wrongly.
  ASSERT_TRUE(screens.Settle());

  // SCREEN_COUNT serves as a value outside the names, which must give "Unknown". The default size,
  // 5, is the XGA entry listed above it.
  conformance::Check({
      {"Translate with the flag upper-cases", upper, "CLOSING DOWN"},
      {"Translate without the flag", plain, "closing down"},
      {"the version", CApp::GetVersion().GetString(), "1.4.34"},
      {"the edition", CApp::ApplicationToString(), "Brakfeld"},
      {"the maker's folder", CApp::GetMyDocumentsSubFolder(), "Orlamo Handelwerks"},
      {"screen size 4", CApp::ScreenSizeToString(SCREEN_WSVGA), "WSVGA (1024x600)"},
      {"screen size 5", CApp::ScreenSizeToString(SCREEN_XGA), "XGA (1024x768)"},
      {"screen size 9", CApp::ScreenSizeToString(SCREEN_SXGA), "SXGA (1280x1024)"},
      {"a size outside the table", CApp::ScreenSizeToString(SCREEN_COUNT), "Unknown"},
      {"the default screen size", std::to_string(options.GetScreenSize()), "5"},
      {"an unchanged size or user name sends nothing", std::to_string(screens.Pump().ItemsDown() - sent), "0"},
  });
}

TEST_F(ConformanceProxyTest, TheLibraryMirrors) {
  CPrxPersManager& manager = Manager();
  CPrxPersManufacturer* acme = manager.GetItemFactory(0u);
  CPrxPersManufacturer* mine = manager.GetItemUser(0u);
  // Kept as text because Load changes the state of this same object: it reads 0 here and 1 after
  // settling.
  const std::string state_before = std::to_string(mine->GetState());
  // Load only makes the request; the models can be counted on once Settle has returned. The rows
  // that dereference a model depend on this order.
  mine->Load();
  ASSERT_TRUE(screens.Settle());

  // The list holds the 2 user manufacturers and then the 2 factory ones, so index 0 is "Mine" and
  // index 4 is past the end. Type-ahead ignores case and gives the first label that does not sort
  // before the typed text: "Acme" sorts before "Acmez", so "Brightline" is found. Past the last
  // label the two searches differ: manufacturers give null, models give the last model.
  conformance::Check({
      {"manufacturers", std::to_string(manager.GetCount()), "4"},
      {"factory manufacturers", std::to_string(manager.GetCountFactory()), "2"},
      {"user manufacturers", std::to_string(manager.GetCountUser()), "2"},
      {"user manufacturers come first", Label(manager.GetItem(0u)), "Mine"},
      {"the second factory manufacturer", Label(manager.GetItemFactory(1u)), "Brightline"},
      {"past the factory ones", Label(manager.GetItemFactory(2u)), "null"},
      {"past the user ones", Label(manager.GetItemUser(2u)), "null"},
      {"past the list", Label(manager.GetItem(4u)), "null"},
      {"type-ahead, factory", Label(manager.GetItemFirstFactory("b")), "Brightline"},
      {"type-ahead, a shorter label sorts first", Label(manager.GetItemFirstFactory("Acmez")), "Brightline"},
      {"type-ahead, past the last", Label(manager.GetItemFirstFactory("Z")), "null"},
      {"type-ahead, user", Label(manager.GetItemFirstUser("M")), "Mine"},
      {"factory index", std::to_string(manager.IndexOfFactory(manager.GetItemFactory(1u))), "1"},
      {"factory index of null", std::to_string(manager.IndexOfFactory(nullptr)), "-1"},
      {"models are read on request", state_before, "0"},
      {"loaded", std::to_string(mine->GetState()), "1"},
      {"models of the user manufacturer", std::to_string(mine->GetCount()), "3"},
      {"model type-ahead", Label(mine->GetItemFirst("custom w")), "Custom Wash"},
      {"model type-ahead past the last gives the last", Label(mine->GetItemFirst("zz")), "Custom Wash"},
      {"model past the list", Label(mine->GetItem(3u)), "null"},
      {"a user manufacturer", Text(mine->GetUser()), "true"},
      {"a factory manufacturer", Text(acme->GetUser()), "false"},
      {"modes of a model", std::to_string(mine->GetItem(2u)->GetCountMode()), "3"},
      {"nothing to undo at first", Text(screens.Proxy().CanUndo()), "false"},
  });
}

TEST_F(ConformanceProxyTest, SelectionsNotifyZeroForOneMemberAndThreeForListsAndKeepAtMost512) {
  // Owns the subjects, while the list below only points to them in the same order. Both are
  // declared before the selection, so the subjects outlive it.
  std::vector<std::unique_ptr<CSubject>> members;
  std::vector<CSubject*> list;
  // 600 is more than the maximum of 512, so the list row has to drop 88 of them.
  for (int i = 0; i < 600; ++i) {
    members.push_back(std::make_unique<CSubject>());
    list.push_back(members.back().get());
  }
  CSelection<CSubject> selection;
  Codes codes;
  // Attached before the first step, so each step's codes are complete.
  codes.AddSubject(&selection);
  // Runs one action and gives the count after it with the codes it caused. The codes are cleared
  // first, so a row shows its own notifications only. Each code is followed by a space, so one
  // notification reads "1 [0 ]" and none reads "1 []".
  auto step = [&](auto action) {
    codes.codes.clear();
    action();
    std::string text = std::to_string(selection.GetCount()) + " [";
    for (unsigned int code : codes.codes) text += std::to_string(code) + " ";
    return text + "]";
  };

  // The rows share one selection and a braced list is evaluated from first to last, so their order
  // matters. After the list of 600, entries 0 to 511 are held. Adding 599 finds no room but still
  // notifies. The toggle takes out 0, leaving 511, and then has room for 599: 512 again. The list
  // with a null and a repeat of entry 2 leaves 1 member, and two more make 3.
  conformance::Check({
      {"Set one", step([&] { selection.Set(list[0], false); }), "1 [0 ]"},
      {"Set the same one again", step([&] { selection.Set(list[0], false); }), "1 []"},
      {"Set silently", step([&] { selection.Set(list[1], true); }), "1 []"},
      {"Clear", step([&] { selection.Clear(false); }), "0 [0 ]"},
      {"Clear an empty selection", step([&] { selection.Clear(false); }), "0 []"},
      {"Set a list of 600", step([&] { selection.Set(list); }), "512 [3 ]"},
      // An item dropped at the maximum still counts as new, as the selection template has it.
      {"Add to a full selection", step([&] { selection.Add(std::vector<CSubject*>{list[599]}); }), "512 [3 ]"},
      {"Toggle a list", step([&] { selection.Toggle(std::vector<CSubject*>{list[0], list[599]}); }), "512 [3 ]"},
      {"Set a list with a null", step([&] { selection.Set(std::vector<CSubject*>{list[2], nullptr, list[2]}); }), "1 [3 ]"},
      {"Add a list", step([&] { selection.Add(std::vector<CSubject*>{list[3], list[4]}); }), "3 [3 ]"},
      {"the first added is entry 0", Text(selection.GetItem(0) == list[2]), "true"},
      {"the maximum", std::to_string(screens.Proxy().GetSelectionWheel()->GetMax()), "512"},
  });
}

// What a selection holds: its first entry's name, "none" when empty.
template <typename Selection, typename Name>
std::string Selected(const Selection& selection, Name name) {
  // The count is checked first, so the naming function is called only when there is an entry and
  // can dereference it.
  return selection.GetCount() == 0 ? "none" : name(selection.GetItem(0));
}

TEST_F(ConformanceProxyTest, SelectionsStepEachByItsOwnRule) {
  CPrxPersManager& manager = Manager();
  CPrxPersManufacturer& mine = *manager.GetItemUser(0u);
  // The models, modes and parts taken by reference below exist only once this load has settled.
  mine.Load();
  ASSERT_TRUE(screens.Settle());
  CProxyBuilder& proxy = screens.Proxy();
  CPrxPersModel& spot = *mine.GetItem(0u);
  // Index 2 is the last of the user manufacturer's three models, and the spot at 0 is the first,
  // so these two serve as the ends in the wrapping rows.
  CPrxPersModel& wash = *mine.GetItem(2u);
  CPrxPersMode& compact = *spot.GetItemMode(1u);
  CPrxPersWheel& colours = *spot.GetItemMode(0u)->GetItemWheel(0u);
  CPrxPersWheel& fine = *wash.GetItemMode(1u)->GetItemWheel(0u);
  // The rows below use index 1 as the last part, slot and range. These checks stop the test if the
  // library no longer holds exactly two of each, before a row could step from the wrong place.
  ASSERT_EQ(spot.GetCountWheel(), 2u);
  ASSERT_EQ(colours.GetCountSlot(), 2u);
  ASSERT_EQ(fine.GetCountRange(), 2u);

  // These are the proxy's own selections and not copies, so what one row leaves selected is still
  // there for the next. The helpers below therefore set the starting state afresh for each row.
  auto& makers = *proxy.GetSelectionFactoryManufacturer();
  auto& users = *proxy.GetSelectionUserManufacturer();
  auto& models = *proxy.GetSelectionUserModel();
  auto& modes = *proxy.GetSelectionMode();
  auto& subs = *proxy.GetSelectionSub();
  auto& parts = *proxy.GetSelectionWheel();
  auto& slots = *proxy.GetSelectionSlot();
  auto& ranges = *proxy.GetSelectionRange();
  const auto label = [](const auto* item) { return item->GetLabel(); };
  // Used for subs, slots and ranges, which the rows tell apart by position and not by label.
  const auto index = [](const auto* item) { return std::to_string(item->GetIndex()); };
  const auto part = [](const CPrxPersWheel* wheel) { return PartToString(wheel->GetPart()); };
  // Chooses what the selections above show: Mine's model, its mode, and the part.
  const auto show = [&](CPrxPersModel* model, CPrxPersMode* mode, CPrxPersWheel* wheel) {
    // Goes from the manufacturer down to the part. A null leaves that level empty, so nothing from
    // an earlier row stays selected. The flag is the silent one, so setting up does not notify.
    users.Set(&mine, true);
    models.Set(model, true);
    modes.Set(mode, true);
    parts.Set(wheel, true);
  };
  // Starts the selection at `start` (null: empty), steps, and names what is selected.
  const auto step = [](auto& selection, auto* start, auto action, auto name) {
    // Setting the start in each row makes its result independent of where the row before it ended.
    selection.Set(start, true);
    action();
    // Named only after the action, so a step that clears the selection reads "none" and one that
    // refuses to move gives the starting name.
    return Selected(selection, name);
  };
  // The same below the model, mode and part shown.
  const auto in = [&](CPrxPersModel* model, CPrxPersMode* mode, CPrxPersWheel* wheel, auto& selection, auto* start,
                      auto action, auto name) {
    // Must come before the step: show also writes the model, mode and part selections, so running
    // it afterwards would overwrite the start in rows that step one of these. In those rows the
    // start then replaces what show has set.
    show(model, mode, wheel);
    return step(selection, start, action, name);
  };
  using Manufacturer = CPrxPersManufacturer;

  // The rules differ by kind. Manufacturers stop at the ends of their own library and do not start
  // from none: the step after "Patchbay" would be the factory's "Acme", so it stays. Models, slots
  // and ranges wrap: from index 1 of 2, Next gives 0. Modes and subs clear when stepped past an
  // end, and the next step starts again from the first or last. Parts stop at the ends, and they
  // come from the mode when one is given, otherwise from the model. A null manager or part leaves
  // the selection as it is.
  conformance::Check({
      {"manufacturer: nothing from none", step(users, static_cast<Manufacturer*>(nullptr), [&] { users.Next(&manager); }, label), "none"},
      {"manufacturer: not onto the other library", step(users, manager.GetItemUser(1u), [&] { users.Next(&manager); }, label), "Patchbay"},
      {"manufacturer: next", step(makers, manager.GetItemFactory(0u), [&] { makers.Next(&manager); }, label), "Brightline"},
      {"manufacturer: no wrap", step(makers, manager.GetItemFactory(1u), [&] { makers.Next(&manager); }, label), "Brightline"},
      {"manufacturer: not back onto the other library", step(makers, manager.GetItemFactory(0u), [&] { makers.Previous(&manager); }, label), "Acme"},
      {"manufacturer: null manager", step(makers, manager.GetItemFactory(0u), [&] { makers.Next(nullptr); }, label), "Acme"},
      {"model: the first from none", in(nullptr, nullptr, nullptr, models, static_cast<CPrxPersModel*>(nullptr), [&] { models.Next(&mine); }, label), "Custom Spot"},
      {"model: the last from none", in(nullptr, nullptr, nullptr, models, static_cast<CPrxPersModel*>(nullptr), [&] { models.Previous(&mine); }, label), "Custom Wash"},
      {"model: wraps forward", in(nullptr, nullptr, nullptr, models, &wash, [&] { models.Next(&mine); }, label), "Custom Spot"},
      {"model: wraps back", in(nullptr, nullptr, nullptr, models, &spot, [&] { models.Previous(&mine); }, label), "Custom Wash"},
      {"mode: the first from none", in(&wash, nullptr, nullptr, modes, static_cast<CPrxPersMode*>(nullptr), [&] { modes.Next(&wash); }, label), "Basic"},
      {"mode: past the last clears", in(&wash, nullptr, nullptr, modes, wash.GetItemMode(2u), [&] { modes.Next(&wash); }, label), "none"},
      {"mode: the last from none", in(&wash, nullptr, nullptr, modes, static_cast<CPrxPersMode*>(nullptr), [&] { modes.Previous(&wash); }, label), "Mini"},
      {"mode: before the first clears", in(&wash, nullptr, nullptr, modes, wash.GetItemMode(0u), [&] { modes.Previous(&wash); }, label), "none"},
      {"sub: the mode's first from none", in(&spot, &compact, nullptr, subs, static_cast<CPrxPersSub*>(nullptr), [&] { subs.Next(&spot, &compact); }, index), "0"},
      {"sub: past the last clears", in(&spot, &compact, nullptr, subs, compact.GetItemSub(0u), [&] { subs.Next(&spot, &compact); }, index), "none"},
      {"sub: no model-level subs", in(&spot, nullptr, nullptr, subs, static_cast<CPrxPersSub*>(nullptr), [&] { subs.Next(&spot, nullptr); }, index), "none"},
      {"part: the first from none", in(&spot, nullptr, nullptr, parts, static_cast<CPrxPersWheel*>(nullptr), [&] { parts.Next(&spot, nullptr, nullptr); }, part), "Dimmer"},
      {"part: the last from none", in(&spot, nullptr, nullptr, parts, static_cast<CPrxPersWheel*>(nullptr), [&] { parts.Previous(&spot, nullptr, nullptr); }, part), "Shutter"},
      {"part: stops at the last", in(&spot, nullptr, nullptr, parts, spot.GetItemWheel(1u), [&] { parts.Next(&spot, nullptr, nullptr); }, part), "Shutter"},
      {"part: stops at the first", in(&spot, nullptr, nullptr, parts, spot.GetItemWheel(0u), [&] { parts.Previous(&spot, nullptr, nullptr); }, part), "Dimmer"},
      {"part: the mode's parts", in(&spot, spot.GetItemMode(0u), nullptr, parts, static_cast<CPrxPersWheel*>(nullptr), [&] { parts.Next(&spot, spot.GetItemMode(0u), nullptr); }, part), "Colour Fix"},
      {"slot: wraps forward", in(&spot, spot.GetItemMode(0u), &colours, slots, colours.GetItemSlot(1u), [&] { slots.Next(&colours); }, index), "0"},
      {"slot: the last from none", in(&spot, spot.GetItemMode(0u), &colours, slots, static_cast<CPrxPersSlot*>(nullptr), [&] { slots.Previous(&colours); }, index), "1"},
      {"slot: null part", in(&spot, spot.GetItemMode(0u), &colours, slots, colours.GetItemSlot(1u), [&] { slots.Next(nullptr); }, index), "1"},
      {"range: wraps forward", in(&wash, wash.GetItemMode(1u), &fine, ranges, fine.GetItemRange(1u), [&] { ranges.Next(&fine); }, index), "0"},
      {"range: wraps back", in(&wash, wash.GetItemMode(1u), &fine, ranges, fine.GetItemRange(0u), [&] { ranges.Previous(&fine); }, index), "1"},
  });
}

TEST_F(ConformanceProxyTest, ClipboardRecordsAreTaggedByKindAndTheClipboardNotifiesZero) {
  CPrxPersManufacturer& mine = *Manager().GetItemUser(0u);
  mine.Load();
  ASSERT_TRUE(screens.Settle());
  CPrxPersModel& spot = *mine.GetItem(0u);
  // The parts and subs below are reached by index, so this stops the test if another model has
  // come to stand first.
  ASSERT_EQ(spot.GetLabel(), "Custom Spot");
  // This part belongs to the model itself, while the one below belongs to its first mode; the
  // range and the slot in the table come from these two.
  CPrxPersWheel& dimmer = *spot.GetItemWheel(0u);
  CPrxPersWheel& colours = *spot.GetItemMode(0u)->GetItemWheel(0u);
  CPrxPersSub& sub = *spot.GetItemMode(1u)->GetItemSub(0u);
  // The mirror's type picks the assignment, and that sets the record's type. Each call starts from
  // a new record, so no tag carries over from the one before, and the clipboard is not touched.
  auto tag = [](const auto& mirror) {
    CPrxClip clip;
    clip = mirror;
    return std::to_string(clip.GetType());
  };

  Codes codes;
  // Attached ahead of the first Add, so that the codes cover everything done to the clipboard.
  codes.AddSubject(screens.Proxy().GetClipboard());
  CPrxClip model;
  model = spot;
  screens.Proxy().GetClipboard()->Add(model);
  // An empty record is stored like any other: it raises the count to 2 and reads back as type 27.
  screens.Proxy().GetClipboard()->Add(CPrxClip());
  const std::string count = std::to_string(screens.Proxy().GetClipboard()->GetCount());
  const std::string second = std::to_string(screens.Proxy().GetClipboard()->GetItem(1u).GetType());
  // Index 2 lies past the two records and must give an empty one, type 27, the same as the stored
  // empty record. The count is what tells the two cases apart.
  const std::string past = std::to_string(screens.Proxy().GetClipboard()->GetItem(2u).GetType());
  // The values above had to be read before this, as the records are gone afterwards; only the
  // "cleared" row reads the clipboard later.
  screens.Proxy().GetClipboard()->Clear();

  // The tags run from 9 for a manufacturer to 15 for a slot, each kind having its own number, and
  // 27 stands for a record without content.
  conformance::Check({
      {"a manufacturer", tag(mine), "9"},
      {"a model", tag(spot), "10"},
      {"a mode", tag(*spot.GetItemMode(0u)), "11"},
      {"a sub", tag(sub), "12"},
      {"a part", tag(dimmer), "13"},
      {"a range", tag(*dimmer.GetItemRange(0u)), "14"},
      {"a slot", tag(*colours.GetItemSlot(0u)), "15"},
      {"an empty record", std::to_string(CPrxClip().GetType()), "27"},
      {"records kept", count, "2"},
      {"a record read back", second, "27"},
      {"past the records", past, "27"},
      {"cleared", std::to_string(screens.Proxy().GetClipboard()->GetCount()), "0"},
  });
  // One 0 for each of the two Adds and one for Clear. Reading records and counting them must not
  // notify, or there would be more than three.
  EXPECT_EQ(codes.codes, (std::vector<unsigned int>{0, 0, 0}));
}

}  // namespace
