#pragma once
// MessageBroker: publish and receive messages by type. Default() is reset when play starts.

#include <any>
#include <typeindex>
#include <unordered_map>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace engine::rx {

class MessageBroker {
 public:
  // The broker shared by the whole game.
  static MessageBroker& Default();

  // Sends message to every current receiver of T.
  template <class T>
  void Publish(const T& message) {
    auto it = m_subjects.find(std::type_index(typeid(T)));
    if (it != m_subjects.end()) std::any_cast<Subject<T>&>(it->second).OnNext(message);
  }
  // The stream of messages of type T.
  template <class T>
  Observable<T> Receive() {
    auto it = m_subjects.find(std::type_index(typeid(T)));
    if (it == m_subjects.end()) it = m_subjects.emplace(std::type_index(typeid(T)), Subject<T>()).first;
    return std::any_cast<Subject<T>&>(it->second).AsObservable();
  }
  // Forgets every receiver.
  void Clear() { m_subjects.clear(); }

 private:
  std::unordered_map<std::type_index, std::any> m_subjects;
};

}  // namespace engine::rx
