// A record that adds, removes, brings back or copies an object of the library is carried out whole or not
// at all, whichever allocation memory refuses on its way. Refused, it says so (for want of memory, or
// by name for a file it could not rewrite for it) and lets nothing out, the library, what is kept
// aside for undos and the user folder exactly as before, and asked again it comes whole: nothing it
// held went with the refusal. Or memory ran out once it was done, for its answer alone, and it is as
// after a run memory never refused. Each record is carried out as the engine routes it, inside a
// batch, on a thread of its own whose pool has no freed block to hand out past the refusal.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "core/Date.h"
#include "core/EnginePart.h"
#include "core/Files.h"
#include "core/HugeChunk.h"
#include "core/NodePool.h"
#include "core/Shortage.h"
#include "core/XmlMemory.h"
#include "personality/ColourManager.h"
#include "personality/GoboManager.h"
#include "personality/PersManager.h"
#include "personality/PersModel.h"
#include "personality/PersWheel.h"
#include "tests/personality/FakeRoot.h"
#include "tests/personality/LibraryFolder.h"
#include "tests/personality/PartFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RefusedMoves.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHeap.h"

namespace {

namespace fs = std::filesystem;
using TRefusal = CEnginePart::CBatch::TRefusal;

// What a refused record must leave as it found it, and a whole one as a clean run leaves it: the
// library's digest and unsaved flag, what is kept aside, and each manufacturer (label, kind, state,
// unsaved or not, its file and its element's place there, each model's unsaved flag, and its whole
// content as its file would hold it).
std::string Describe(CPersManager& manager) {
  std::ostringstream out;
  out << "modified " << manager.GetModified() << ", kept aside " << manager.GetCountStashed() << ", digest "
      << manager.GetDigest().GetString() << "\n";
  for (unsigned int i = 0; i < manager.GetCount(); ++i) {
    const CPersManufacturer* m = manager.GetItem(i);
    out << m->GetLabel() << (m->GetUser() ? " (user)" : " (factory)") << " state " << m->GetState() << " modified "
        << m->GetModified() << " file \"" << m->GetFile().filename().string() << "\" element "
        << m->GetFileElement() << (m->GetFileShared() ? " shared" : "") << "\n";
    for (unsigned int k = 0; k < m->GetCount(); ++k)
      out << "  model " << m->GetItem(k)->GetLabel() << " modified " << m->GetItem(k)->GetModified() << "\n";
    std::string xml;
    EXPECT_TRUE(m->ToXml(nullptr, xml));
    out << xml;
  }
  return out.str();
}

// The lines where `left` and `expected` part, with the line before, for a failure's message.
std::string Difference(const std::string& left, const std::string& expected) {
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  const std::vector<std::string> a = lines(left);
  const std::vector<std::string> b = lines(expected);
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  std::string text;
  for (const auto& [side, all] : {std::pair{"left:     ", &a}, std::pair{"expected: ", &b}})
    for (std::size_t i = at == 0 ? 0 : at - 1; i < std::min(all->size(), at + 3); ++i)
      text += std::string(side) + (*all)[i] + "\n";
  return text;
}

CCmdItem Record(TCmdRecepient recepient, TCmdCommand command, std::vector<int> path, const CArg& a1 = CArg(),
                const CArg& a2 = CArg()) {
  CCmdItem item = testpers::Item(recepient, command, std::move(path));
  item.SetArgument1(a1);
  item.SetArgument2(a2);
  return item;
}

const char* const c_wash = "Wash of a label longer than most";
// A label a record carries: copying the record takes memory for it.
const char* const c_long_label = "Nova of a label longer than most";
// On disk, a manufacturer whose label takes memory to copy, as the label of one brought back does.
const char* const c_acme = "Acme of a label longer than most";

class CWorld {
 public:
  virtual ~CWorld() = default;
  virtual CPersManager& Manager() = 0;
  // Where the library's answers and notifications go.
  virtual testpers::CFakeRoot& Root() = 0;
  virtual std::string Snapshot() { return Describe(Manager()); }
};

// Acme (user) holds Spot, the model the records of modes, parts, slots and ranges address, and Wash
// (whose label, longer than a string holds in itself, takes memory to copy);
// Beta (user) holds Dim; Fab (factory) holds Scan, as full as Spot. All read, nothing unsaved, nothing
// on disk.
class CMemoryWorld final : public CWorld {
 public:
  CMemoryWorld() {
    parttest::WriteGoboLibrary(m_gobo_folder.Path() / "Standard", "ST_", {"open.gif", "closed.gif"});
    parttest::WriteGoboLibrary(m_gobo_folder.Path() / "Numbers", "NO_", {"01.gif", "02.gif"});
    m_gobos.Load(m_gobo_folder.Path());
    m_manager.SetManagers(&m_colours, &m_gobos);
    CPersManufacturer* acme = Read("Acme", true);
    Fill(acme->AddModel("Spot"));
    acme->AddModel(c_wash)->SetAlias("W", true);
    Read("Beta", true)->AddModel("Dim");
    Fill(Read("Fab", false)->AddModel("Scan"));
    m_manager.SetModified(false);
    m_root.Clear();
  }
  CPersManager& Manager() override { return m_manager; }
  testpers::CFakeRoot& Root() override { return m_root; }

