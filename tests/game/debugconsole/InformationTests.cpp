/*
 * Checks the texts that identify a build and a machine, and the report composed from them together
 * with the loaded scenes and the captured log. The tests read real values from the build and the
 * operating system, so they check shape and presence more than exact content.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/testing/TestWorld.h"
#include "game/debugconsole/BuildInfoText.h"
#include "game/debugconsole/LogCapture.h"
#include "game/debugconsole/SystemInfoSource.h"

namespace game::debugconsole {
namespace {

TEST(BuildInfo, TheBuildWritesVersionCommitTimeAndPreset) {
  engine::testing::TestWorld world;
  BuildInfoText::ResetForTests();
  EXPECT_EQ(BuildInfoText::Line1(), "Build information");  // never read from the file
  EXPECT_EQ(BuildInfoText::Line2(), engine::Application::Version());
  EXPECT_NE(BuildInfoText::Line3(), "Commit unknown");
  // Ten characters of date, the T, eight of time and the Z make 20.
  EXPECT_EQ(BuildInfoText::Line4().size(), 20u) << BuildInfoText::Line4();  // 2026-01-01T00:00:00Z
  // Ties the test to that preset; a build made with another one fails here.
  EXPECT_EQ(BuildInfoText::Line5(), "ci");
  EXPECT_EQ(engine::Application::Version().find('.') != std::string::npos, true);
}

TEST(SystemInfo, MallocBytesFollowTheHeap) {
  EXPECT_FALSE(engine::SystemInfo::DeviceName().empty());
  EXPECT_FALSE(engine::SystemInfo::OperatingSystem().empty());
  const uint64_t before = engine::SystemInfo::MallocBytesInUse();
  // 8 << 20 is 8388608 bytes. The block stays alive during the second reading, or the growth would
  // be gone.
  auto block = std::make_unique<char[]>(8 << 20);
  block[0] = 1;
  EXPECT_GE(engine::SystemInfo::MallocBytesInUse(), before + (8u << 20));
}

TEST(SystemInfoSourceTest, ComposeCarriesDeviceVersionScenesAndTheLog) {
  engine::testing::TestWorld world;
  engine::Log::SetStderrSink(false);
  LogCapture& capture = LogCapture::Instance();
  // Registered and cleared before the scene and the warning, so the log section starts with that
  // warning.
  capture.Register();
  capture.Clear();
  world.LoadEmptyScene("ReportScene");
  engine::Log::Warning("a captured warning");
  // Overrides one of the extra hooks to show that its text reaches the report.
  struct WithExtra : SystemInfoSource {
    std::string Extra1() override { return "extra one"; }
  } source;
  const std::string text = source.Compose();
  // Each part is searched for separately, so the order of the sections is not checked, only the
  // text within each part.
  for (const char* part : {"Device:\nOS: ", "Version: ", "Build: ", "extra one", "Scenes:\nReportScene", "Log:\na captured warning\n"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  EXPECT_EQ(text.find(BuildInfoText::Line4()), std::string::npos);  // the build time is not composed
  // Restored by hand because there is no fixture; the checks above do not return early, so this
  // line is reached.
  engine::Log::SetStderrSink(true);
}

}  // namespace
}  // namespace game::debugconsole
