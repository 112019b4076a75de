// The test programs of the screens and dialogs run with the toolkit's services the program installs
// (frame/App2Toolkit.h): widgets translate through CApp's languages, play through the program's
// sound output (a support::SoundRecorder hears them) and log through CApp's logger. A harness or a
// test may install services of its own over them (PaintHarness's display, support::TestToolkit).
#include <gtest/gtest.h>

#include <memory>

#include "frame/App2Toolkit.h"

namespace {

class ProgramToolkit : public testing::Environment {
 public:
  void SetUp() override { m_toolkit = std::make_unique<CAppToolkit>(); }
  void TearDown() override { m_toolkit.reset(); }

 private:
  std::unique_ptr<CAppToolkit> m_toolkit;
};

[[maybe_unused]] testing::Environment* const g_program_toolkit = testing::AddGlobalTestEnvironment(new ProgramToolkit);

}  // namespace
