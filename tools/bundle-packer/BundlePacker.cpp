/*
 * Builds encrypted bundles from source folders and keeps an output folder and its catalogue in
 * step with them. For each folder, PackAll has Pack zip it through ZipFolder and encrypt the
 * archive, then records the hash of the encrypted bytes along with the keys. The password comes in
 * as an argument, so a caller settles it with SettlePassword first. Names and files are sorted and
 * entry times are fixed, so unchanged sources and password give unchanged bytes, and
 * WriteIfChanged can leave existing files alone. Problems found here are thrown as
 * std::runtime_error with the place in the message.
 */
#include "tools/bundle-packer/BundlePacker.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/Stream.h"
#include "engine/core/AtomicFile.h"
#include "game/services/assetbundles/DecryptingBundleStream.h"
#include "game/services/assetbundles/EncryptedBundleResource.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The same name serves three places: a folder's optional key list, the catalogue entry inside each
// bundle, and the catalogue of the output folder.
constexpr const char* CatalogueName = "catalog.json";
constexpr const char* BundleExtension = ".bundle";
// Entries carry a fixed time, so the same sources always give the same bundle.
constexpr time_t EntryTime = 1262304000;  // 2010-01-01

// An empty file gives an empty string: copying nothing marks only the string stream as failed, and
// that is not checked.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("cannot open {}", file.string()));
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) throw std::runtime_error(fmt::format("cannot read {}", file.string()));
  return buffer.str();
}

// Rethrows the key error as std::runtime_error with the file or folder in front, since the key
// alone would not say where it came from.
void CheckKey(const std::string& key, const std::string& where) {
  try {
    engine::AssetDatabase::CheckKey(key);
  } catch (const engine::InvalidKeyException& e) {
    throw std::runtime_error(fmt::format("{}: {}", where, e.what()));
  }
}

// Writes bytes to file unless it already holds them.
void WriteIfChanged(const fs::path& file, std::string_view bytes) {
  std::error_code ec;
  // The size is compared first, so a file of another length is never read. The error code makes a
  // missing file count as different instead of throwing.
  if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == bytes.size() && ReadFile(file) == bytes) return;
  fs::create_directories(file.parent_path(), ec);
  engine::AtomicFile::Write(file, bytes);
}

struct ZipWriter {
  zip_source_t* buffer = nullptr;
  zip_t* archive = nullptr;
  std::vector<std::string> held;  // entry bytes, alive until the archive is closed

  ZipWriter() {
    zip_error_t error;
    zip_error_init(&error);
    buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) throw std::runtime_error(fmt::format("zip: {}", zip_error_strerror(&error)));
    // Opening the archive hands one reference to it, and closing or discarding drops that
    // reference. This second one keeps the buffer alive for Finish to read.
    zip_source_keep(buffer);
    archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error(fmt::format("zip: {}", zip_error_strerror(&error)));
  }
  ~ZipWriter() {
    // The archive is still set only if Finish was not reached or its close failed; discarding
    // drops it without writing.
    if (archive) zip_discard(archive);
    if (buffer) zip_source_free(buffer);
  }

  void Add(const std::string& name, std::string bytes) {
    held.push_back(std::move(bytes));
    const std::string& data = held.back();
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (!source) throw std::runtime_error(fmt::format("zip: {}", zip_strerror(archive)));
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive takes over the source only when the add succeeds, so after a failure it must
      // be freed here.
      zip_source_free(source);
      throw std::runtime_error(fmt::format("zip: cannot add {}: {}", name, zip_strerror(archive)));
    }
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), EntryTime, 0);
  }

  // Call once, after the last Add: closing is what writes the archive into the buffer. The pointer
  // is then cleared because a closed archive must not be discarded by the destructor.
  std::vector<uint8_t> Finish() {
    if (zip_close(archive) != 0) throw std::runtime_error(fmt::format("zip: {}", zip_strerror(archive)));
    archive = nullptr;
    std::vector<uint8_t> bytes;
    if (zip_source_open(buffer) != 0) throw std::runtime_error("zip: the archive cannot be read back");
    uint8_t chunk[1 << 16];
    // Declared outside the loop so that the end of the data (0) can be told from a read error
    // (negative) after the source is closed.
    zip_int64_t n;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    zip_source_close(buffer);
    if (n < 0) throw std::runtime_error("zip: the archive cannot be read back");
    return bytes;
  }
};

}  // namespace

