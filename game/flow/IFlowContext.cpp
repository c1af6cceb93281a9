/*
 * Holds the out-of-line definition of the flow context interface's virtual destructor.
 */
#include "game/flow/IFlowContext.h"

namespace game {

IFlowContext::~IFlowContext() = default;

}  // namespace game
