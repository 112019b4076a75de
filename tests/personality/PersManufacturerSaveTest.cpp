// Saving a manufacturer's file: deterministic bytes and a file that survives a killed writer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "core/Files.h"
#include "core/Shortage.h"
#include "core/XmlMemory.h"
#include "personality/PersManager.h"
#include "personality/PersModel.h"
#include "personality/PersSub.h"
#include "tests/personality/FakeRoot.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class SaveTest : public testing::Test {
 protected:
  SaveTest() {
    m_manager.SetPath(m_folder.Path());
    m_acme = m_manager.Add("Acme", true, true);
    m_acme->SetState(c_manufacturer_loaded);
  }
  void Fill(unsigned int models) {
    for (unsigned int i = 0; i < models; ++i) {
      CPersModel* model = m_acme->AddModel("Model " + std::to_string(i));
      for (int mode = 0; mode < 3; ++mode) {
        CPersMode* m = model->AddMode("Mode " + std::to_string(mode), -1, true);
        m->AddWheel(part::Dimmer, -1, true);
        m->AddWheel(part::Position, -1, true);
      }
    }
  }
  // `models` filled and saved (the file's text in `old_content`), then each given a new alias (the
  // text its next save writes in `new_content`).
  void SavedThenEdited(unsigned int models, std::string& old_content, std::string& new_content) {
    Fill(models);
    ASSERT_TRUE(m_acme->SaveToDefaultPath());
    ASSERT_TRUE(files::ReadAll(m_acme->GetPath("xml"), old_content));
    for (unsigned int i = 0; i < models; ++i) m_acme->GetItem(i)->SetAlias("new alias", false);
    ASSERT_TRUE(m_acme->ToXml(nullptr, new_content));
    ASSERT_NE(old_content, new_content);
  }
  bool Reads(unsigned int models) {
    CPersManager reader(&m_root);
    reader.SetPath(m_folder.Path());
    reader.LoadXml(true);
    if (reader.GetCount() != 1 || reader.GetItem(0u)->GetLabel() != "Acme") return false;
    reader.GetItem(0u)->LoadBlocking();
    return reader.GetItem(0u)->GetCount() == models;
  }

  support::TempDir m_folder{"save"};
  testpers::CFakeRoot m_root;
  CPersManager m_manager{&m_root};
  CPersManufacturer* m_acme = nullptr;
};

TEST_F(SaveTest, SavingTwiceWritesTheSameBytesAndClearsTheFlags) {
  Fill(3);
  m_acme->GetItem(1u)->SetAlias("changed", false);
  EXPECT_TRUE(m_acme->GetModified());
  ASSERT_TRUE(m_acme->SaveToDefaultPath());
  EXPECT_FALSE(m_acme->GetModified());
  std::string first, second;
  ASSERT_TRUE(files::ReadAll(m_acme->GetPath("xml"), first));
  ASSERT_TRUE(m_acme->SaveToDefaultPath());
  ASSERT_TRUE(files::ReadAll(m_acme->GetPath("xml"), second));
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>", 0), 0u);
  EXPECT_FALSE(fs::exists(files::TemporaryPathFor(m_acme->GetPath("xml"))));
}

// A writer killed at any moment leaves the old file or the new one, whole and readable.
TEST_F(SaveTest, KilledWriterLeavesTheOldOrTheNewFile) {
#ifdef BRAKFELD_SANITIZED
  // A sanitizer looks for memory faults in the writer, which fewer and smaller saves show as well.
  constexpr unsigned int models = 100;
  constexpr int rounds = 30;
#else
  constexpr unsigned int models = 500;
  constexpr int rounds = 120;
#endif
  std::string old_content, new_content;
  ASSERT_NO_FATAL_FAILURE(SavedThenEdited(models, old_content, new_content));
  const fs::path file = m_acme->GetPath("xml");

  // How long one save takes, so the kills spread over the whole write.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(m_acme->SaveToCustomPath(m_folder.Path() / "probe.xml", nullptr));
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  long longest = std::max<long>(200, static_cast<long>(span.count()) * 2 + 2000);

  std::mt19937 random(12345);
  unsigned int saw_old = 0, saw_new = 0;
  // Under a loaded machine the spread can miss one side; then it widens or narrows until both show.
  for (int round = 0; round < rounds || ((saw_old == 0 || saw_new == 0) && round < rounds + 280); ++round) {
    if (round >= rounds && round % 20 == 0) longest = saw_new == 0 ? longest * 2 : std::max(1L, longest / 2);
    ASSERT_TRUE(files::WriteAtomic(file, old_content));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool saved = m_acme->SaveToDefaultPath();
      _exit(saved ? 0 : 1);
    }
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, longest)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::string content;
    ASSERT_TRUE(files::ReadAll(file, content));
    ASSERT_TRUE(content == old_content || content == new_content) << "round " << round;
    if (content == old_content)
      ++saw_old;
    else
      ++saw_new;
    if (round % 20 == 0) {
      EXPECT_TRUE(Reads(models));
    }
  }
  // The kills landed both before and after the rename.
  EXPECT_GT(saw_old, 0u);
  EXPECT_GT(saw_new, 0u);
  // A leftover temporary file is not taken for a manufacturer.
  EXPECT_TRUE(Reads(models));
}

// Memory refused at any allocation of a save (a node, an attribute or a value of its document, a
// growth of its text) refuses the save: the file is the old one byte for byte, the edits stay
// marked, and the refusal is told with its reason. Once the refusal comes past the save's last
// allocation, the save writes the whole new file.
TEST_F(SaveTest, MemoryRefusedAnywhereInASaveKeepsTheOldFileAndTheEdits) {
#ifdef BRAKFELD_SANITIZED
  constexpr unsigned int models = 60;
#else
  constexpr unsigned int models = 400;
#endif
  std::string old_content, new_content;
  ASSERT_NO_FATAL_FAILURE(SavedThenEdited(models, old_content, new_content));
  const fs::path file = m_acme->GetPath("xml");
  unsigned int refused = 0;
  for (unsigned int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    m_root.Clear();
    xmlmemory::RefuseForTest(nth);
    const bool saved = m_acme->SaveToDefaultPath();
    xmlmemory::RefuseForTest(0);
    std::string content;
    ASSERT_TRUE(files::ReadAll(file, content));
    if (saved) {
      EXPECT_EQ(content, new_content);
      EXPECT_FALSE(m_acme->GetModified());
      break;
    }
    ++refused;
    ASSERT_EQ(content, old_content);
    EXPECT_TRUE(m_acme->GetModified());
    const std::vector<CCmdItem> replies = m_root.Replies();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].GetCommand(), cmd::ccSave);
    EXPECT_EQ(replies[0].GetArgument1().GetString(), "Acme");
    EXPECT_EQ(replies[0].GetArgument2().GetString(), shortage::c_not_enough_memory);
  }
  // Pages of the document and growths of its text alike.
  EXPECT_GT(refused, 5u);
  EXPECT_TRUE(Reads(models));
}

}  // namespace
