#include "engine/assets/JsonUtility.h"

#include <fmt/format.h>

#include "engine/assets/JsonFields.h"
#include "engine/assets/JsonText.h"

namespace engine {

std::string JsonUtility::Write(const ReflectFn& reflect, bool prettyPrint) {
  Json out = Json::object();
  JsonFieldWriter writer(
      out,
      [](const RefField& field) {
        Json j = Json::object();
        Object* o = field.Get();
        j["instanceID"] = (o && !o->IsDestroyed()) ? o->GetInstanceID() : 0;
        return j;
      },
      nullptr);
  reflect(writer);
  return prettyPrint ? out.dump(4) : out.dump();
}

void JsonUtility::Read(std::string_view text, const ReflectFn& reflect) {
  const Json root = ParseJsonText(text, "JSON text");
  JsonFieldReader::Options options;
  options.refHook = [](const Json& v, const RefField& field, const std::string& pointer) {
    if (v.is_null()) {
      field.Set(nullptr);
      return;
    }
    if (!v.is_object()) throw JsonFieldError(pointer, "wrong field type: expected an object reference");
    auto it = v.find("instanceID");
    if (it != v.end() && it->is_number_integer() && it->get<int64_t>() == 0) field.Set(nullptr);
  };
  try {
    JsonFieldReader reader(root, "", std::move(options));
    reflect(reader);
    reader.Finish();
  } catch (const JsonFieldError& e) {
    throw ArgumentException(fmt::format("JSON text: {}", e.what()));
  }
}

}  // namespace engine