 private:
  CPersManufacturer* Read(const std::string& label, bool user) {
    CPersManufacturer* manufacturer = m_manager.Add(label, true, user);
    manufacturer->SetState(c_manufacturer_loaded);
    return manufacturer;
  }
  // Modes Basic (a sub holding a dimmer) and Extended; parts: a gobo wheel of two slots, a dimmer of
  // two ranges, a prism of one slot; one change.
  static void Fill(CPersModel* model) {
    CPersMode* basic = model->AddMode("Basic", -1, true);
    basic->AddSub(rcp::PersModeSub, -1, true)->AddWheel(part::Dimmer, -1, true)->AddRange(rtLinear, true);
    model->AddMode("Extended", -1, true);
    CPersWheel* gobo = model->AddWheel(part::Gobo, -1, true);
    gobo->AddSlot(true, -1, true);
    gobo->AddSlot(true, -1, true);
    CPersWheel* dimmer = model->AddWheel(part::Dimmer, -1, true);
    dimmer->AddRange(CDmxRange(rtLinear, 1, 0, 200), true);
    dimmer->AddRange(CDmxRange(rtOff, 1, 201, 255), true);
    model->AddWheel(part::Prism, -1, true)->AddSlot(true, -1, true);
    model->AddChange("maker", "first", -1, true);
  }

  testpers::CFakeRoot m_root;
  support::TempDir m_gobo_folder{"records-gobos"};
  support::TempDir m_colour_folder{"records-colours"};
  CGoboManager m_gobos{nullptr};
  CColourManager m_colours{&m_root, m_colour_folder.Path(), m_colour_folder.Path()};
  CPersManager m_manager{&m_root};
};

std::string LibraryFile(const std::string& elements) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<personalities>\n" + elements + "\n</personalities>\n";
}

// Acme (a0, b0) in a file of its own with an unsaved edit, another copy of Acme the start passed over
// ("Acme old.xml"), Zeta and Omega sharing "Shared.xml"; all read. Acme's label is c_acme.
class CFileWorld final : public CWorld {
 public:
  explicit CFileWorld(bool moves_by_copy) : m_moves(moves_by_copy) {
    using testpers::ManufacturerElement;
    m_library.Lay(std::string(c_acme) + ".xml", LibraryFile(ManufacturerElement(c_acme, {"a0", "b0"})));
    m_library.Lay("Acme old.xml", LibraryFile(ManufacturerElement(c_acme, {"x0"})));
    m_library.Lay("Shared.xml",
                  LibraryFile(ManufacturerElement("Zeta", {"z0"}) + "\n" + ManufacturerElement("Omega", {"o0"})));
    CPersManager& manager = m_library.Start();
    for (unsigned int i = 0; i < manager.GetCount(); ++i) manager.GetItem(i)->LoadBlocking();
    if (CPersManufacturer* acme = m_library.Item(c_acme)) acme->GetItem(0u)->SetAlias("edited", false);
    m_library.Root().Clear();
  }
  CPersManager& Manager() override { return m_library.Manager(); }
  testpers::CFakeRoot& Root() override { return m_library.Root(); }
  // And every entry of the user folder, a file by its bytes, with whether the library holds it taken.
  std::string Snapshot() override {
    std::string text = Describe(Manager());
    for (const std::string& name : support::FileNames(m_library.User())) {
      const fs::path path = m_library.User() / name;
      std::string bytes;
      const bool read = files::ReadAll(path, bytes);
      text += "-- " + name + (Manager().IsTaken(path, nullptr) ? " (taken)" : "") + "\n" +
              (read ? bytes : std::string("<not a file>")) + "\n";
    }
    return text;
  }

