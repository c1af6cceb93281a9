/*
 * Carries enum values of different widths as int64_t, and gives reflection visitors default walks
 * into arrays and shared values, plus helpers that clear references and call serialization
 * callbacks.
 */
#include "engine/core/Reflector.h"

#include <cstring>

#include "engine/core/Object.h"

namespace engine {

int64_t EnumField::Get() const {
  switch (size) {
    // Signedness picks the widening: byte 0xFF becomes -1 when signed, 255 when unsigned.
    case 1: return isSigned ? int64_t(*static_cast<int8_t*>(data)) : int64_t(*static_cast<uint8_t*>(data));
    case 2: return isSigned ? int64_t(*static_cast<int16_t*>(data)) : int64_t(*static_cast<uint16_t*>(data));
    case 4: return isSigned ? int64_t(*static_cast<int32_t*>(data)) : int64_t(*static_cast<uint32_t*>(data));
    // Any other size is read as eight bytes.
    default: {
      int64_t v;
      std::memcpy(&v, data, sizeof v);
      return v;
    }
  }
}

void EnumField::Set(int64_t value) const {
  switch (size) {
    // Only the low bits are stored, so signedness is irrelevant: -1 becomes 0xFF, which Get widens
    // back for a signed field.
    case 1: *static_cast<uint8_t*>(data) = static_cast<uint8_t>(value); break;
    case 2: *static_cast<uint16_t*>(data) = static_cast<uint16_t>(value); break;
    case 4: *static_cast<uint32_t*>(data) = static_cast<uint32_t>(value); break;
    default: std::memcpy(data, &value, sizeof value); break;
  }
}

void Reflector::OnArray(const char* name, const ArrayField& field) {
  (void)name;
  const size_t n = field.Size();
  for (size_t i = 0; i < n; ++i) field.Element(i, *this);
}

void Reflector::OnShared(const char* name, const SharedField& field) {
  if (!field.IsNull()) field.Reflect(name, *this);
}

namespace {
// Inherits OnArray and OnShared, so references nested in those are cleared too.
class RefClearer final : public Reflector {
 public:
  void OnRef(const char*, const RefField& field) override { field.Set(nullptr); }
  void OnAsset(const char*, const AssetField& field) override { field.asset.Set(nullptr); }
};
}  // namespace

void ClearReflectedRefs(Object& obj) {
  RefClearer clearer;
  obj.Reflect(clearer);
}

void NotifyBeforeSerialize(Object& obj) {
  // Tested at run time: an object without the interface is skipped.
  if (auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(&obj)) receiver->OnBeforeSerialize();
}

void NotifyAfterDeserialize(Object& obj) {
  if (auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(&obj)) receiver->OnAfterDeserialize();
}

}  // namespace engine
