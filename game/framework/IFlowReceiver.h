#pragma once
// IFlowReceiver<T>: a flow state that wants shared objects of type T handed to it by a broadcast.

namespace game {

template <class T>
class IFlowReceiver {
 public:
  virtual ~IFlowReceiver() = default;
  // Takes the broadcast object (the state usually keeps it in a field).
  virtual void Receive(T* value) = 0;
};

}  // namespace game
