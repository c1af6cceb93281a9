#pragma once
// ObjectPokeMessage: the play mode pokes one object by its game object's instance id; a new
// instance for every publish (pokes are rare).

#include <cstdint>

namespace game {

class IObjectPoke {
 public:
  virtual ~IObjectPoke() = default;
  virtual int32_t InstanceId() const = 0;
};

class ObjectPokeMessage final : public IObjectPoke {
 public:
  explicit ObjectPokeMessage(int32_t instanceId) noexcept : m_instanceId(instanceId) {}
  int32_t InstanceId() const override { return m_instanceId; }

  // Publishes a new message with the id on IObjectPoke.
  static void Publish(int32_t instanceId);

 private:
  int32_t m_instanceId;
};

}  // namespace game
