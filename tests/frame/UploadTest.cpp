/*
 * Exercises the FTP upload end to end against a test server, then checks both the reported error
 * and the files left in the server's root folder. The Upload tests build a transfer thread
 * directly and wait for it to finish. The UploadManagerTest tests hand command records to the
 * manager and tick its clock until it is idle again. In both, the target address travels through
 * an environment variable that is read when the options object is built, so the variable has to be
 * set first. The send speed cap is static and shared by all transfers, which is why the fixture
 * resets it after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "core/CmdItem.h"
#include "core/Files.h"
#include "frame/Options.h"
#include "frame/UploadManager.h"
#include "frame/UploadThread.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "tests/support/AppServices.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/FtpServer.h"
#include "tests/support/LoopbackPort.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
  std::string text;
  files::ReadAll(path, text);
  return text;
}

using support::FtpServer;
using support::RandomText;

class Upload : public testing::Test {
 protected:
  // Both settings belong to the process and not to the fixture, so without this a cap or address
  // from one test would carry over into the next.
  void TearDown() override {
    unsetenv("BRAKFELD_UPLOAD_URL");
    CUploadThread::SetMaxSendSpeed(0);
  }

  // Options whose upload address is `url`, as a user's environment would set it.
  std::unique_ptr<COptions> OptionsFor(const std::string& url) {
    // The last argument 1 overwrites an address set earlier, which matters to tests that build
    // options several times.
    setenv("BRAKFELD_UPLOAD_URL", url.c_str(), 1);
    return std::make_unique<COptions>(nullptr);
  }

  // The name is fixed, so a second call within a test replaces the content behind a path returned
  // earlier.
  fs::path WriteFile(const std::string& content) { return m_files.Write("upload.xml", content); }

  // Runs one transfer to its end; the thread's error.
  TUploadError Run(COptions* options, const fs::path& file, CURL* handle) {
    // Constructing the thread object is enough to start the transfer; no separate start call is
    // made. The wait uses EXPECT because the ASSERT macros return without a value and cannot be
    // used in a function that returns an error.
    CUploadThread thread(nullptr, handle, file.string(), options);
    EXPECT_TRUE(support::WaitFor([&] { return thread.GetFinished(); }, 20000));
    return thread.GetError();
  }

  support::AppServices m_services;
  support::TempDir m_files{"uploadfiles"};
};

// Used with regex_match, which must cover the whole name: "abcdefgh.xml" passes, while
// "while_uploading_abcdefgh.xml" does not, so a leftover temporary file fails the check.
const std::regex c_final_name("[a-y]{8}\\.xml");

}  // namespace

TEST_F(Upload, FileArrivesUnderItsFinalNameAndNoTemporaryIsLeft) {
  FtpServer server;
  ASSERT_TRUE(server.Running());
  auto options = OptionsFor(server.Url());
  CURL* handle = curl_easy_init();
  // The second round sends an empty file, which must still arrive as a file of 0 bytes and not be
  // skipped or reported as an error.
  for (const std::string& content : {std::string("<personalities/>\n"), std::string()}) {
    SCOPED_TRACE(content.size());
    // Clears the result of the previous round, so that the count of one below refers to this round
    // alone.
    for (const auto& entry : fs::directory_iterator(server.Root())) fs::remove(entry.path());
    EXPECT_EQ(Run(options.get(), WriteFile(content), handle), UPLOAD_ERROR_NONE);
    std::vector<std::string> names = support::FileNames(server.Root());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], c_final_name)) << names[0];
    EXPECT_EQ(ReadWhole(server.Root() / names[0]), content);
  }
  curl_easy_cleanup(handle);
}

TEST_F(Upload, FailuresAreErrorsTheUserIsTold) {
  FtpServer server;
  // Login succeeds on this server but storing a file is refused, so the error must be the transfer
  // one and not the login one.
  FtpServer read_only("elr");
  ASSERT_TRUE(server.Running() && read_only.Running());
  // A folder the process may write: only the FTP-only rule keeps a file:// upload out of it.
  const support::TempDir writable("uploadtarget");
  const support::LoopbackPort closed;
  struct Case {
    const char* what;
    std::string url;
    TUploadError error;
  };
  const Case cases[] = {
      {"wrong password", server.Url(RandomText(12)), UPLOAD_ERROR_LOGIN},
      {"refused STOR", read_only.Url(), UPLOAD_ERROR_TRANSFER},
      {"nothing listening", "ftp://someone:x@127.0.0.1:" + std::to_string(closed.Number()) + "/", UPLOAD_ERROR_CONNECT},
      // The reserved .invalid domain never resolves: told apart from a server that does not answer.
      {"a name without an address", "ftp://someone:x@upload.nowhere.invalid/", UPLOAD_ERROR_RESOLVE},
      {"not an FTP address", "file://" + writable.Path().string() + "/", UPLOAD_ERROR_TRANSFER},
  };
  // One handle serves all the cases in turn, so anything a failed run left behind in it would show
  // up in the next case's error.
  CURL* handle = curl_easy_init();
  const fs::path file = WriteFile("<personalities/>\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto options = OptionsFor(c.url);
    EXPECT_EQ(Run(options.get(), file, handle), c.error);
  }
  curl_easy_cleanup(handle);
  // Checked once after the loop: no case may leave a file behind, neither under a final nor under
  // a temporary name.
  EXPECT_TRUE(support::FileNames(server.Root()).empty());
  EXPECT_TRUE(support::FileNames(read_only.Root()).empty());
  EXPECT_TRUE(support::FileNames(writable.Path()).empty());
}

TEST_F(Upload, MissingFileOrHandleIsAnError) {
  FtpServer server;
  auto options = OptionsFor(server.Url());
  CURL* handle = curl_easy_init();
  EXPECT_EQ(Run(options.get(), m_files.Path() / "missing.xml", handle), UPLOAD_ERROR_PREPARE);
  // The file exists this time, so the null handle is the only possible cause of the error.
  EXPECT_EQ(Run(options.get(), WriteFile("x"), nullptr), UPLOAD_ERROR_PREPARE);
  curl_easy_cleanup(handle);
  EXPECT_TRUE(support::FileNames(server.Root()).empty());
}

TEST_F(Upload, CancelDuringAThrottledTransferEndsCleanlyAndRemovesTheTemporaryFile) {
  FtpServer server;
  ASSERT_TRUE(server.Running());
  auto options = OptionsFor(server.Url());
  CUploadThread::SetMaxSendSpeed(256 * 1024);
  // The file is 4 MiB, 16 times the cap of 256 KiB, so the transfer is still far from its end when
  // the cancel comes.
  const fs::path file = WriteFile(std::string(4 * 1024 * 1024, 'x'));
  CURL* handle = curl_easy_init();
  {
    // The inner scope destroys the thread before the handle it was given is cleaned up.
    CUploadThread thread(nullptr, handle, file.string(), options.get());
    // Waiting for some progress makes sure that the temporary file already exists on the server
    // when its name is checked.
    ASSERT_TRUE(support::WaitFor([&] { return thread.GetProgress() > 0.02f; }, 10000));
    std::vector<std::string> names = support::FileNames(server.Root());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex("while_uploading_[a-y]{8}\\.xml"))) << names[0];
    // Cancel is static and names no thread, so it has to be called while the transfer is running.
    // A cancelled transfer counts as no error; progress below 1 shows that it did not simply
    // complete.
    CUploadThread::Cancel();
    ASSERT_TRUE(support::WaitFor([&] { return thread.GetFinished(); }, 15000));
    EXPECT_EQ(thread.GetError(), UPLOAD_ERROR_NONE);
    EXPECT_LT(thread.GetProgress(), 1.0f);
  }
  curl_easy_cleanup(handle);
  EXPECT_TRUE(support::WaitFor([&] { return support::FileNames(server.Root()).empty(); }, 10000));
}

TEST(UploadNames, EightLettersFromAToYAndNoRepeatsWithinASecond) {
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    const std::string name = CUploadThread::CreateFilename();
    EXPECT_TRUE(std::regex_match(name, c_final_name)) << name;
    names.insert(name);
  }
  // A set drops duplicates, so 200 entries after 200 inserts prove that no name came twice.
  EXPECT_EQ(names.size(), 200u);
}

// The engine side of the upload, driven by hand: records in, ticks, state and error out.
class UploadManagerTest : public Upload {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.Running());
    m_options = OptionsFor(m_server.Url());
    CPersManufacturer* user = m_library.AddManufacturer("Acme", true);
    user->AddModel("Spot One");
    user->AddModel("Wash Two");
    // The same model name under a manufacturer not flagged as the user's, so that a request for it
    // can only be turned down because of the manufacturer.
    m_library.AddManufacturer("Factory Only", false)->AddModel("Spot One");
    m_manager = std::make_unique<CUploadManager>(nullptr);
    m_manager->SetManagers(&m_library, m_options.get());
  }

  void Request(const std::string& manufacturer, const std::string& model) {
    CCmdItem item(rcp::UploadManager, cmd::ccUpload);
    item.SetArgument1(CArg(manufacturer));
    item.SetArgument2(CArg(model));
    m_manager->Receive(item);
  }

  // The clock is ticked while waiting, because the manager takes note of the end of a transfer in
  // its ticks.
  bool TickUntilIdle() {
    return support::WaitFor([&] { return m_manager->GetState() == CUploadManager::c_state_idle; }, 20000,
                            [&] { m_manager->OnClock(0.025f); });
  }

  // The manager is declared last and so destroyed first, while the library and options it holds
  // pointers to still exist.
  FtpServer m_server;
  std::unique_ptr<COptions> m_options;
  CPersManager m_library{nullptr};
  std::unique_ptr<CUploadManager> m_manager;
};

TEST_F(UploadManagerTest, FindsTheUserModelIgnoringCaseAndSendsOnlyIt) {
  EXPECT_EQ(m_manager->GetState(), CUploadManager::c_state_idle);
  EXPECT_EQ(m_manager->GetProgress(), 1.0f);
  Request("ACME", "wash two");
  EXPECT_EQ(m_manager->GetState(), CUploadManager::c_state_uploading);
  ASSERT_TRUE(TickUntilIdle());
  EXPECT_EQ(m_manager->GetError(), UPLOAD_ERROR_NONE);
  const fs::path copy = fs::path(CApp::GetPathApplicationData()) / "Cache" / "upload.xml";
  EXPECT_EQ(m_manager->GetUploadFile(), copy.string());
  std::vector<std::string> names = support::FileNames(m_server.Root());
  ASSERT_EQ(names.size(), 1u);
  const std::string sent = ReadWhole(m_server.Root() / names[0]);
  EXPECT_EQ(sent, ReadWhole(copy));
  EXPECT_NE(sent.find("Wash Two"), std::string::npos);
  EXPECT_EQ(sent.find("Spot One"), std::string::npos);
}

// The notes that come before the request are in the copy sent, not in the library's model, and
// belong to that one request only.
TEST_F(UploadManagerTest, ChangeNotesGoIntoTheCopySentOnly) {
  CPersModel* model = m_library.GetItem("Acme", true)->GetItem("Wash Two");
  ASSERT_NE(model, nullptr);
  const unsigned entries = model->GetCountChange();
  CCmdItem notes(rcp::UploadManager, cmd::ccAddChange);
  notes.SetArgument1(CArg(std::string("Ann")));
  notes.SetArgument2(CArg(std::string("fixed the dimmer")));
  m_manager->Receive(notes);
  Request("Acme", "Wash Two");
  // Compared right after the request and again after the transfer, so that neither step may add
  // the notes to the library's model.
  EXPECT_EQ(model->GetCountChange(), entries);
  ASSERT_TRUE(TickUntilIdle());
  EXPECT_EQ(m_manager->GetError(), UPLOAD_ERROR_NONE);
  std::vector<std::string> names = support::FileNames(m_server.Root());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_NE(ReadWhole(m_server.Root() / names[0]).find("fixed the dimmer"), std::string::npos);
  EXPECT_EQ(model->GetCountChange(), entries);

  Request("Acme", "Wash Two");
  ASSERT_TRUE(TickUntilIdle());
  // Reads the local copy, since the server now holds the files of both requests.
  EXPECT_EQ(ReadWhole(m_manager->GetUploadFile()).find("fixed the dimmer"), std::string::npos) << "used once";
}

TEST_F(UploadManagerTest, UnknownOrFactoryManufacturersAreDropped) {
  Request("Factory Only", "Spot One");
  Request("Nobody", "Spot One");
  EXPECT_EQ(m_manager->GetState(), CUploadManager::c_state_idle);
  // An unknown model sends the whole manufacturer.
  Request("acme", "no such model");
  ASSERT_TRUE(TickUntilIdle());
  std::vector<std::string> names = support::FileNames(m_server.Root());
  ASSERT_EQ(names.size(), 1u);
  const std::string sent = ReadWhole(m_server.Root() / names[0]);
  EXPECT_NE(sent.find("Spot One"), std::string::npos);
  EXPECT_NE(sent.find("Wash Two"), std::string::npos);
}

TEST_F(UploadManagerTest, SecondRequestWhileOneRunsIsDropped) {
  CUploadThread::SetMaxSendSpeed(64 * 1024);
  Request("Acme", "Spot One");
  ASSERT_EQ(m_manager->GetState(), CUploadManager::c_state_uploading);
  // Received while the first upload is still in progress. Reading the copy afterwards shows that
  // the dropped request did not overwrite it either.
  Request("Acme", "Wash Two");
  const std::string copy = ReadWhole(m_manager->GetUploadFile());
  EXPECT_NE(copy.find("Spot One"), std::string::npos);
  EXPECT_EQ(copy.find("Wash Two"), std::string::npos);
  ASSERT_TRUE(TickUntilIdle());
  std::vector<std::string> names = support::FileNames(m_server.Root());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(ReadWhole(m_server.Root() / names[0]).find("Wash Two"), std::string::npos);
}

TEST_F(UploadManagerTest, CancelRequestStopsTheUploadWithoutError) {
  // The lowest cap above zero keeps the small file from getting through before the cancel is
  // received.
  CUploadThread::SetMaxSendSpeed(1);
  Request("Acme", "Spot One");
  CCmdItem cancel(rcp::UploadManager, cmd::ccCancelUpload);
  m_manager->Receive(cancel);
  ASSERT_TRUE(TickUntilIdle());
  EXPECT_EQ(m_manager->GetError(), UPLOAD_ERROR_NONE);
  EXPECT_TRUE(support::WaitFor([&] { return support::FileNames(m_server.Root()).empty(); }, 10000));
}

TEST_F(UploadManagerTest, ConnectionFailureIsKeptAsTheLastError) {
  const support::LoopbackPort closed;
  // The assignment destroys the options the manager still points to, so the new ones must be
  // handed over before the next record or tick.
  m_options = OptionsFor("ftp://someone:x@127.0.0.1:" + std::to_string(closed.Number()) + "/");
  m_manager->SetManagers(&m_library, m_options.get());
  Request("Acme", "Spot One");
  ASSERT_TRUE(TickUntilIdle());
  EXPECT_EQ(m_manager->GetError(), UPLOAD_ERROR_CONNECT);
}

TEST_F(UploadManagerTest, AModelThatCannotBeWrittenEndsTheUploadWithAnErrorAndSendsNothing) {
  // A plain file where the "Cache" folder belongs: the copy to send cannot be written.
  const fs::path cache = fs::path(CApp::GetPathApplicationData()) / "Cache";
  // The qualifier is needed: the fixture's own WriteFile hides this one and would write into the
  // upload folder.
  support::WriteFile(cache, "in the way");
  Request("Acme", "Spot One");
  // Ended at once: no transfer was started for a file that is not there.
  EXPECT_EQ(m_manager->GetState(), CUploadManager::c_state_idle);
  EXPECT_EQ(m_manager->GetError(), UPLOAD_ERROR_PREPARE);
  // Further ticks must not start the transfer late.
  for (int i = 0; i < 10; ++i) m_manager->OnClock(0.025f);
  EXPECT_TRUE(support::FileNames(m_server.Root()).empty());
}