 private:
  support::RefusedMoves m_moves;
  testpers::CLibrary m_library;
};

struct CRecordRow {
  const char* name;
  bool on_disk;
  std::function<CCmdItem()> record;
  // Carried out, unrefused, before the record: what it needs (a removal to undo).
  std::function<CCmdItem()> before = nullptr;
  // On disk, a file system without RENAME_NOREPLACE nor links, where a file put aside or back goes by
  // a copy made new under its name.
  bool moves_by_copy = false;
};

std::unique_ptr<CWorld> Make(const CRecordRow& row) {
  std::unique_ptr<CWorld> world;
  if (row.on_disk)
    world = std::make_unique<CFileWorld>(row.moves_by_copy);
  else
    world = std::make_unique<CMemoryWorld>();
  if (row.before) world->Manager().Receive(row.before());
  world->Root().Clear();
  return world;
}

// Where the allocation the sweep refuses is counted: operator new, the engine nodes' pool (whose
// blocks come from chunks of its own once no freed one is at hand), or the memory of the documents
// a file is read into and of their texts (core/XmlMemory.h), which tells a refusal without throwing.
enum class TMemory { Heap, Pool, Documents };

struct CCarried {
  // The refusal asked for was made.
  bool reached = false;
  bool escaped = false;
  TRefusal refusal = TRefusal::None;
};

// Carries out `record` as the engine does, the `nth` allocation of `memory` on its way refused (0: none).
CCarried Carry(CPersManager& manager, const CCmdItem& record, TMemory memory, unsigned nth) {
  CCarried carried;
  std::thread thread([&] {
    CEnginePart::CBatch batch;
    const std::uint64_t refused = xmlmemory::GetRefused();
    if (memory == TMemory::Heap)
      testheap::RefuseNth(nth);
    else if (memory == TMemory::Pool)
      nodepool::RefuseForTest(nth);
    else
      xmlmemory::RefuseForTest(nth);
    try {
      manager.Receive(record);
    } catch (const std::bad_alloc&) {
      carried.escaped = true;
    }
    if (memory == TMemory::Documents) {
      carried.reached = nth != 0 && xmlmemory::GetRefused() != refused;
      xmlmemory::RefuseForTest(0);
    } else {
      const unsigned left = memory == TMemory::Heap ? testheap::TakeRefusalDue() : nodepool::RefusalDueInForTest();
      nodepool::RefuseForTest(0);
      carried.reached = nth != 0 && left == 0;
    }
    carried.refusal = CEnginePart::CBatch::TakeRecordRefused();
  });
  thread.join();
  return carried;
}

const char* Named(TRefusal refusal) {
  switch (refusal) {
    case TRefusal::None: return "not refused";
    case TRefusal::ByName: return "refused by name";
    case TRefusal::ShortOfMemory: return "refused for want of memory";
  }
  return "";
}

