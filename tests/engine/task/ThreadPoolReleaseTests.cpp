// A member coroutine that ends on a worker thread: its object's reference is dropped, and the object
// freed, on the main thread.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/task/Tasks.h"
#include "engine/testing/TestWorld.h"

using engine::Task;
using engine::testing::TestWorld;

namespace {

std::atomic<bool> g_freed{false};
std::thread::id g_freedOn;

void NoteFreed() {
  g_freedOn = std::this_thread::get_id();
  g_freed = true;
}

Task<> EndOnThePool(bool fail) {
  co_await engine::SwitchToThreadPool();
  if (fail) throw std::runtime_error("failed on the pool");
}

class PoolComponent : public engine::MonoBehaviour {
 public:
  ~PoolComponent() override { NoteFreed(); }
  Task<> Work() { co_await EndOnThePool(false); }
};

class PoolObject : public engine::Object {
 public:
  ~PoolObject() override { NoteFreed(); }
  Task<> Work() { co_await EndOnThePool(true); }
};

TEST(ThreadPoolReleaseTest, ForgottenMemberCoroutineEndingOnAWorkerFreesItsObjectOnTheMainThread) {
  for (bool component : {true, false}) {
    SCOPED_TRACE(component ? "destroyed component" : "plain object, failing");
    TestWorld world;
    g_freed = false;
    if (component) {
      engine::Ref<engine::GameObject> go(engine::GameObject::Create("worker"));
      go->AddComponent<PoolComponent>()->Work().Forget();
      engine::Object::DestroyImmediate(go);  // only the coroutine holds the component now
    } else {
      engine::MakeObject<PoolObject>()->Work().Forget();
    }
    // The worker needs real time to run; frames are cheap, so step until the object is gone.
    ASSERT_TRUE(world.StepUntil([] { return g_freed.load(); }, 1'000'000));
    EXPECT_EQ(g_freedOn, std::this_thread::get_id());
    EXPECT_EQ(world.HasLog(engine::LogType::Exception, "failed on the pool"), !component);
  }
}

}  // namespace
