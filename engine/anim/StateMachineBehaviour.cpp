/*
 * Makes a live state behaviour from a definition: the type name picks the class, and the object's
 * own Reflect fills it from the JSON text.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <fmt/format.h>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/JsonText.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Ref<StateMachineBehaviour> InstantiateStateBehaviour(const StateBehaviourDefinition& definition,
                                                     const std::string& pointer) {
  Ref<Object> object(TypeRegistry::Create(definition.type));
  auto* behaviour = dynamic_cast<StateMachineBehaviour*>(object.Raw());
  // A null object and one of another class both cast to null, so both stop here before any field
  // is read.
  if (!behaviour) throw JsonFieldError(pointer, fmt::format("'{}' is not a state behaviour type", definition.type));
  const Json fields = ParseJsonText(definition.fieldsJson, "state behaviour fields");
  if (!fields.is_object()) throw JsonFieldError(pointer, "must be a JSON object of fields");
  JsonFieldReader::Options options;
  // A misspelt field becomes an error instead of quietly leaving the default.
  options.rejectUnknownMembers = true;
  JsonFieldReader reader(fields, pointer, std::move(options));
  behaviour->Reflect(reader);
  reader.Finish();
  return Ref<StateMachineBehaviour>(behaviour);
}

}  // namespace engine