// Refuses the 1st, 2nd, ... allocation of `memory` made while the row's record is carried out, each
// on a library made anew, until the record completes without reaching the refusal; stops at the
// first run that leaves a third state.
void Sweep(const CRecordRow& row, TMemory memory) {
  std::string before;
  std::string after;
  {
    const std::unique_ptr<CWorld> world = Make(row);
    before = world->Snapshot();
    const CCarried clean = Carry(world->Manager(), row.record(), memory, 0);
    ASSERT_FALSE(clean.escaped);
    ASSERT_EQ(clean.refusal, TRefusal::None);
    after = world->Snapshot();
  }
  ASSERT_TRUE(before != after) << "the record changes nothing";
  // Far more than any of these records allocates: a record that never stops allocating fails here.
  constexpr unsigned c_most = 20000;
  unsigned nth = 1;
  for (; nth < c_most; ++nth) {
    const std::unique_ptr<CWorld> world = Make(row);
    ASSERT_TRUE(world->Snapshot() == before) << "the library is not made the same twice";
    const CCarried carried = Carry(world->Manager(), row.record(), memory, nth);
    const std::string left = world->Snapshot();
    if (!carried.reached) {
      EXPECT_TRUE(left == after) << "carried out with no allocation refused (" << nth - 1 << " made)\n"
                                 << Difference(left, after);
      break;
    }
    const std::string run = "allocation " + std::to_string(nth) + " refused: " + Named(carried.refusal) +
                            (carried.escaped ? ", std::bad_alloc let out" : "");
    if (carried.refusal != TRefusal::None) {
      // The engine takes a record whose exception escapes as done, whatever it said before.
      EXPECT_FALSE(carried.escaped) << run;
      // Nothing but memory refuses here: told by name, the history would hear a reason of the disk's.
      EXPECT_EQ(carried.refusal, TRefusal::ShortOfMemory) << run;
      EXPECT_TRUE(world->Root().Replies().empty()) << run << ", yet answered";
      if (left != before) {
        ADD_FAILURE() << run << ", yet the library changed\n" << Difference(left, before);
        return;
      }
      const CCarried again = Carry(world->Manager(), row.record(), memory, 0);
      const std::string whole = world->Snapshot();
      if (again.escaped || again.refusal != TRefusal::None || whole != after) {
        ADD_FAILURE() << run << "; asked again, the record did not come whole\n" << Difference(whole, after);
        return;
      }
    } else if (left != after) {
      ADD_FAILURE() << run << ", and the record is neither refused nor whole\n" << Difference(left, after);
      return;
    }
  }
  EXPECT_LT(nth, c_most);
  // Every record allocates on the heap at least for its answers: the sweep refused something.
  if (memory == TMemory::Heap) {
    EXPECT_GT(nth, 1u);
  }
}

class RecordsWholeTest : public testing::TestWithParam<CRecordRow> {
 protected:
  RecordsWholeTest() {
    // The changes a model's log is given are dated alike in every run.
    auto clock = std::make_shared<CClock>();
    clock->SetDate(CDate(2026, 3, 14));
    clock->SetTime(CTime(9, 26, 53));
    m_context.clock.Give(clock);
  }

  CContext m_context;
  // Log lines are written as in the program, and memory may refuse them too.
  support::LogCapture m_log;
};

TEST_P(RecordsWholeTest, IsWholeOrNotAtAllWhicheverAllocationIsRefused) {
  Sweep(GetParam(), TMemory::Heap);
  // Where the pool takes its blocks from the heap, the heap's sweep refused them already.
  if (hugechunk::c_used && !HasFailure()) Sweep(GetParam(), TMemory::Pool);
  if (GetParam().on_disk && !HasFailure()) Sweep(GetParam(), TMemory::Documents);
}

