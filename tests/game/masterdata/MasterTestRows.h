/*
 * Makes ObjectMaster and ObjectSetMaster rows from little more than an id, with the other columns
 * fixed or derived from it, and assembles encoded bytes call by call. RawWriter's calls append to
 * one buffer and return the writer, so a map is a header followed by its keys and values in call
 * order. The header count is not checked against what follows, so a test has to keep the two in
 * step.
 */
#pragma once
// Small row makers and raw MessagePack writers for the master-data tests.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/masterdata/AchievementMaster.h"
#include "game/masterdata/FeatureSwitchMaster.h"
#include "game/masterdata/ObjectMaster.h"
#include "game/masterdata/ObjectSetMaster.h"
#include "game/masterdata/RowFormat.h"
#include "game/masterdata/VoiceLineMaster.h"

namespace game::testing {

inline ObjectMaster MakeObject(std::string_view id, bool enable = true, std::string_view name = "name") {
  const std::string key(id);
  return ObjectMaster(InternedString(id), enable, 7, InternedString(name), "label", 1, "voice_" + key, "prefabs/objects/" + key,
                      "sprites/objects/" + key, "");
}

inline ObjectSetMaster MakeSet(int32_t id) {
  return ObjectSetMaster(id, 2, "set", "k10", "k9", "k8", "k7", "k6", "k5", "k4", "k3", "k2", "k1", "k0");
}

// A writer of hand-made MessagePack.
struct RawWriter {
  std::vector<std::byte> bytes;

  template <class F>
  RawWriter& With(F&& write) {
    // The sink points at the shared buffer, so a new packer on each call carries on where the last
    // one stopped.
    RowFormat::ByteSink sink{&bytes};
    RowFormat::Packer packer(sink);
    write(packer);
    return *this;
  }
  RawWriter& Map(uint32_t n) {
    return With([&](RowFormat::Packer& p) { p.pack_map(n); });
  }
  RawWriter& Array(uint32_t n) {
    return With([&](RowFormat::Packer& p) { p.pack_array(n); });
  }
  RawWriter& Str(std::string_view s) {
    return With([&](RowFormat::Packer& p) { RowFormat::WriteText(p, s); });
  }
  RawWriter& Int(int64_t v) {
    return With([&](RowFormat::Packer& p) { p.pack_int64(v); });
  }
  RawWriter& Bool(bool v) {
    return With([&](RowFormat::Packer& p) { v ? p.pack_true() : p.pack_false(); });
  }
  RawWriter& Nil() {
    return With([&](RowFormat::Packer& p) { p.pack_nil(); });
  }
  // Bypasses the packer, for a test that must fix the encoding byte by byte, such as a uint64 form
  // around a value that would fit in fewer bytes.
  RawWriter& Raw(std::initializer_list<int> raw) {
    for (int b : raw) bytes.push_back(static_cast<std::byte>(b));
    return *this;
  }
};

inline std::vector<std::byte> ToBytes(std::initializer_list<int> raw) {
  std::vector<std::byte> out;
  for (int b : raw) out.push_back(static_cast<std::byte>(b));
  return out;
}

}  // namespace game::testing