std::vector<uint8_t> BundlePacker::ZipFolder(const fs::path& folder, std::vector<std::string>& keys) {
  // Turned round from the authored file, which maps key to path, because the lookup below starts
  // from a file's path.
  std::map<std::string, std::string> authored;  // path -> key
  const fs::path authoredFile = folder / CatalogueName;
  if (fs::is_regular_file(authoredFile)) {
    Json j;
    try {
      j = Json::parse(ReadFile(authoredFile));
    } catch (const Json::parse_error& e) {
      throw std::runtime_error(fmt::format("{}: {}", authoredFile.string(), e.what()));
    }
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_object()) {
      // Doubled braces are the format library's escape for single ones.
      throw std::runtime_error(fmt::format("{}: a catalogue is {{\"keys\": {{\"<key>\": \"<path>\"}}}}", authoredFile.string()));
    }
    for (auto it = j["keys"].begin(); it != j["keys"].end(); ++it) {
      if (!it->is_string()) throw std::runtime_error(fmt::format("{}: the path of '{}' must be a string", authoredFile.string(), it.key()));
      authored[it->get<std::string>()] = it.key();
    }
  }
  std::vector<std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    const std::string relative = fs::relative(item.path(), folder).generic_string();
    // Only the catalogue at the top of the folder is left out; one in a subfolder is packed like
    // any other file.
    if (relative != CatalogueName) files.push_back(relative);
  }
  // Directory order is unspecified. Sorting fixes the entry order and is required by the binary
  // search below.
  std::sort(files.begin(), files.end());
  for (const auto& [path, key] : authored) {
    if (!std::binary_search(files.begin(), files.end(), path)) {
      throw std::runtime_error(fmt::format("{}: '{}' names the file '{}', which the folder lacks", authoredFile.string(), key, path));
    }
  }
  Json catalogue = {{"keys", Json::object()}};
  std::map<std::string, std::string> entryOfKey;
  for (const auto& path : files) {
    CheckKey(path, (folder / path).string());
    auto named = authored.find(path);
    // Without an authored key, "icons/star.png" becomes "icons/star". A neighbouring
    // "icons/star.json" would get the same key and be refused below, unless the catalogue renames
    // one of them.
    std::string key = named != authored.end() ? named->second : fs::path(path).replace_extension().generic_string();
    CheckKey(key, (folder / path).string());
    auto [it, fresh] = entryOfKey.emplace(key, path);
    if (!fresh) throw std::runtime_error(fmt::format("{}: the key '{}' names both '{}' and '{}'", folder.string(), key, it->second, path));
  }
  ZipWriter zip;
  keys.clear();
  // The map runs in key order and the JSON object keeps insertion order, so both the catalogue and
  // keys come out sorted.
  for (const auto& [key, path] : entryOfKey) {
    catalogue["keys"][key] = path;
    keys.push_back(key);
  }
  zip.Add(CatalogueName, catalogue.dump(2) + "\n");
  for (const auto& path : files) zip.Add(path, ReadFile(folder / path));
  return zip.Finish();
}

BundlePacker::Packed BundlePacker::Pack(const fs::path& folder, const std::string& name, std::string_view password) {
  Packed packed;
  packed.name = name;
  const std::vector<uint8_t> plain = ZipFolder(folder, packed.keys);
  auto memory = std::make_shared<engine::MemoryStream>();
  // The salt depends on the file name, for example "levels.bundle" for the folder "levels", so a
  // bundle renamed after packing no longer matches its salt.
  const std::vector<uint8_t> salt = DecryptingBundleStream::SaltOf(name + BundleExtension);
  DecryptingBundleStream encrypting(memory, password, salt);
  // Writing through the stream encrypts into memory, which is shared so that the result can be
  // read from it afterwards.
  encrypting.Write(plain, 0, plain.size());
  packed.bytes = memory->Bytes();
  return packed;
}

std::string BundlePacker::Sha256(const std::vector<uint8_t>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) throw std::runtime_error("SHA-256 failed");
  std::string hex;
  // Two digits per byte, with a leading zero where needed: 32 bytes always give 64 characters.
  for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

