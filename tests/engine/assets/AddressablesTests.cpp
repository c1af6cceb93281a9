// Addressables: handles complete on a later frame and never in the calling one, fail clearly,
// count references, and release what they hold.

#include <gtest/gtest.h>

#include <coroutine>

#include "TestComponents.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetErrors.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/task/Task.h"

using namespace assets_test;
using engine::Addressables;
using engine::AsyncOperationStatus;
using engine::GameObject;
using Kind = engine::AssetDatabase::Kind;

namespace {

using AddressablesTest = AssetTest;

TEST_F(AddressablesTest, LoadCompletesOnTheNextFrameNotBefore) {
  // Moves the frame count off its start, so the completion is checked against the frame of the
  // request and not against a fixed number.
  world.Step();
  auto handle = Addressables::LoadAssetAsync<engine::TextAsset>("text/notes");
  int completedAtFrame = -1;
  handle.Completed([&](const engine::AsyncOperationHandle<engine::TextAsset>& h) {
    completedAtFrame = engine::Time::FrameCount();
    EXPECT_EQ(h.Status(), AsyncOperationStatus::Succeeded);
  });
  const int requestFrame = engine::Time::FrameCount();
  EXPECT_TRUE(handle.IsValid());
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(handle.Result(), nullptr);
  // The request alone must not touch the database; the asset is read when the operation runs in
  // the next step.
  EXPECT_FALSE(engine::AssetDatabase::IsCached("text/notes", Kind::Text));  // nothing read yet
  world.Step();
  EXPECT_EQ(completedAtFrame, requestFrame + 1);
  ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(handle.Result()->Text(), "line one\nline two\n");
  // The operation holds one count on the asset for as long as its handle is not released.
  EXPECT_EQ(engine::AssetDatabase::ReferenceCount("text/notes", Kind::Text), 1);
  // Completed on a finished operation runs at once.
  bool ran = false;
  handle.Completed([&](const auto&) { ran = true; });
  EXPECT_TRUE(ran);
}

// Requested from inside an Update, after the frame's completions ran: still the next frame.
class Requester : public engine::MonoBehaviour {
 public:
  engine::AsyncOperationHandle<engine::TextAsset> handle;
  int requestedAt = 0;
  void Update() override {
    // Zero stands for "not requested yet". That works because the first Update runs in a frame
    // numbered above 0; otherwise every Update would load again and replace the handle.
    if (requestedAt) return;
    requestedAt = engine::Time::FrameCount();
    handle = Addressables::LoadAssetAsync<engine::TextAsset>("text/notes");
  }
};

TEST_F(AddressablesTest, LoadRequestedDuringAFrameNeverCompletesInThatFrame) {
  engine::Ref<GameObject> go(GameObject::Create("requester"));
  auto* r = go->AddComponent<Requester>();
  // Update makes its request inside this step, so the handle has to be still pending when the step
  // returns.
  world.Step();
  EXPECT_FALSE(r->handle.IsDone());
  world.Step();
  EXPECT_TRUE(r->handle.IsDone());
}

// The smallest coroutine that runs eagerly and frees itself: enough to await a handle here.
struct Detached {
  struct promise_type {
    Detached get_return_object() { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    // Not suspending at the end destroys the coroutine frame by itself, which is why the return
    // object needs no handle to it.
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    // Nobody could receive an exception that leaves the body, so a coroutine of this type has to
    // catch its own, as AwaitText does.
    void unhandled_exception() { std::terminate(); }
  };
};

struct AwaitResult {
  std::string text;
  std::string error;
  // Stays 0 until the coroutine has resumed, so the tests can tell a suspended awaiter from a
  // finished one.
  int frame = 0;
};

// The handle is taken by value and so lives in the coroutine frame across the suspension. The
// result is only pointed to and is written after resuming, so it must outlive the wait. A failed
// operation throws from co_await and ends up in the error text.
Detached AwaitText(engine::AsyncOperationHandle<engine::TextAsset> handle, AwaitResult* out) {
  try {
    engine::TextAsset* text = co_await handle;
    out->text = text->Text();
  } catch (const std::exception& e) {
    out->error = e.what();
  }
  out->frame = engine::Time::FrameCount();
}

TEST_F(AddressablesTest, AwaitingAHandleResumesWhenItCompletesWithTheResultOrTheError) {
  AwaitResult ok, missing, done;
  AwaitText(Addressables::LoadAssetAsync<engine::TextAsset>("text/notes"), &ok);
  AwaitText(Addressables::LoadAssetAsync<engine::TextAsset>("text/none"), &missing);
  EXPECT_EQ(ok.frame, 0);  // suspended: nothing completes in the calling frame
  world.Step();
  EXPECT_EQ(ok.text, "line one\nline two\n");
  EXPECT_EQ(ok.frame, 1);
  EXPECT_NE(missing.error.find("No asset has the key 'text/none'"), std::string::npos);
  // Awaiting a completed handle does not suspend.
  auto handle = Addressables::LoadAssetAsync<engine::TextAsset>("text/notes");
  world.Step();
  // No step follows: the coroutine runs to its end inside this call because the handle is already
  // done.
  AwaitText(handle, &done);
  EXPECT_EQ(done.text, "line one\nline two\n");
}

// Awaits the same operation directly and then through a task. The second await finds it completed
// and goes straight on, so the frame recorded is still that of the first resumption.
engine::Task<> AwaitBothWays(engine::AsyncOperationHandle<engine::TextAsset> handle, AwaitResult* out) {
  engine::TextAsset* direct = co_await handle;
  engine::TextAsset* viaTask = co_await handle.ToTask();
  out->text = direct == viaTask ? direct->Text() : "different assets";
  out->frame = engine::Time::FrameCount();
}

TEST_F(AddressablesTest, TasksAwaitHandlesAndTheirCancellation) {
  AwaitResult result;
  engine::Task<> task = AwaitBothWays(Addressables::LoadAssetAsync<engine::TextAsset>("text/notes"), &result);
  EXPECT_FALSE(task.IsCompleted());
  world.Step();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(result.text, "line one\nline two\n");
  EXPECT_EQ(result.frame, 1);

  engine::CancellationTokenSource cts;
  auto pending = Addressables::LoadAssetAsync<engine::TextAsset>("text/notes");
  // The token cancels this task only, not the load behind it. The task turns Canceled inside
  // Cancel(), without waiting for a step.
  engine::Task<engine::TextAsset*> canceled = pending.ToTask(cts.Token());
  cts.Cancel();
  EXPECT_EQ(canceled.Status(), engine::TaskStatus::Canceled);
  EXPECT_EQ(pending.ToTask(cts.Token()).Status(), engine::TaskStatus::Canceled);  // already cancelled
  world.Step();  // the operation itself goes on until its handle is released
  EXPECT_EQ(pending.Status(), AsyncOperationStatus::Succeeded);
  pending.Release();
}

// A task of a handle lets go of a long-lived token once the operation completes, failed or not.
TEST_F(AddressablesTest, ToTaskLeavesNoRegistrationOnItsTokenOnceDone) {
  // Shared by both rounds, the successful and the failing load. A registration left behind by the
  // first would make the count 2 in the second.
  engine::CancellationTokenSource playLong;
  for (const char* key : {"text/notes", "text/none"}) {
    SCOPED_TRACE(key);
    auto handle = Addressables::LoadAssetAsync<engine::TextAsset>(key);
    engine::Task<engine::TextAsset*> task = handle.ToTask(playLong.Token());
    EXPECT_EQ(playLong.Token().RegistrationCount(), 1);
    world.Step();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(playLong.Token().RegistrationCount(), 0);
    if (std::string(key) == "text/none") {
      // The failed load also completes its task, and the error comes out when the result is asked
      // for.
      EXPECT_THROW(task.GetResult(), std::exception);
    }
    handle.Release();
  }
}

// Does the fixture's setup by hand because the world has to end in the middle of the test. The
// result is declared outside the inner block, since the awaiter is resumed with the error while
// the world is being torn down and writes to it then.
TEST(AddressablesStopTest, PlayStoppingFailsPendingOperationsSoNoAwaiterWaitsForever) {
  AwaitResult result;
  {
    engine::testing::TestWorld world;
    RegisterTestTypes();
    engine::AssetDatabase::SetContentRoots({FixtureContent()});
    AwaitText(Addressables::LoadAssetAsync<engine::TextAsset>("text/notes"), &result);
  }
  EXPECT_EQ(result.text, "");
  EXPECT_NE(result.error.find("Play stopped"), std::string::npos);
}

TEST_F(AddressablesTest, MissingKeyFailsTheHandleWithAClearError) {
  auto handle = Addressables::LoadAssetAsync<engine::TextAsset>("text/none");
  world.Step();
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(handle.Result(), nullptr);
  EXPECT_NE(handle.OperationExceptionText().find("No asset has the key 'text/none'"), std::string::npos);
  // Rethrown to check the exception's type, which the text alone does not show.
  EXPECT_THROW(std::rethrow_exception(handle.OperationException()), engine::InvalidKeyException);
  EXPECT_TRUE(world.HasLog(engine::LogType::Error, "text/none"));
}

TEST_F(AddressablesTest, ReleaseCountsDownAndAnInvalidHandleCannotBeReleasedAgain) {
  // Two loads of one key share a single asset but count separately, so the asset stays cached
  // until both handles are released.
  auto a = Addressables::LoadAssetAsync<GameTuning>("tuning/game");
  auto b = Addressables::LoadAssetAsync<GameTuning>("tuning/game");
  world.Step();
  EXPECT_EQ(a.Result(), b.Result());
  EXPECT_EQ(engine::AssetDatabase::ReferenceCount("tuning/game", Kind::Data), 2);
  a.Release();
  EXPECT_FALSE(a.IsValid());
  EXPECT_EQ(a.Result(), nullptr);
  EXPECT_EQ(engine::AssetDatabase::ReferenceCount("tuning/game", Kind::Data), 1);
  // The first release made the handle invalid. A second one throws, so it cannot take away the
  // count that b still holds.
  EXPECT_THROW(a.Release(), engine::InvalidOperationException);
  Addressables::Release(b);
  EXPECT_FALSE(engine::AssetDatabase::IsCached("tuning/game", Kind::Data));
  // Released before it completed: it fails at once and nothing is loaded or counted.
  auto c = Addressables::LoadAssetAsync<GameTuning>("tuning/game");
  // The step that follows would have run the load, so checking the cache after it shows that the
  // operation was really dropped.
  c.Release();
  EXPECT_EQ(c.Status(), AsyncOperationStatus::Failed);
  world.Step();
  EXPECT_FALSE(engine::AssetDatabase::IsCached("tuning/game", Kind::Data));
}

TEST_F(AddressablesTest, BatchLoadsListAssetsInKeyOrderAndFailsWhole) {
  WriteContent("text/a.txt", "A");
  WriteContent("text/b.txt", "B");
  std::vector<std::string> seen;
  auto batch = Addressables::LoadAssetsAsync<engine::TextAsset>(
      {"text/b", "text/a"}, [&](engine::TextAsset* t) { seen.push_back(t->Text()); }, engine::MergeMode::Union);
  // Shares text/a with the good batch and fails on its other key. One missing key fails the whole
  // batch, and the callback may be null.
  auto broken = Addressables::LoadAssetsAsync<engine::TextAsset>({"text/a", "text/none"}, nullptr);
  world.Step();
  ASSERT_EQ(batch.Status(), AsyncOperationStatus::Succeeded);
  const auto list = batch.Result();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->Text(), "B");
  EXPECT_EQ(list[1]->Text(), "A");
  EXPECT_EQ(seen, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(broken.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(engine::AssetDatabase::ReferenceCount("text/a", Kind::Text), 1);  // the failed batch gave its count back
  batch.Release();
  // The batch holds one count per asset, and a single Release gives them all back.
  EXPECT_EQ(engine::AssetDatabase::ReferenceCount("text/a", Kind::Text), 0);
}

TEST_F(AddressablesTest, InstantiateAsyncMakesALiveCopyAndReleasingDestroysIt) {
  engine::Ref<GameObject> holder(GameObject::Create("Holder"));
  auto handle = Addressables::InstantiateAsync("prefabs/ball", holder->GetTransform());
  // The copy is made in the next step, so the parent has no child yet.
  EXPECT_EQ(holder->GetTransform()->ChildCount(), 0);
  world.Step();
  ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
  engine::Ref<GameObject> instance(handle.Result());
  EXPECT_EQ(instance->GetTransform()->Parent(), holder->GetTransform());
  EXPECT_TRUE(instance->ActiveInHierarchy());
  // One step is enough for the copy to be created and its components started.
  EXPECT_TRUE(instance->GetComponent<Spinner>()->HasStarted());
  EXPECT_EQ(engine::AssetDatabase::ReferenceCount("prefabs/ball", Kind::Prefab), 1);
  handle.Release();
  // The checks wait for a step, which leaves room for the instance to be destroyed within the
  // frame. The Ref then tests false although the test still holds it.
  world.Step();
  EXPECT_FALSE(instance);
  EXPECT_EQ(holder->GetTransform()->ChildCount(), 0);
  EXPECT_FALSE(engine::AssetDatabase::IsCached("prefabs/ball", Kind::Prefab));
}

TEST_F(AddressablesTest, LoadSceneAsyncLoadsOnTheNextFrameAndReleaseUnloads) {
  auto handle = Addressables::LoadSceneAsync("scenes/level", engine::LoadSceneMode::Additive);
  EXPECT_EQ(engine::SceneManager::SceneCount(), 1);
  world.Step();
  ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
  // Kept in a Ref of its own so that the test can see the scene go away after the handle has been
  // released.
  engine::Ref<engine::Scene> scene = handle.Result().scene;
  ASSERT_TRUE(scene);
  EXPECT_EQ(engine::SceneManager::SceneCount(), 2);
  EXPECT_EQ(scene->RootCount(), 2);
  handle.Release();
  // Unloading happens inside Release; no step is needed, unlike for the load.
  EXPECT_FALSE(scene);
  EXPECT_EQ(engine::SceneManager::SceneCount(), 1);

  auto missing = Addressables::LoadSceneAsync("scenes/none");
  world.Step();
  EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
  // A failed load leaves the scene that was already there in place.
  EXPECT_EQ(engine::SceneManager::SceneCount(), 1);
}

}  // namespace
