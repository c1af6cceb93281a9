// masterdata-builder SOURCE_DIR OUTPUT: builds the master-data image from the authored JSON tables,
// validates it and writes it. An image with validation failures is never written (exit 1, one line
// per failure naming the table and the key); bad usage, unreadable sources or a failed write exit 2.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "game/masterdata/MasterDataFormatException.h"
#include "game/masterdata/MasterDatabase.h"
#include "tools/masterdata-builder/MasterSource.h"

namespace {

// Writes bytes to a temporary file beside target and renames it over target.
bool WriteAtomically(const std::filesystem::path& target, const std::vector<std::byte>& bytes, std::string& error) {
  std::error_code code;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), code);
  const std::filesystem::path temporary = target.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      error = "cannot write " + temporary.string();
      std::filesystem::remove(temporary, code);
      return false;
    }
  }
  std::filesystem::rename(temporary, target, code);
  if (code) {
    error = "cannot replace " + target.string() + ": " + code.message();
    std::filesystem::remove(temporary, code);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: masterdata-builder SOURCE_DIR OUTPUT\n");
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path output = argv[2];
  std::vector<std::byte> image;
  try {
    image = game::MasterSource::BuildImage(source);
    const game::ValidationReport report = game::MasterDatabase(image).Validate();
    if (!report.IsValid()) {
      for (const game::ValidationFailure& failure : report.Failures()) {
        std::fprintf(stderr, "masterdata-builder: table '%s' (%s): %s\n", failure.tableName.c_str(), failure.rowType.c_str(),
                     failure.message.c_str());
      }
      std::fprintf(stderr, "masterdata-builder: %zu validation failure(s); %s not written\n", report.Failures().size(),
                   output.string().c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "masterdata-builder: %s\n", e.what());
    return 2;
  }
  std::string error;
  if (!WriteAtomically(output, image, error)) {
    std::fprintf(stderr, "masterdata-builder: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
