#include "app/UpdateCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/DefaultSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

namespace {

const CVersion c_program(1, 4, 34);

struct ParseCase {
  const char* text;
  int result;
  CVersion version;
  const char* link;
};

TEST(UpdateCheck, ParseReadsTheFirstRecordOfTheName) {
  const ParseCase cases[] = {
      {"Other|9|9|9|x|Brakfeld|1|4|35|link-a|", 2, {1, 4, 35}, "link-a"},
      {"Other|9|9|9|x|\nBrakfeld|1|4|35|link-a|\n", 2, {1, 4, 35}, "link-a"},
      {"Other|9|9|9|x|Brakfeld|1|4|34|link-a|", 1, {1, 4, 34}, "link-a"},
      {"Brakfeld|1|3|99|l|", 1, {1, 3, 99}, "l"},
      {"Brakfeld|2|0|0|l|", 2, {2, 0, 0}, "l"},
      {"Brakfeld|1|4|4294967295|l|", 2, {1, 4, 4294967295u}, "l"},
      // A name that merely begins with ours matches when it comes first.
      {"BrakfeldPro|3|0|0|pro|Brakfeld|1|0|0|std|", 2, {3, 0, 0}, "pro"},
      {"Brakfeld| 1| 5|  0|spaced|", 2, {1, 5, 0}, "spaced"},
      {"Brakfeld|x|5|y|odd|", 1, {0, 5, 0}, "odd"},
      // A link closed by a line end stops there instead of running into the next record.
      {"Brakfeld|1|5|0|http://h/a.zip\r\nOther|9|9|9|x|", 2, {1, 5, 0}, "http://h/a.zip"},
      {"Brakfeld|1|5|0|http://h/end", 2, {1, 5, 0}, "http://h/end"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    CUpdateCheck check("Brakfeld");
    EXPECT_EQ(check.Parse(c.text, c_program), c.result);
    EXPECT_EQ(check.GetVersion(), c.version);
    EXPECT_EQ(check.GetUrl(), c.link);
  }
}

TEST(UpdateCheck, ParseWithoutAUsableRecordKeepsNothing) {
  const std::pair<const char*, int> cases[] = {
      {"", 0},
      {"Other|9|9|9|x|", 1},
      {"<html><body>Not Found</body></html>", 1},
      // Fewer fields than a record has: never read beyond its end.
      {"Brakfeld|9|9", 1},
      {"Brakfeld|9|9|9", 1},
      {"Brakfeld|9|9\nOther|1|2|3|x|", 1},
  };
  for (const auto& [text, result] : cases) {
    SCOPED_TRACE(text);
    CUpdateCheck check("Brakfeld");
    EXPECT_EQ(check.Parse(text, c_program), result);
    EXPECT_EQ(check.GetVersion(), CVersion());
    EXPECT_EQ(check.GetUrl(), "");
  }
}

TEST(UpdateCheck, ReceiveBufferStopsAtTheLimit) {
  std::string buffer;
  std::string piece(CUpdateCheck::c_max_answer - 10, 'a');
  EXPECT_EQ(WriteMemoryCallback(piece.data(), 1, piece.size(), &buffer), piece.size());
  EXPECT_EQ(WriteMemoryCallback(piece.data(), 1, 10, &buffer), 10u);
  EXPECT_EQ(WriteMemoryCallback(piece.data(), 1, 1, &buffer), 0u);
  EXPECT_EQ(buffer.size(), CUpdateCheck::c_max_answer);
}

TEST(UpdateCheck, ShippedDefaultsNameAReservedHost) {
  const std::string url = defaults::ReadSetting(std::string(BRAKFELD_SOURCE_DIR) + "/resources/defaults.txt", "update_url");
  EXPECT_EQ(url.rfind("http://", 0), 0u) << url;
  EXPECT_NE(url.find(".invalid/versions/versions.txt"), std::string::npos) << url;

  setenv("BRAKFELD_UPDATE_URL", "http://127.0.0.1:1/x", 1);
  EXPECT_EQ(CUpdateCheck::GetListUrl(), "http://127.0.0.1:1/x");
  unsetenv("BRAKFELD_UPDATE_URL");
}

class UpdateServer : public ::testing::Test {
 protected:
  void StartServer() {
    // The system interpreter directly: a version-manager shim in PATH costs seconds per start.
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    m_server = std::make_unique<support::ServerProcess>(
        std::vector<std::string>{python, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory",
                                 m_root.Path().string()},
        std::vector<std::string>{"PYENV_VERSION=system"}, 30000);
    ASSERT_TRUE(m_server->Running());
    m_port = m_server->NumberAfter("port ");
    ASSERT_GT(m_port, 0) << m_server->FirstLine();
  }
  int Check(int port, const std::string& path = "/versions/versions.txt") {
    setenv("BRAKFELD_UPDATE_URL", ("http://127.0.0.1:" + std::to_string(port) + path).c_str(), 1);
    int result = m_check.CheckForNewVersion(c_program);
    unsetenv("BRAKFELD_UPDATE_URL");
    return result;
  }
  support::TempDir m_root{"updates"};
  std::unique_ptr<support::ServerProcess> m_server;
  int m_port = 0;
  CUpdateCheck m_check{"Brakfeld"};
};

TEST_F(UpdateServer, NewerVersionIsFound) {
  m_root.Write("versions/versions.txt", "Other|9|9|9|x|\nBrakfeld|1|4|35|http://example.org/b-1.4.35.zip|\n");
  StartServer();
  EXPECT_EQ(Check(m_port), 2);
  EXPECT_EQ(m_check.GetVersion(), CVersion(1, 4, 35));
  EXPECT_EQ(m_check.GetUrl(), "http://example.org/b-1.4.35.zip");
}

TEST_F(UpdateServer, SameVersionIsNotNewer) {
  m_root.Write("versions/versions.txt", "Brakfeld|1|4|34|http://example.org/b.zip|\n");
  StartServer();
  EXPECT_EQ(Check(m_port), 1);
  EXPECT_EQ(m_check.GetVersion(), CVersion(1, 4, 34));
}

TEST_F(UpdateServer, ErrorPagesAndOversizedAnswersCountAsNoAnswer) {
  // Just under the limit the record at the end is still read; just over it nothing is.
  const std::string record = "Brakfeld|2|0|0|big|";
  m_root.Write("versions/fits.txt", std::string(CUpdateCheck::c_max_answer - record.size(), '\n') + record);
  m_root.Write("versions/huge.txt", record + std::string(CUpdateCheck::c_max_answer, '\n'));
  StartServer();
  EXPECT_EQ(Check(m_port, "/versions/fits.txt"), 2);
  CUpdateCheck fresh("Brakfeld");
  m_check = fresh;
  EXPECT_EQ(Check(m_port, "/versions/huge.txt"), 0);
  // An error page is not a version list, whatever it holds.
  support::LogCapture log;
  EXPECT_EQ(Check(m_port, "/versions/missing.txt"), 0);
  EXPECT_EQ(log.Count("HTTP 404"), 1u) << log.Text();
  EXPECT_EQ(m_check.GetVersion(), CVersion());
  EXPECT_EQ(m_check.GetUrl(), "");
}

// A port nothing listens on refuses the connection: the check ends on that, not on its time limit.
TEST_F(UpdateServer, NothingListeningEndsOnTheRefusedConnection) {
  const support::LoopbackPort closed;
  support::LogCapture log;
  EXPECT_EQ(Check(closed.Number()), 0);
  EXPECT_EQ(log.Count("Couldn't connect to server"), 1u) << log.Text();
  EXPECT_EQ(log.Count("Timeout was reached"), 0u);
}

// A server that takes the connection and never answers: the check ends at its time limit, not
// before (only a lower bound on the time: a slow machine can only take longer).
TEST_F(UpdateServer, SilentServerEndsAtTheTimeLimit) {
  const support::LoopbackPort silent(true);
  support::LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Check(silent.Number()), 0);
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(CUpdateCheck::c_timeout_seconds * 1000 - 500));
  EXPECT_EQ(log.Count("Timeout was reached"), 1u) << log.Text();
}

}  // namespace
