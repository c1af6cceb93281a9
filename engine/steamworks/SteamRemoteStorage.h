#pragma once
// The player's remote storage: whole files under Paths::DataDir()/store/remote/<name>, written
// through AtomicFile. A name must be plain: not empty, at most 255 bytes, no '/', '\\' or "..",
// no NUL. All three fail (0 / false) while the client is not initialised.

#include <cstdint>

namespace engine::steamworks {

// The file's size in bytes; 0 when it is absent (or the name is bad).
int32_t SteamAPI_ISteamRemoteStorage_GetFileSize(const char* fileName);
// Reads up to dataSize bytes of the file into data; the count read, 0 on failure.
int32_t SteamAPI_ISteamRemoteStorage_FileRead(const char* fileName, void* data, int32_t dataSize);
// Replaces the whole file with dataSize bytes of data; false on failure, the old file left intact.
bool SteamAPI_ISteamRemoteStorage_FileWrite(const char* fileName, const void* data, int32_t dataSize);

}  // namespace engine::steamworks
