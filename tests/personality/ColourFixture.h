#pragma once
// Shared pieces of the colour library tests: an engine root that hands over what climbs up to it, colour
// files written into temporary folders, and the colour manager's log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Context.h"
#include "personality/ColourManager.h"
#include "tests/personality/FakeRoot.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace colourtest {

// The engine root of the tests, handing over what reached it.
class CFakeEngine : public testpers::CFakeRoot {
 public:
  std::vector<CCmdItem> Take() {
    std::vector<CCmdItem> items = Items();
    Clear();
    return items;
  }
};

inline bool IsNotify(const CCmdItem& item, TCmdRecepient recepient, unsigned code, int index = -1) {
  return item.GetRecepient() == recepient && item.GetCommand() == cmd::Notify &&
         static_cast<unsigned>(item.GetArgument()) == code && item.GetIndex() == index;
}

struct Colour {
  std::string label;
  std::string text;
};
struct Library {
  std::string attributes;  // written as they stand into the library element
  std::vector<Colour> colours;
};

inline std::string ColourFile(const std::vector<Library>& libraries) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<show>\n <libraries>\n";
  for (const Library& library : libraries) {
    xml += "  <library " + library.attributes + ">\n";
    for (const Colour& colour : library.colours)
      xml += "   <colour label=\"" + colour.label + "\">" + colour.text + "</colour>\n";
    xml += "  </library>\n";
  }
  return xml + " </libraries>\n</show>\n";
}

// Temporary shared resources and common data folders, a logger of its own, version 1.4.34.
class ColourFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    m_context.version.Give(CVersion(1, 4, 34));
    m_log = std::make_unique<support::LogCapture>();
  }
  void TearDown() override { m_log.reset(); }
  CContext m_context;

  std::filesystem::path Resources() const { return m_resources.Path(); }
  std::filesystem::path Common() const { return m_common.Path(); }
  std::filesystem::path ColoursFolder() const { return Common() / "Colours"; }
  // Marks the factory copy as current so that a manager does not refresh it.
  void UpToDate() { m_common.Write("Colours/version.txt", "1.4.34"); }

  std::unique_ptr<CColourManager> Loaded() {
    auto manager = std::make_unique<CColourManager>(&m_engine, Resources(), Common());
    manager->Load();
    return manager;
  }

  // The messages logged so far under the colour manager's source.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream in(m_log->Text());
    const std::string tag = "[ColourManager] ";
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find(tag);
      if (at != std::string::npos) lines.push_back(line.substr(at + tag.size()));
    }
    return lines;
  }
  std::size_t Count(const std::string& message) {
    std::size_t count = 0;
    for (const std::string& line : LogLines()) count += line == message;
    return count;
  }
  bool Logged(const std::string& message) { return Count(message) > 0; }

  CFakeEngine m_engine;  // first, so that it outlives the managers of a test
  support::TempDir m_resources{"colour-resources"};
  support::TempDir m_common{"colour-common"};
  std::unique_ptr<support::LogCapture> m_log;
};

}  // namespace colourtest
