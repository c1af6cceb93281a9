/*
 * Reads facts about the machine and the process from uname, sysfs, gethostname and the allocator's
 * own counters. The text queries return "Unknown" when the system call they end on fails, so
 * callers need no error handling.
 */
#include "engine/core/SystemInfo.h"

#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes its allocator has handed out.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {

std::string SystemInfo::OperatingSystem() {
  utsname u{};
  if (::uname(&u) != 0) return "Unknown";
  return std::string(u.sysname) + " " + u.release + " " + u.version;
}

engine::DeviceType SystemInfo::DeviceType() { return engine::DeviceType::Desktop; }

std::string SystemInfo::DeviceModel() {
  std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
  std::string model;
  // A missing or unreadable file, or an empty first line, falls through to the uname architecture,
  // such as x86_64.
  if (product && std::getline(product, model) && !model.empty()) return model;
  utsname u{};
  if (::uname(&u) != 0) return "Unknown";
  return u.machine;
}

std::string SystemInfo::DeviceName() {
  // The zeroed buffer and the length of 255 keep the last byte zero, so the name is terminated at
  // any length.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "Unknown";
  return name;
}

uint64_t SystemInfo::MallocBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer's allocator serves malloc and reports nothing to mallinfo2.
  return static_cast<uint64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = ::mallinfo2();
  // Large allocations are mapped outside the arenas and counted only in hblkhd; uordblks alone
  // would miss them.
  return static_cast<uint64_t>(info.uordblks) + static_cast<uint64_t>(info.hblkhd);
#endif
}

const char* SystemInfo::DeviceTypeName(engine::DeviceType type) {
  switch (type) {
    case engine::DeviceType::Handheld: return "Handheld";
    case engine::DeviceType::Console: return "Console";
    case engine::DeviceType::Desktop: return "Desktop";
    default: return "Unknown";
  }
}

}  // namespace engine
