#pragma once
// Runs the game executable on an input script and a data folder of its own, and reads back what it
// logged: its exit code, every line, and the trace of the flow states that ran (one "run" line per
// state, in order).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

struct GameRun {
  int exitCode = -1;
  std::vector<std::string> lines;
  std::vector<std::string> states;

  bool Logged(const std::string& text) const {
    for (const std::string& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  int CountPrefix(const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

// prefix: put in front of the command (a virtual display); options: the game's options besides
// --data-dir and --input-script; settings: the saved settings' JSON text, or empty.
inline GameRun RunGame(const std::string& name, const std::string& script, const std::string& options,
                       const std::string& settings = {}, const std::string& prefix = {}) {
  const std::filesystem::path dir = std::filesystem::path(TM_E2E_WORK_DIR) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data" / "config");
  if (!settings.empty()) {
    std::string escaped;
    for (char c : settings) {
      if (c == '"') escaped += '\\';
      escaped += c;
    }
    std::ofstream(dir / "data" / "config" / "prefs.json") << "{\"throwmerge.settings\":\"" << escaped << "\"}";
  }
  std::ofstream(dir / "script.txt") << script;
  const std::filesystem::path log = dir / "log.txt";
  const std::string command = prefix + " \"" + std::string(TM_THROWMERGE) + "\" " + options + " --data-dir \"" +
                              (dir / "data").string() + "\" --input-script \"" + (dir / "script.txt").string() + "\" > \"" +
                              log.string() + "\" 2>&1";
  GameRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    run.lines.push_back(line);
    const std::string marker = "[GameFlow] game::";
    const size_t at = line.find(marker);
    if (at != std::string::npos && line.find("| run") != std::string::npos) {
      const size_t start = at + marker.size();
      run.states.push_back(line.substr(start, line.find(' ', start) - start));
    }
  }
  return run;
}

// A key pressed at a time (seconds) for a tenth of a second, as script lines.
inline std::string Key(double seconds, const std::string& key) {
  std::ostringstream out;
  out << seconds << " <Keyboard>/" << key << " 1\n" << seconds + 0.1 << " <Keyboard>/" << key << " 0\n";
  return out.str();
}

}  // namespace e2e
