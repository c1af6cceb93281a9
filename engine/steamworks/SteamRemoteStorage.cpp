#include "engine/steamworks/SteamRemoteStorage.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/steamworks/StoreState.h"

namespace engine::steamworks {
namespace {

using namespace detail;

// The file of a plain name; empty (reported) for a bad name.
std::filesystem::path RemoteFile(const char* fileName) {
  std::string problem;
  if (!IsPlainFileName(fileName, &problem)) {
    Log::Error(fmt::format("Store: remote file name refused: {}", problem));
    return {};
  }
  return RemoteDir() / fileName;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

}  // namespace

int32_t SteamAPI_ISteamRemoteStorage_GetFileSize(const char* fileName) {
  CountCall(__func__);
  if (!State().initialized) return 0;
  const auto file = RemoteFile(fileName);
  if (file.empty()) return 0;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > static_cast<uintmax_t>(INT32_MAX)) return 0;
  return static_cast<int32_t>(size);
}

int32_t SteamAPI_ISteamRemoteStorage_FileRead(const char* fileName, void* data, int32_t dataSize) {
  CountCall(__func__);
  StoreState& s = State();
  if (!s.initialized || !data || dataSize <= 0) return 0;
  const auto file = RemoteFile(fileName);
  if (file.empty() || s.faults.readFail) return 0;
  const auto bytes = ReadWhole(file);
  if (!bytes) return 0;
  int32_t count = static_cast<int32_t>(std::min<size_t>(bytes->size(), static_cast<size_t>(dataSize)));
  if (s.faults.readShort && count > 0) --count;
  std::memcpy(data, bytes->data(), static_cast<size_t>(count));
  return count;
}

bool SteamAPI_ISteamRemoteStorage_FileWrite(const char* fileName, const void* data, int32_t dataSize) {
  CountCall(__func__);
  StoreState& s = State();
  if (!s.initialized || dataSize < 0 || (!data && dataSize > 0)) return false;
  const auto file = RemoteFile(fileName);
  if (file.empty() || s.faults.writeFail) return false;
  try {
    Paths::EnsureDirectory(RemoteDir());
    AtomicFile::Write(file, std::string_view(static_cast<const char*>(data), static_cast<size_t>(dataSize)));
    return true;
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Store: remote file '{}' cannot be written: {}", file.string(), e.what()));
    return false;
  }
}

}  // namespace engine::steamworks
