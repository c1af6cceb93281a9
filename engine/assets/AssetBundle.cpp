/*
 * Serves content entries out of a zip archive that libzip reads through a Stream.
 * LoadFromStreamAsync queues an operation that calls Open, which opens the archive, checks the
 * catalogue against it and mounts the bundle in the asset database. From then on ReadEntry takes
 * bytes from the archive on demand, with libzip calling back into Archive::Callback for the
 * stream's data. Unload or the destructor takes the mount away again; m_mounted records whether
 * there is one, m_archive whether entries can be read.
 */
#include "engine/assets/AssetBundle.h"

#include <zip.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/assets/JsonFields.h"
#include "engine/assets/JsonText.h"

namespace engine {

// The libzip archive over the bundle's stream: a source whose reads go to the stream at the
// position libzip asks for.
struct AssetBundle::Archive {
  std::shared_ptr<Stream> stream;
  std::string name;
  int64_t length = 0;
  int64_t position = 0;
  zip_error_t error{};
  zip_t* zip = nullptr;

  // zip_discard can still call Callback, so it runs while error and stream are alive.
  ~Archive() {
    if (zip) zip_discard(zip);
    zip_error_fini(&error);
  }

  // Failures return -1 after storing the reason in error, which libzip then fetches with
  // ZIP_SOURCE_ERROR.
  static zip_int64_t Callback(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* self = static_cast<Archive*>(user);
    switch (cmd) {
      case ZIP_SOURCE_OPEN: self->position = 0; return 0;
      case ZIP_SOURCE_READ: {
        try {
          // With length 1000 and position 900, a request for 4096 bytes leaves want at 100; at
          // position 1000 want is 0, which libzip takes as end of file.
          const int64_t left = std::max<int64_t>(0, self->length - self->position);
          const size_t want = static_cast<size_t>(std::min<zip_uint64_t>(len, static_cast<zip_uint64_t>(left)));
          if (want == 0) return 0;
          // The stream is shared with the caller, who may have moved it, so the position is set
          // before each read.
          self->stream->SetPosition(self->position);
          const size_t got = self->stream->Read(std::span<uint8_t>(static_cast<uint8_t*>(data), want), 0, want);
          self->position += static_cast<int64_t>(got);
          return static_cast<zip_int64_t>(got);
        } catch (...) {
          // An exception must not pass through libzip's C frames, so it becomes a read error.
          zip_error_set(&self->error, ZIP_ER_READ, 0);
          return -1;
        }
      }
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(self->length);
        // libzip relies only on the fields whose valid bit is set.
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&self->error, data, len);
      case ZIP_SOURCE_FREE: return 0;  // the Archive owns itself
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t to = zip_source_seek_compute_offset(static_cast<zip_uint64_t>(self->position),
                                                              static_cast<zip_uint64_t>(self->length), data, len, &self->error);
        if (to < 0) return -1;
        self->position = to;
        return 0;
      }
      case ZIP_SOURCE_TELL: return self->position;
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
      default: zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }

