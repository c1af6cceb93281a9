#pragma once
// The bundle packer: turns each content/bundles/<name>/ folder into the encrypted asset bundle
// <name>.bundle, and lists the bundles in the build's content catalogue.
//
// A bundle is a zip archive of the folder's files under their paths, plus a catalog.json mapping
// keys to entries: a file's key is its path without the extension, unless the folder's own
// catalog.json names another key for it. Keys must be valid asset keys and unique. The archive
// is then encrypted whole (DecryptingBundleStream's keystream, salt = the bundle name).
//
// The password is the "bundlePassword" application setting in <output>/settings/application.json:
// the given password when one is given (THROWMERGE_BUNDLE_PASSWORD at build time), else the one
// the file already holds, else a new random one. It is never printed.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BundlePacker {
 public:
  struct Packed {
    std::string name;
    std::vector<uint8_t> bytes;     // the encrypted bundle
    std::vector<std::string> keys;  // sorted
  };

  // The plain zip archive of folder with its catalogue; throws std::runtime_error naming the problem.
  static std::vector<uint8_t> ZipFolder(const std::filesystem::path& folder, std::vector<std::string>& keys);
  // Zips and encrypts folder as the bundle `name`.
  static Packed Pack(const std::filesystem::path& folder, const std::string& name, std::string_view password);
  // Lower-case hex SHA-256 of bytes.
  static std::string Sha256(const std::vector<uint8_t>& bytes);
  // The password as described above, written to settingsFile when it is new or changed.
  static std::string SettlePassword(const std::filesystem::path& settingsFile, std::optional<std::string> given);
  // Packs every folder of sourceDir into outputDir/bundles/ (rewriting only changed files, removing
  // bundles whose folder is gone) and writes the "bundles" of outputDir/catalog.json, keeping its
  // other members. baseUrl ("" for none) plus the file name gives each bundle's download address.
  static void PackAll(const std::filesystem::path& sourceDir, const std::filesystem::path& outputDir,
                      std::string_view password, std::string_view baseUrl);
};

}  // namespace game
