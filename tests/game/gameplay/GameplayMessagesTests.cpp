// The gameplay messages: the contact effect's zero-scale rule, the stage code's publish rules and
// the spawn request's wait for its handler.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/ContactEffectMessage.h"
#include "game/gameplay/ObjectPokeMessage.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/gameplay/ThrowableSpawnRequest.h"
#include "game/gameplay/ZoneMessages.h"

namespace game {
namespace {

using engine::Vector3;

// Publishes each gameplay message in a fresh world and records what a subscriber receives.
// Requester is an empty component whose only role is to own a spawn request, so that destroying
// its object can cancel the wait. Subscribers write into locals through a plain pointer, so each
// test disposes its listener before those locals go out of scope.
class Requester : public engine::MonoBehaviour {};

TEST(ContactEffectMessageTest, AZeroScaleIsPublishedAsOne) {
  engine::testing::TestWorld world;
  std::vector<Vector3> seen;
  MessageListener listener = MessageChannel<ContactEffectMessage>::Subscribe<std::vector<Vector3>>(
      &seen, [](ContactEffectMessage* m, std::vector<Vector3>* out) { out->push_back(m->Scale()); });
  ContactEffectMessage message;
  message.Publish(1, Vector3(1, 2, 3), Vector3(0, 0, 0), nullptr);
  // A length of 1e-6 still counts as zero, while 2e-5 below is kept as it is, so the cut-off lies
  // between them.
  message.Publish(1, Vector3(1, 2, 3), Vector3(0, 0, 1e-6f), nullptr);
  message.Publish(1, Vector3(1, 2, 3), Vector3(0, 0, 2e-5f), nullptr);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], Vector3::One());
  EXPECT_EQ(seen[1], Vector3::One());
  EXPECT_EQ(seen[2], Vector3(0, 0, 2e-5f));
  EXPECT_EQ(message.Kind(), 1);
  EXPECT_EQ(message.Position(), Vector3(1, 2, 3));
  listener.Dispose();
}

TEST(StageEventMessageTest, TheSetterPublishesChangesAndPublishAlways) {
  engine::testing::TestWorld world;
  std::vector<StageEventCode> seen;
  MessageListener listener = MessageChannel<IStageEvent>::Subscribe<std::vector<StageEventCode>>(
      &seen, [](IStageEvent* e, std::vector<StageEventCode>* out) { out->push_back(e->Code()); });
  // The static Publish and the setter work on this one shared instance, which keeps two values:
  // Code, the latest of either, and LastCode, the latest from the setter.
  StageEventMessage& stage = StageEventMessage::Instance();
  stage.SetValue(4);
  stage.SetValue(4);
  EXPECT_EQ(seen, (std::vector<StageEventCode>{4}));
  StageEventMessage::Publish(6);
  StageEventMessage::Publish(6);
  EXPECT_EQ(seen, (std::vector<StageEventCode>{4, 6, 6}));
  EXPECT_EQ(stage.Code(), 6);
  EXPECT_EQ(stage.LastCode(), 4) << "Publish leaves the setter's last code";
  // The setter compares with LastCode, not Code. Code is 6 by now, yet setting 4 publishes nothing
  // because LastCode is still 4.
  stage.SetValue(4);  // the same as the last code set through the setter: nothing
  EXPECT_EQ(seen.size(), 3u);
  stage.SetValue(9);
  EXPECT_EQ(seen.back(), 9);

  // The values sit on both sides of the band limits. A limit belongs to the band above it: 799
  // gives 11 and 800 gives 12. The top band is open, so 4700 and 100000 both give 16.
  const int values[] = {0, 799, 800, 1699, 1700, 2700, 3699, 3700, 4699, 4700, 100000};
  const StageEventCode codes[] = {11, 11, 12, 12, 13, 14, 14, 15, 15, 16, 16};
  for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(StageEventMessage::ResultBandCode(values[i]), codes[i]) << values[i];
  listener.Dispose();
}

// The instance outlives a single test, and the test above leaves codes in it, so a new world has
// to clear both values.
TEST(StageEventMessageTest, EachWorldStartsWithoutACode) {
  engine::testing::TestWorld world;
  EXPECT_EQ(StageEventMessage::Instance().Code(), 0);
  EXPECT_EQ(StageEventMessage::Instance().LastCode(), 0);
}

