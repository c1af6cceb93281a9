#include <charconv>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/steamworks/StoreState.h"

namespace engine::steamworks::detail {
namespace {

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

bool ParseFrames(std::string_view text, int& frames) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return false;
  frames = value;
  return true;
}

bool ParseCallFault(std::string_view value, CallFault& fault) {
  if (value == "io-fail") {
    fault = {CallFault::Kind::IoFail, 0};
  } else if (value == "refuse") {
    fault = {CallFault::Kind::Refuse, 0};
  } else if (value == "silent") {
    fault = {CallFault::Kind::Silent, 0};
  } else if (value.starts_with("delay:")) {
    int frames = 0;
    if (!ParseFrames(value.substr(6), frames)) return false;
    fault = {CallFault::Kind::Delay, frames};
  } else {
    return false;
  }
  return true;
}

bool ParseOne(const std::string& name, Faults& f) {
  const std::string_view n(name);
  if (n == "offline") return f.offline = true;
  if (n == "stats-refused") return f.statsRefused = true;
  if (n == "achievement-get=fail") return f.achievementGetFail = true;
  if (n == "achievement-set=fail") return f.achievementSetFail = true;
  if (n == "stat-set=fail") return f.statSetFail = true;
  if (n == "stats-store=fail") return f.statsStoreFail = true;
  if (n == "read=short") return f.readShort = true;
  if (n == "read=fail") return f.readFail = true;
  if (n == "write=fail") return f.writeFail = true;
  if (n.starts_with("delay:")) return ParseFrames(n.substr(6), f.delayFrames);
  if (n.starts_with("missing-board:") && n.size() > 14) {
    f.missingBoards.insert(std::string(n.substr(14)));
    return true;
  }
  if (n.starts_with("find=")) return ParseCallFault(n.substr(5), f.find);
  if (n.starts_with("download=")) return ParseCallFault(n.substr(9), f.download);
  if (n.starts_with("upload=")) return ParseCallFault(n.substr(7), f.upload);
  return false;
}

}  // namespace

std::string_view KnownFaultNames() {
  return "offline, stats-refused, delay:N, find=|download=|upload= io-fail|refuse|silent|delay:N, "
         "missing-board:NAME, achievement-get=fail, achievement-set=fail, stat-set=fail, stats-store=fail, "
         "read=short, read=fail, write=fail";
}

std::vector<std::string> SplitFaultList(std::string_view list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = list.find(',', start);
    const size_t end = comma == std::string_view::npos ? list.size() : comma;
    std::string name = Trim(list.substr(start, end - start));
    if (!name.empty()) names.push_back(std::move(name));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return names;
}

Faults ParseFaults(const std::vector<std::string>& names, std::string_view where) {
  Faults faults;
  for (const std::string& raw : names) {
    const std::string name = Trim(raw);
    if (name.empty()) continue;
    if (ParseOne(name, faults)) {
      faults.names.push_back(name);
    } else {
      Log::Error(fmt::format("Store: unknown fault switch '{}' in {}; the known switches are: {}", name, where,
                             KnownFaultNames()));
    }
  }
  return faults;
}

}  // namespace engine::steamworks::detail
