#pragma once
// SystemInfo: what the running machine reports about itself, for readouts and bug reports.

#include <cstdint>
#include <string>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

class SystemInfo {
 public:
  // "<kernel name> <release> <version>" (uname), e.g. "Linux 6.1.0 #1 SMP ...".
  static std::string OperatingSystem();
  // Desktop on this platform.
  static engine::DeviceType DeviceType();
  // The machine's product name (DMI), else its hardware architecture.
  static std::string DeviceModel();
  // The host name.
  static std::string DeviceName();
  // Bytes the C heap has handed out and not taken back (mallinfo2: small blocks and mapped ones;
  // under the address sanitizer, its allocator's count).
  static uint64_t MallocBytesInUse();
  // "Unknown", "Handheld", "Console", "Desktop".
  static const char* DeviceTypeName(engine::DeviceType type);
};

}  // namespace engine