TEST(ZoneMessagesTest, EverySetPublishes) {
  engine::testing::TestWorld world;
  int count = 0;
  MessageListener listener = MessageChannel<PlayEndZoneMessage>::Subscribe<int>(
      &count, [](PlayEndZoneMessage*, int* n) { ++*n; });
  PlayEndZoneMessage zone;
  engine::GameObject* go = engine::GameObject::Create("ball");
  zone.SetValue(engine::Ref<engine::Transform>(go->GetTransform()));
  // The same transform again still publishes; unlike the stage code's setter, this one does not
  // compare with the old value.
  zone.SetValue(engine::Ref<engine::Transform>(go->GetTransform()));
  EXPECT_EQ(count, 2);
  listener.Dispose();
}

TEST(ObjectPokeMessageTest, ANewMessageCarriesTheId) {
  engine::testing::TestWorld world;
  int seen = 0;
  MessageListener listener =
      MessageChannel<IObjectPoke>::Subscribe<int>(&seen, [](IObjectPoke* p, int* out) { *out = p->InstanceId(); });
  ObjectPokeMessage::Publish(42);
  // No world step is needed, because the subscriber has already run when Publish returns.
  EXPECT_EQ(seen, 42);
  listener.Dispose();
}

// Answers a request with its kind plus one and no object, so a result of 4 for kind 3 shows that
// the answer came from this handler.
struct Handler {
  int calls = 0;
  static void OnRequest(IThrowableSpawnRequest* request, Handler* self) {
    ++self->calls;
    request->SetResult({nullptr, request->Kind() + 1});
  }
};

TEST(ThrowableSpawnRequestTest, ASendWaitsForTheHandler) {
  engine::testing::TestWorld world;
  Requester* owner = engine::GameObject::Create("requester")->AddComponent<Requester>();
  ThrowableSpawnRequest request;
  engine::Task<SpawnResult> send = request.SendAsync(3, nullptr, Vector3(1, 0, 0), true, owner);
  world.Step(5);
  EXPECT_FALSE(send.IsCompleted()) << "no handler yet";
  Handler handler;
  MessageListener listener = MessageChannel<IThrowableSpawnRequest>::Subscribe<Handler>(&handler, &Handler::OnRequest);
  // The waiting send notices the new subscriber within a single step.
  world.Step(1);
  ASSERT_TRUE(send.IsCompleted());
  EXPECT_EQ(send.GetResult().second, 4);
  // The five steps spent waiting did not pile up requests: the handler is called once.
  EXPECT_EQ(handler.calls, 1);
  EXPECT_TRUE(request.AttachScale());

  // With the handler there, the send completes at once.
  engine::Task<SpawnResult> again = request.SendAsync(7, nullptr, Vector3(), false, owner);
  // Checked without stepping the world, and on the same request object, which can be sent again
  // once its first send is done.
  ASSERT_TRUE(again.IsCompleted());
  EXPECT_EQ(again.GetResult().second, 8);
  listener.Dispose();
}

TEST(ThrowableSpawnRequestTest, DestroyingTheOwnerCancelsTheSend) {
  engine::testing::TestWorld world;
  Requester* owner = engine::GameObject::Create("requester")->AddComponent<Requester>();
  ThrowableSpawnRequest request;
  engine::Task<SpawnResult> send = request.SendAsync(3, nullptr, Vector3(), false, owner);
  engine::Object::Destroy(owner->GetGameObject());
  // Destroy takes effect only as the world steps, so the owner has to be gone before a handler
  // appears; otherwise the send could be answered instead of cancelled.
  world.Step(2);
  Handler handler;
  MessageListener listener = MessageChannel<IThrowableSpawnRequest>::Subscribe<Handler>(&handler, &Handler::OnRequest);
  world.Step(2);
  ASSERT_TRUE(send.IsCompleted());
  // A cancelled send counts as completed, and the cancellation shows only when the result is read.
  EXPECT_THROW(send.GetResult(), engine::OperationCanceledException);
  EXPECT_EQ(handler.calls, 0) << "nothing is published";
  listener.Dispose();
}

}  // namespace
}  // namespace game
