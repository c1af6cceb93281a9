/*
 * Builds a plain-text report of the running system from the clock, the device, the build, the
 * scenes and the captured log. Compose joins the parts through the virtual methods, so a subclass
 * that overrides one part changes the whole text too. The class keeps no state; the parts are
 * gathered again on every call.
 */
#include "game/debugconsole/SystemInfoSource.h"

#include <ctime>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SystemInfo.h"
#include "game/debugconsole/BuildInfoText.h"
#include "game/debugconsole/LogCapture.h"

namespace game::debugconsole {

std::string SystemInfoSource::CurrentTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The formatted time takes 19 characters and a terminator for a four-digit year, so 32 bytes
  // hold it.
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string SystemInfoSource::Device() {
  using engine::SystemInfo;
  return "OS: " + SystemInfo::OperatingSystem() + "\n" + fmt::format("Type: {}", SystemInfo::DeviceTypeName(SystemInfo::DeviceType())) +
         "\nModel: " + SystemInfo::DeviceModel() + "\nName: " + SystemInfo::DeviceName();
}

std::string SystemInfoSource::AppVersion() { return engine::Application::Version(); }
std::string SystemInfoSource::BuildLine2() { return BuildInfoText::Line2(); }
std::string SystemInfoSource::BuildLine4() { return BuildInfoText::Line4(); }
std::string SystemInfoSource::BuildLine5() { return BuildInfoText::Line5(); }
std::string SystemInfoSource::Extra1() { return {}; }
std::string SystemInfoSource::Extra2() { return {}; }

std::string SystemInfoSource::Scenes() {
  std::string out;
  for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
    // The separator depends on the index, not on the scene, so a null scene still leaves an empty
    // line: A, null, C gives "A\n\nC".
    if (i > 0) out += "\n";
    if (engine::Scene* scene = engine::SceneManager::GetSceneAt(i)) out += scene->Name();
  }
  return out;
}

std::string SystemInfoSource::Log() {
  std::string out;
  bool first = true;
  for (const LogEntry& entry : LogCapture::Instance().Entries()) {
    if (!first) out += "\n";
    first = false;
    out += entry.Message + "\n" + entry.StackTrace;
  }
  return out;
}

std::string SystemInfoSource::Compose() {
  // With Extra1 and Extra2 empty, their separators remain as two blank lines before "Scenes:".
  return CurrentTime() + "\nDevice:\n" + Device() + "\nVersion: " + AppVersion() + "\nBuild: " + BuildLine2() + "\n" + Extra1() + "\n" +
         Extra2() + "\nScenes:\n" + Scenes() + "\nLog:\n" + Log();
}

}  // namespace game::debugconsole
