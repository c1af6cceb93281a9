#pragma once
// IRequestHandler<TSender, THandler, TRequest>: the component that handles the requests of one
// request channel implements this and registers itself with RequestChannel::SetHandler.

#include "engine/task/Task.h"
#include "engine/task/Waits.h"

namespace game {

template <class TSender, class THandler, class TRequest>
class IRequestHandler {
 public:
  virtual ~IRequestHandler() = default;
  // Does the work of one request; the sender's send completes when this does.
  virtual engine::Task<> HandleRequestAsync(TRequest& request) = 0;
};

}  // namespace game