// Reusing the stored password matters beyond convenience: a new one would change the bytes of
// every bundle and so rewrite them all.
std::string BundlePacker::SettlePassword(const fs::path& settingsFile, std::optional<std::string> given) {
  const std::string setting = EncryptedBundleResource::PasswordSetting;
  Json settings = Json::object();
  if (fs::is_regular_file(settingsFile)) {
    try {
      settings = Json::parse(ReadFile(settingsFile));
    } catch (const Json::parse_error&) {
      settings = Json::object();  // rewritten below
    }
    if (!settings.is_object()) settings = Json::object();
  }
  std::string password;
  // An empty given password counts as none, and so does a stored one that is empty or not a
  // string.
  if (given && !given->empty()) {
    password = *given;
  } else if (settings.contains(setting) && settings[setting].is_string() && !settings[setting].get<std::string>().empty()) {
    password = settings[setting].get<std::string>();
  } else {
    // 24 random bytes become a password of 48 hex characters.
    unsigned char random[24];
    if (RAND_bytes(random, sizeof random) != 1) throw std::runtime_error("no random bytes for the bundle password");
    for (unsigned char b : random) password += fmt::format("{:02x}", b);
  }
  settings[setting] = password;
  WriteIfChanged(settingsFile, settings.dump(2) + "\n");
  return password;
}

void BundlePacker::PackAll(const fs::path& sourceDir, const fs::path& outputDir, std::string_view password,
                           std::string_view baseUrl) {
  const fs::path bundleDir = outputDir / "bundles";
  Json bundles = Json::object();
  std::vector<std::string> names;
  // A missing source folder is not an error: no names are collected, existing bundles are removed
  // below, and the catalogue lists none.
  if (fs::is_directory(sourceDir)) {
    for (const auto& item : fs::directory_iterator(sourceDir)) {
      if (item.is_directory()) names.push_back(item.path().filename().string());
    }
  }
  // Needed for the binary search in the clean-up, and keeps the catalogue's order the same from
  // run to run.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    CheckKey(name, (sourceDir / name).string());
    const Packed packed = Pack(sourceDir / name, name, password);
    const std::string file = name + BundleExtension;
    WriteIfChanged(bundleDir / file, std::string_view(reinterpret_cast<const char*>(packed.bytes.data()), packed.bytes.size()));
    std::string url;
    // Adds a slash only where the base lacks one: "x/y" and "x/y/" both give "x/y/a.bundle". An
    // empty base leaves the address empty.
    if (!baseUrl.empty()) url = fmt::format("{}{}{}", baseUrl, baseUrl.back() == '/' ? "" : "/", file);
    bundles[name] = {{"path", "bundles/" + file},
                     {"provider", "EncryptedBundleProvider"},
                     {"sha256", Sha256(packed.bytes)},
                     {"url", url},
                     {"keys", packed.keys}};
    std::printf("bundle-packer: %s (%zu keys, %zu bytes)\n", file.c_str(), packed.keys.size(), packed.bytes.size());
  }
  std::error_code ec;
  if (fs::is_directory(bundleDir, ec)) {
    for (const auto& item : fs::directory_iterator(bundleDir)) {
      const fs::path& p = item.path();
      // Only files with the bundle extension are considered; "old.bundle" goes when no source
      // folder is called "old".
      if (p.extension() == BundleExtension && !std::binary_search(names.begin(), names.end(), p.stem().string())) fs::remove(p, ec);
    }
  }
  const fs::path catalogueFile = outputDir / CatalogueName;
  Json catalogue = Json::object();
  if (fs::is_regular_file(catalogueFile)) {
    try {
      catalogue = Json::parse(ReadFile(catalogueFile));
    } catch (const Json::parse_error&) {
      // An unreadable output catalogue is started afresh, unlike a folder's authored one, which
      // stops the packing.
      catalogue = Json::object();
    }
    if (!catalogue.is_object()) catalogue = Json::object();
  }
  if (!catalogue.contains("keys")) catalogue["keys"] = Json::object();
  catalogue["bundles"] = bundles;
  // Comes last, so the catalogue is not rewritten if packing any folder throws.
  WriteIfChanged(catalogueFile, catalogue.dump(2) + "\n");
}

}  // namespace game
