#pragma once
// The toolkit's services for one test, installed from construction to destruction over whatever
// was installed before: a display the test sets, the sounds played and the entries logged kept in
// order, translation by a function the test gives (texts as they stand without one), and a
// platform that is not macOS, with no resource folders.
//
//   support::TestToolkit toolkit;                  // normal density, monitor 1920 x 1080
//   toolkit.retina = true;                         // widgets built from now on double their sizes
//   toolkit.translate = [](const std::string& text, bool upper) { return upper ? "JA" : "Ja"; };
//   window.Click(button_centre);
//   EXPECT_EQ(toolkit.Played(), std::vector<std::string>{"positive"});
//   EXPECT_EQ(toolkit.LogCount("Skipping"), 1u);
//
// Header-only: for any test program that links the toolkit (ui).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/ToolkitServices.h"

namespace support {

class TestToolkit final : public IToolkitDisplay,
                          public IToolkitSounds,
                          public IToolkitLog,
                          public IToolkitTranslator,
                          public IToolkitPlatform {
 public:
  TestToolkit() = default;
  TestToolkit(const TestToolkit&) = delete;
  TestToolkit& operator=(const TestToolkit&) = delete;

  bool retina = false;
  uint32_t monitor_width = 1920;
  uint32_t monitor_height = 1080;
  std::function<std::string(const std::string& text, bool upper)> translate;
  bool mac = false;
  std::string resources_shared;
  std::string resources_specific;

  const std::vector<std::string>& Played() const { return m_played; }
  void ClearPlayed() { m_played.clear(); }
  // Everything logged so far, one "[source] text" line an entry, whatever its level.
  const std::string& LogText() const { return m_log; }
  std::size_t LogCount(const std::string& needle) const {
    std::size_t count = 0;
    for (auto at = m_log.find(needle); at != std::string::npos; at = m_log.find(needle, at + needle.size())) ++count;
    return count;
  }

  bool GetRetina() const override { return retina; }
  uint32_t GetMonitorWidth() const override { return monitor_width; }
  uint32_t GetMonitorHeight() const override { return monitor_height; }
  void Play(const std::string& name) override { m_played.push_back(name); }
  void Log(const std::string& source, const std::string& text, int) override {
    m_log += "[" + source + "] " + text + "\n";
  }
  std::string Translate(const std::string& text, bool upper) const override {
    return translate ? translate(text, upper) : text;
  }
  bool IsMacOs() const override { return mac; }
  std::string GetPathResourcesShared() const override { return resources_shared; }
  std::string GetPathResourcesSpecific() const override { return resources_specific; }

 private:
  std::vector<std::string> m_played;
  std::string m_log;
  CToolkitScope m_scope{CToolkitServices{this, this, this, this, this}};
};

}  // namespace support