// A manufacturer's models read, as a record reads them before it adds, copies or keeps one aside,
// whichever allocation memory refuses: none is lost, and read again (at once, or when chosen after a
// reading memory refused) it holds them all.
TEST(RecordsReadTest, AManufacturerReadLosesNoModelWhicheverAllocationIsRefused) {
  support::LogCapture log;
  bool reached = true;
  unsigned nth = 1;
  for (; reached && nth < 20000; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth) + " refused");
    testpers::CLibrary library;
    // Two models fill the list they are read into: the one made before takes memory to join them.
    library.Lay("Acme.xml", LibraryFile(testpers::ManufacturerElement("Acme", {"a0", "b0"})));
    library.Start();
    CPersManufacturer* acme = library.Item("Acme");
    ASSERT_NE(acme, nullptr);
    // A model made before the file is read, which the reading keeps beside those it reads.
    acme->AddModel("early");
    std::thread([&] {
      testheap::RefuseNth(nth);
      try {
        acme->LoadBlocking();
      } catch (const std::bad_alloc&) {
      }
      reached = testheap::TakeRefusalDue() == 0;
    }).join();
    acme->LoadBlocking();
    if (acme->GetState() == c_manufacturer_unread) {
      // The reading itself refused, with a model made meanwhile: not read again (the history addresses
      // the model made) nor ever written over from what it holds, its file keeping every model.
      EXPECT_EQ(acme->GetUnreadReason(), shortage::c_not_enough_memory);
      EXPECT_FALSE(acme->GetContentRefusal().empty());
      EXPECT_EQ(library.ModelsOnDisk(), (std::set<std::string>{"a0", "b0"}));
      continue;
    }
    ASSERT_EQ(library.Shown(), (std::vector<std::string>{"Acme[a0,b0,early]"}));
    EXPECT_EQ(acme->GetState(), c_manufacturer_loaded);
  }
  EXPECT_GT(nth, 2u);
}

unsigned KindArgument(TPart kind) { return static_cast<unsigned>(kind); }
unsigned TypeArgument(TRangeType type) { return static_cast<unsigned>(type); }

