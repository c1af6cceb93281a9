/*
 * Shares each provided resource among the loads that need it, with one counted state per primary
 * key. Acquire creates the state and passes a handle on it to the provider, which reports the
 * outcome through Complete, either at once or later. Release counts down; the last one removes the
 * entry and gives the resource back, or marks the state abandoned when it is still pending, so
 * that Complete gives it back instead. The handles, the loads and the map all hold the same state
 * through shared pointers.
 */
#include "engine/assets/ResourceManager.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Providers are registered once per process (from type registration) and never reset.
std::map<std::string, std::shared_ptr<ResourceProvider>, std::less<>>& Providers() {
  // The transparent comparison lets GetResourceProvider search with a string_view without building
  // a string.
  static std::map<std::string, std::shared_ptr<ResourceProvider>, std::less<>> providers;
  return providers;
}

struct State {
  std::map<std::string, std::shared_ptr<detail::ProvideState>> provided;  // by primary key
  std::function<std::string(const ResourceLocation&)> transform;
};

void ResetState();

State& S() {
  static State state = [] {
    RegisterStaticReset(&ResetState);
    return State{};
  }();
  return state;
}

void ResetState() {
  State& s = S();
  // A resource refers to its own state: let go of both so neither outlives play.
  for (auto& [key, state] : s.provided) {
    state->result = nullptr;
    state->progress = nullptr;
  }
  s.provided.clear();
  s.transform = nullptr;
}

// Runs once for a resource at most: from Release when it had already completed, or from Complete
// when it was abandoned. The result reference is dropped only after the provider returned, so the
// object is still held during the call.
void ReleaseThroughProvider(detail::ProvideState& state) {
  if (!state.provider) return;
  Lifecycle::Guarded([&] { state.provider->Release(&state.location, state.result.Get()); });
  state.result = nullptr;
}

}  // namespace

const ResourceLocation& ProvideHandle::Location() const {
  if (!m_state) throw InvalidOperationException("The provide handle is empty");
  return m_state->location;
}

ResourceManager& ProvideHandle::GetResourceManager() const { return ResourceManager::Instance(); }

void ProvideHandle::SetProgressCallback(std::function<float()> callback) const {
  if (!m_state) throw InvalidOperationException("The provide handle is empty");
  m_state->progress = std::move(callback);
}

float ProvideHandle::PercentComplete() const {
  if (!m_state) return 0.0f;
  // Tested before the callback, so a finished operation reads 1 even when it failed, and its
  // callback is no longer called.
  if (m_state->done) return 1.0f;
  return m_state->progress ? m_state->progress() : 0.0f;
}

void ProvideHandle::Complete(Ref<Object> result, bool status, std::exception_ptr exception) const {
  if (!m_state || m_state->done) return;
  detail::ProvideState& s = *m_state;
  // Set before anything else runs, so a second Complete, even one made from inside the provider's
  // Release below, returns at the top.
  s.done = true;
  s.succeeded = status;
  if (status) {
    s.result = std::move(result);
    // Nobody is left to release this resource later, so it goes back to its provider at once.
    if (s.abandoned) ReleaseThroughProvider(s);
    return;
  }
  if (!exception) {
    exception = std::make_exception_ptr(InvalidOperationException(
        fmt::format("The provider '{}' could not provide '{}'", s.location.ProviderId, s.location.PrimaryKey)));
  }
  s.error = exception;
  // Rethrowing is the way to read the message out of an exception_ptr. The pointer itself is kept
  // in error, the text in errorText.
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    s.errorText = e.what();
  } catch (...) {
    s.errorText = "unknown error";
  }
  Log::Error(fmt::format("Providing '{}' failed: {}", s.location.PrimaryKey, s.errorText));
}

ResourceManager& ResourceManager::Instance() {
  static ResourceManager manager;
  return manager;
}

void ResourceManager::AddResourceProvider(std::shared_ptr<ResourceProvider> provider) {
  if (!provider) throw ArgumentNullException("provider");
  // std::move only casts here; the pointer is moved from in the assignment, after ProviderId has
  // been called on it.
  Providers()[provider->ProviderId()] = std::move(provider);
}

std::shared_ptr<ResourceProvider> ResourceManager::GetResourceProvider(std::string_view id) const {
  TypeRegistry::EnsureRegistered();  // modules register their providers there
  auto it = Providers().find(id);
  return it == Providers().end() ? nullptr : it->second;
}

std::string ResourceManager::TransformInternalId(const ResourceLocation& location) const {
  const State& s = S();
  return s.transform ? s.transform(location) : location.InternalId;
}

void ResourceManager::SetInternalIdTransform(std::function<std::string(const ResourceLocation&)> transform) {
  S().transform = std::move(transform);
}

// The primary key alone decides sharing: a second location with the same key gets the first one's
// state, whatever its other members say. Every call adds one to a count and must be matched by one
// Release, also when the returned state has failed.
std::shared_ptr<detail::ProvideState> ResourceManager::Acquire(const ResourceLocation& location) {
  State& s = S();
  auto it = s.provided.find(location.PrimaryKey);
  // Pending and succeeded states are shared. A failed one is replaced in the map below, while the
  // loads that already hold it keep it and its error.
  if (it != s.provided.end() && !(it->second->done && !it->second->succeeded)) {
    ++it->second->count;
    return it->second;
  }
  auto state = std::make_shared<detail::ProvideState>();
  state->location = location;
  state->count = 1;
  // Entered before Provide runs, so an acquisition of the same key made from inside the provider
  // joins this state instead of starting another.
  s.provided[location.PrimaryKey] = state;
  ProvideHandle handle(state);
  state->provider = GetResourceProvider(location.ProviderId);
  if (!state->provider) {
    handle.Complete(nullptr, false,
                    std::make_exception_ptr(InvalidOperationException(fmt::format(
                        "No resource provider named '{}' is registered (for '{}')", location.ProviderId, location.PrimaryKey))));
    return state;
  }
  try {
    state->provider->Provide(handle);
  } catch (...) {
    // An exception from Provide counts as a failure. If the provider had already completed the
    // handle before throwing, this call is ignored and the first outcome stands.
    handle.Complete(nullptr, false, std::current_exception());
  }
  return state;
}

void ResourceManager::Release(const std::shared_ptr<detail::ProvideState>& state) {
  if (!state || state->count <= 0) return;
  if (--state->count > 0) return;
  State& s = S();
  auto it = s.provided.find(state->location.PrimaryKey);
  // The entry may by now belong to a newer state that replaced this failed one; comparing the
  // pointers keeps that one in place.
  if (it != s.provided.end() && it->second == state) s.provided.erase(it);
  if (!state->done) {
    state->abandoned = true;
  } else if (state->succeeded) {
    ReleaseThroughProvider(*state);
  }
}

// Counts pending and failed entries too, as long as a load still holds them.
int ResourceManager::ProvidedCount() const { return static_cast<int>(S().provided.size()); }

}  // namespace engine