  // The bytes of an entry, refused when it declares more than limit bytes.
  std::string Read(std::string_view entry, uint64_t limit) const {
    const std::string file = fmt::format("{}/{}", name, entry);
    const std::string entryName(entry);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip, entryName.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
      throw ContentException(file, "", "the bundle has no such entry");
    }
    // Checked before the buffer is allocated: ReadEntry allows 268435456 bytes, the catalogue
    // 1048576.
    if (st.size > limit) {
      throw ContentException(file, "", fmt::format("the entry declares {} bytes, more than the limit of {}", st.size, limit));
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip_fopen(zip, entryName.c_str(), 0), &zip_fclose);
    if (!in) throw ContentException(file, "", fmt::format("the entry cannot be opened: {}", zip_strerror(zip)));
    std::string bytes(static_cast<size_t>(st.size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
      const zip_int64_t n = zip_fread(in.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0) throw ContentException(file, "", fmt::format("the entry cannot be read: {}", zip_file_strerror(in.get())));
      // zip_fread may give fewer bytes than asked, hence the loop; 0 means the data ended, and the
      // length check below reports a short entry.
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    if (done != bytes.size()) throw ContentException(file, "", "the entry is shorter than it declares");
    // Reading on to the end is what makes libzip check the entry's CRC.
    char more;
    const zip_int64_t tail = zip_fread(in.get(), &more, 1);
    if (tail < 0) throw ContentException(file, "", fmt::format("the entry cannot be read: {}", zip_file_strerror(in.get())));
    if (tail > 0) throw ContentException(file, "", "the entry is longer than it declares");
    return bytes;
  }
};

AsyncOperationHandle<AssetBundle> AssetBundle::LoadFromStreamAsync(std::shared_ptr<Stream> stream, std::string name,
                                                                   uint32_t crc, uint32_t readBufferSize) {
  (void)crc;
  (void)readBufferSize;
  // Bad arguments throw here, in the calling frame; faults in the content show up in the handle
  // instead.
  if (!stream) throw ArgumentNullException("stream");
  if (!stream->CanRead() || !stream->CanSeek()) throw ArgumentException("An asset bundle is read from a readable, seekable stream");
  auto op = std::make_shared<detail::AsyncOperation<AssetBundle>>();
  // No undo is set, so releasing the handle clears the result without calling Unload.
  op->run = [stream, name] {
    Ref<AssetBundle> bundle(new AssetBundle());
    bundle->Open(stream, name);
    return bundle;
  };
  op->Enqueue();
  return AsyncOperationHandle<AssetBundle>(op);
}

// The archive is built in a local and moved into the bundle once the whole catalogue has passed,
// so a failure before that closes it and leaves m_entries and m_archive empty.
void AssetBundle::Open(std::shared_ptr<Stream> stream, std::string name) {
  SetName(name);
  auto archive = std::make_unique<Archive>();
  archive->stream = std::move(stream);
  archive->name = name;
  archive->length = archive->stream->Length();
  // libzip takes an empty source for an empty archive.
  if (archive->length == 0) throw ContentException(name, "", "the stream holds no asset bundle (it is empty)");
  zip_error_init(&archive->error);
  zip_error_t error;
  zip_error_init(&error);
  // libzip keeps this raw pointer; moving the unique_ptr into m_archive later does not change the
  // address.
  zip_source_t* source = zip_source_function_create(&Archive::Callback, archive.get(), &error);
  if (!source) {
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw ContentException(name, "", fmt::format("the stream cannot be read: {}", why));
  }
  archive->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive->zip) {
    // zip_open_from_source takes over the source only when it succeeds, so after a failure it is
    // freed here.
    zip_source_free(source);
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw ContentException(name, "", fmt::format("the stream holds no asset bundle (no readable zip archive: {})", why));
  }
  zip_error_fini(&error);

  const std::string text = archive->Read("catalog.json", MaxCatalogueSize);
  const std::string catalogue = fmt::format("{}/catalog.json", name);
  Json j;
  try {
    j = ParseJsonText(text, catalogue);
  } catch (const JsonSyntaxError& e) {
    throw ContentException(catalogue, e.Position(), e.Problem());
  }
  if (!j.is_object() || !j.contains("keys") || !j["keys"].is_object()) {
    throw ContentException(catalogue, "/keys", "a catalogue is {\"keys\": {\"<key>\": \"<path>\"}}");
  }
  std::map<std::string, std::string> entries;
  for (auto it = j["keys"].begin(); it != j["keys"].end(); ++it) {
    const std::string pointer = JsonPointerAppend("/keys", it.key());
    if (!it->is_string()) throw ContentException(catalogue, pointer, "the path must be a string");
    const std::string entry = it->get<std::string>();
    try {
      AssetDatabase::CheckKey(it.key());
      AssetDatabase::CheckKey(entry);
    } catch (const InvalidKeyException& e) {
      throw ContentException(catalogue, pointer, e.what());
    }
    // The result is an index, so 0 is a valid hit and only a negative value means absent.
    if (zip_name_locate(archive->zip, entry.c_str(), 0) < 0) {
      throw ContentException(catalogue, pointer, fmt::format("the bundle has no entry '{}'", entry));
    }
    entries[it.key()] = entry;
  }
  // Both members are set before MountBundle, which is given the bundle itself.
  m_entries = std::move(entries);
  m_archive = std::move(archive);
  try {
    AssetDatabase::MountBundle(*this);
  } catch (...) {
    // A refused mount leaves m_mounted false, so the destructor will not unmount, and IsLoaded
    // gives false again.
    m_archive.reset();
    throw;
  }
  m_mounted = true;
}

AssetBundle::~AssetBundle() {
  // Passing false leaves the assets loaded from the bundle undestroyed.
  if (m_mounted) AssetDatabase::UnmountBundle(*this, false);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> keys;
  for (const auto& [key, entry] : m_entries) keys.push_back(key);
  return keys;
}

bool AssetBundle::Contains(std::string_view key) const { return m_entries.count(std::string(key)) > 0; }

std::string AssetBundle::ReadEntry(std::string_view entry) const {
  if (!m_archive) throw ContentException(EntryPath(entry), "", "the bundle is unloaded");
  return m_archive->Read(entry, MaxEntrySize);
}

std::string AssetBundle::EntryPath(std::string_view entry) const { return fmt::format("{}/{}", Name(), entry); }

// Unmounting comes before the archive is closed, so no key is still mounted once entries can no
// longer be read. Resetting the archive also drops its hold on the stream. A second call finds
// nothing mounted.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (m_mounted) AssetDatabase::UnmountBundle(*this, unloadAllLoadedObjects);
  m_mounted = false;
  m_archive.reset();
}

}  // namespace engine