// Memory world: manufacturers Acme 0, Beta 1 (user), Fab 2 (factory); Acme's models Spot 0, Wash 1;
// Spot's modes Basic 0 (its sub 0 holds a dimmer), Extended 1; its parts gobo 0 (slots 0, 1), dimmer 1,
// prism 2. File world: Acme, Omega, Zeta (user).
const CRecordRow c_rows[] = {
    {"ManufacturerAdded", false, [] { return Record(rcp::PersManager, cmd::Add, {1}, CArg(c_long_label)); }},
    {"FactoryManufacturerCopied", false, [] { return Record(rcp::PersManager, cmd::Copy, {1}, CArg(2u)); }},
    {"ManufacturerRemovedWithACopyPassedOver", true,
     [] { return Record(rcp::PersManager, cmd::Remove, {}, CArg(c_acme), CArg(7u)); }},
    {"ManufacturerRemovedFromASharedFile", true,
     [] { return Record(rcp::PersManager, cmd::Remove, {}, CArg("Zeta"), CArg(8u)); }},
    {"ManufacturerBroughtBackWithItsCopy", true,
     [] { return Record(rcp::PersManager, cmd::ccRestoreStashed, {0}, CArg(7u)); },
     [] { return Record(rcp::PersManager, cmd::Remove, {}, CArg(c_acme), CArg(7u)); }},
    {"ManufacturerBroughtBackIntoASharedFile", true,
     [] { return Record(rcp::PersManager, cmd::ccRestoreStashed, {1}, CArg(8u)); },
     [] { return Record(rcp::PersManager, cmd::Remove, {}, CArg("Zeta"), CArg(8u)); }},
    {"ManufacturerRemovedWhereMovesGoByCopy", true,
     [] { return Record(rcp::PersManager, cmd::Remove, {}, CArg(c_acme), CArg(7u)); }, nullptr, true},
    // Its file moved to the new label's name, the copy passed over under the old one put aside.
    {"ManufacturerRenamedWithACopyPassedOver", true,
     [] { return Record(rcp::PersManufacturer, cmd::SetLabel, {0}, CArg(c_long_label)); }},
    {"ManufacturerRenamedWhereMovesGoByCopy", true,
     [] { return Record(rcp::PersManufacturer, cmd::SetLabel, {0}, CArg(c_long_label)); }, nullptr, true},
    // Its file keeps its name: only the label changes, unsaved.
    {"ManufacturerRenamedInASharedFile", true,
     [] { return Record(rcp::PersManufacturer, cmd::SetLabel, {2}, CArg(c_long_label)); }},
    {"ModelAdded", false,
     [] { return Record(rcp::PersManufacturer, cmd::Add, {0, 1}, CArg(c_long_label), CArg(c_long_label)); }},
    {"ModelRemovedUnderAKey", false,
     [] { return Record(rcp::PersManufacturer, cmd::Remove, {0}, CArg(0u), CArg(5u)); }},
    {"ModelBroughtBack", false, [] { return Record(rcp::PersManufacturer, cmd::ccRestoreStashed, {0, 0}, CArg(5u)); },
     [] { return Record(rcp::PersManufacturer, cmd::Remove, {0}, CArg(c_wash), CArg(5u)); }},
    {"ModelCopiedFromAnotherManufacturer", false,
     [] { return Record(rcp::PersManufacturer, cmd::Copy, {1, 0}, CArg(0u), CArg(0u)); }},
    {"ModelCopiedWithinItsManufacturer", false,
     [] { return Record(rcp::PersManufacturer, cmd::Copy, {0, 1}, CArg(0u), CArg(0u)); }},
    {"ModeAdded", false, [] { return Record(rcp::PersModel, cmd::ccAddMode, {0, 0, 1}, CArg(c_long_label)); }},
    {"ModeRemoved", false, [] { return Record(rcp::PersModel, cmd::ccRemoveMode, {0, 0}, CArg(0u)); }},
    {"PartAddedToAModel", false,
     [] { return Record(rcp::PersModel, cmd::ccAddWheel, {0, 0, 1}, CArg(KindArgument(part::Shutter))); }},
    {"PartRemovedFromAModel", false, [] { return Record(rcp::PersModel, cmd::ccRemoveWheel, {0, 0}, CArg(0u)); }},
    {"PartAddedToASub", false,
     [] { return Record(rcp::PersModeSub, cmd::ccAddWheel, {0, 0, 0, 0, -1}, CArg(KindArgument(part::Focus))); }},
    {"PartRemovedFromASub", false,
     [] { return Record(rcp::PersModeSub, cmd::ccRemoveWheel, {0, 0, 0, 0}, CArg(0u)); }},
    {"SubsAddedToAMode", false, [] { return Record(rcp::PersMode, cmd::AddSub, {0, 0, 0, 0}, CArg(3u)); }},
    {"SubRemovedFromAMode", false, [] { return Record(rcp::PersMode, cmd::ccRemoveSub, {0, 0, 0}, CArg(0u)); }},
    {"RangeAddedToAPart", false,
     [] { return Record(rcp::PersModelWheel, cmd::ccAddRange, {0, 0, 1, 0}, CArg(CDmxRange(rtClosed, 2, 5, 9))); }},
    {"RangeOfATypeAddedToAPart", false,
     [] { return Record(rcp::PersModelWheel, cmd::ccAddRange, {0, 0, 1}, CArg(TypeArgument(rtShake))); }},
    {"RangeRemovedFromAPart", false,
     [] { return Record(rcp::PersModelWheel, cmd::ccRemoveRange, {0, 0, 1}, CArg(0u)); }},
    {"GoboSlotAddedWithItsBand", false,
     [] { return Record(rcp::PersModelWheel, cmd::ccAddSlot, {0, 0, 0, -1}, CArg(10u), CArg(20u)); }},
    {"GoboSlotAddedFirst", false,
     [] { return Record(rcp::PersModelWheel, cmd::ccAddSlot, {0, 0, 0, 0}, CArg(true)); }},
    {"PrismSlotAdded", false, [] { return Record(rcp::PersModelWheel, cmd::ccAddSlot, {0, 0, 2, -1}, CArg(true)); }},
    {"SlotRemoved", false, [] { return Record(rcp::PersModelWheel, cmd::ccRemoveSlot, {0, 0, 0}, CArg(0u)); }},
    {"RangeAddedToASlot", false,
     [] { return Record(rcp::PersModelSlot, cmd::ccAddRange, {0, 0, 0, 1, 0}, CArg(CDmxRange(rtShake, 0, 30, 40))); }},
    {"RangeRemovedFromASlot", false,
     [] { return Record(rcp::PersModelSlot, cmd::ccRemoveRange, {0, 0, 0, 1}, CArg(0u)); }},
};

INSTANTIATE_TEST_SUITE_P(Records, RecordsWholeTest, testing::ValuesIn(c_rows),
                         [](const testing::TestParamInfo<CRecordRow>& info) { return std::string(info.param.name); });

}  // namespace
