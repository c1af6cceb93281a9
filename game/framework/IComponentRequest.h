#pragma once
// IComponentRequest<T>: the message published on MessageChannel<IComponentRequest<T>> to ask the
// scene for a component of type T. A provider answers by calling Provide with itself.

namespace game {

template <class T>
class IComponentRequest {
 public:
  virtual ~IComponentRequest() = default;
  // Offers component as the answer to the request.
  virtual void Provide(T* component) = 0;
};

}  // namespace game
