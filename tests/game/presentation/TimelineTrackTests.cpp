// The game's timeline tracks, driven through their mixers with set weights and times.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Playable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/NavMeshSurface.h"
#include "engine/render/Light.h"
#include "engine/testing/TestWorld.h"
#include "game/presentation/AgentDestinationTrack.h"
#include "game/presentation/LightBlendTrack.h"
#include "game/presentation/PoseScaleTweenTrack.h"
#include "game/presentation/PoseTweenTrack.h"
#include "game/presentation/TimeScaleTrack.h"

namespace game {
namespace {

using engine::FrameData;
using engine::Playable;
using engine::PlayableGraph;
using engine::Quaternion;
using engine::Vector3;
using engine::testing::TestWorld;

// A track's mixer over clip playables made from the given templates.
template <class Track, class Behaviour>
Playable MakeMixer(PlayableGraph& graph, const std::vector<Behaviour>& clips) {
  // The track serves just to create the mixer, with one input for each clip. Clip i goes to input
  // i, so a test sets its weight and time by its place in the vector.
  Track track;
  Playable mixer = track.CreateTrackMixer(graph, nullptr, static_cast<int>(clips.size()));
  for (size_t i = 0; i < clips.size(); ++i) {
    Playable p = graph.CreateScriptPlayable(clips[i]);
    // With a duration of 1 s the local time equals the progress: 0.5 s is halfway.
    p.SetDuration(1);
    graph.Connect(p, mixer, static_cast<int>(i));
  }
  return mixer;
}

// Calls the mixer's behaviour directly instead of evaluating the graph, so a frame depends on the
// weights and times the test has set.
void Process(Playable mixer, engine::Object* bound) { mixer.GetBehaviour()->ProcessFrame(mixer, FrameData{}, bound); }

TEST(LightBlendTrackTest, BlendsByWeightOverTheCapturedLightAndRestoresItAtTeardown) {
  TestWorld world;
  auto* light = engine::GameObject::Create("lamp")->AddComponent<engine::Light>();
  light->SetIntensity(1);
  LightBlendBehaviour bright;
  bright.intensity = 3;
  bright.color = engine::Color(1, 0, 0, 1);
  PlayableGraph graph;
  Playable mixer = MakeMixer<LightBlendTrack>(graph, std::vector<LightBlendBehaviour>{bright});
  // The captured light fills the missing weight: intensity 3 x 0.25 + 1 x 0.75 = 1.5, green 0 x
  // 0.25 + 1 x 0.75 = 0.75.
  mixer.SetInputWeight(0, 0.25f);
  Process(mixer, light);
  EXPECT_FLOAT_EQ(light->Intensity(), 1.5f);
  EXPECT_FLOAT_EQ(light->Color().g, 0.75f);
  mixer.SetInputWeight(0, 0);
  Process(mixer, light);  // outside every clip: the captured values
  EXPECT_FLOAT_EQ(light->Intensity(), 1.0f);
  mixer.SetInputWeight(0, 1);
  Process(mixer, light);
  EXPECT_FLOAT_EQ(light->Intensity(), 3.0f);
  // The light stands at 3 here, so getting 1 back shows that the value captured before the first
  // blend was kept.
  mixer.GetBehaviour()->OnGraphStop(mixer);
  EXPECT_FLOAT_EQ(light->Intensity(), 1.0f);
  EXPECT_FLOAT_EQ(light->Color().g, 1.0f);
  Process(mixer, light->GetTransform());  // another type: nothing
  EXPECT_FLOAT_EQ(light->Intensity(), 1.0f);
}

TEST(TimeScaleTrackTest, BlendsTheTimeScaleAndPutsItBackTo1) {
  TestWorld world;
  TimeScaleBehaviour slow;
  slow.timeScale = 0.2f;
  PlayableGraph graph;
  Playable mixer = MakeMixer<TimeScaleTrack>(graph, std::vector<TimeScaleBehaviour>{slow});
  mixer.SetInputWeight(0, 1);
  // The time scale is global, so this track works without a bound object.
  Process(mixer, nullptr);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
  // Missing weight counts as normal speed: 0.2 x 0.5 + 1 x 0.5 = 0.6.
  mixer.SetInputWeight(0, 0.5f);
  Process(mixer, nullptr);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.6f);
  mixer.SetInputWeight(0, 0);
  Process(mixer, nullptr);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  // Each way of leaving the clip must reset the scale by itself. It is slowed by hand in every
  // pass, so the reset of one callback cannot hide a missing one in the next.
  for (int callback = 0; callback < 3; ++callback) {
    engine::Time::SetTimeScale(0.2f);
    auto* b = mixer.GetBehaviour();
    if (callback == 0) b->OnBehaviourPause(mixer, FrameData{});
    if (callback == 1) b->OnGraphStop(mixer);
    if (callback == 2) b->OnPlayableDestroy(mixer);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << callback;
  }
}

TEST(AgentDestinationTrackTest, SendsTheAgentOnceTheFirstFrameItsWeightPassesOneHalf) {
  TestWorld world;
  // The agent needs a surface to find a path on; this one is made first and reaches past both
  // goals, at x = 5 and x = -5.
  engine::GameObject::Create("ground")->AddComponent<engine::NavMeshSurface>()->SetSize({20, 0, 20});
  auto* agent = engine::GameObject::Create("walker")->AddComponent<engine::NavMeshAgent>();
  engine::Transform* goal = engine::GameObject::Create("goal")->GetTransform();
  goal->SetPosition({5, 0, 0});
  AgentDestinationBehaviour go;
  go.destination = engine::Ref<engine::Transform>(goal);
  PlayableGraph graph;
  Playable mixer = MakeMixer<AgentDestinationTrack>(graph, std::vector<AgentDestinationBehaviour>{go});
  // The threshold is strict: a weight of exactly 0.5 does not send the agent yet.
  for (float w : {0.0f, 0.25f, 0.5f}) {
    mixer.SetInputWeight(0, w);
    Process(mixer, agent);
    EXPECT_FALSE(agent->HasPath()) << w;
  }
  mixer.SetInputWeight(0, 0.75f);
  Process(mixer, agent);
  EXPECT_TRUE(agent->HasPath());
  EXPECT_EQ(agent->Destination(), Vector3(5, 0, 0));
  // Moving the goal after the send shows that the agent keeps the position it was given, even at a
  // higher weight.
  goal->SetPosition({-5, 0, 0});
  mixer.SetInputWeight(0, 1);
  Process(mixer, agent);
  EXPECT_EQ(agent->Destination(), Vector3(5, 0, 0));  // sent once
  world.Step(90);  // 3.5 units a second: there after 5/3.5 s
  EXPECT_NEAR(agent->GetTransform()->Position().x, 5.0f, 1e-4f);
  // A new run of the graph sends it again.
  mixer.GetInput(0).GetBehaviour()->OnGraphStart(mixer.GetInput(0));
  // The start callback went to the clip's own behaviour, which lets it send again. The weight is
  // still 1, so this frame sends the goal's present position.
  Process(mixer, agent);
  EXPECT_EQ(agent->Destination(), Vector3(-5, 0, 0));
}

// The bound transform starts at the origin unturned and the end is 10 along x, turned by 90
// degrees, so progress reads directly from the pose: halfway is 5 and 45 degrees.
class PoseTweenTest : public ::testing::Test {
 protected:
  PoseTweenTest() {
    bound = engine::GameObject::Create("bound")->GetTransform();
    end = engine::GameObject::Create("end")->GetTransform();
    end->SetPosition({10, 0, 0});
    end->SetRotation(Quaternion::Euler(0, 90, 0));
  }
  // One pose tween clip at weight w and local time t (of 1 s).
  template <class Track, class B>
  Playable One(B b, float w, double t) {
    // The end is set on the copy of the behaviour, before the mixer copies it into a clip. The
    // mixer is kept in the fixture, so tests may ignore the result; a second call replaces it but
    // adds to the same graph.
    b.endLocation = engine::Ref<engine::Transform>(end);
    mixer = MakeMixer<Track>(graph, std::vector<B>{b});
    mixer.SetInputWeight(0, w);
    mixer.GetInput(0).SetTime(t);
    return mixer;
  }
  // Declared first, so the world exists before the constructor creates objects and outlives the
  // graph.
  TestWorld world;
  engine::Transform* bound;
  engine::Transform* end;
  PlayableGraph graph;
  Playable mixer;
};

TEST_F(PoseTweenTest, HalfwayAtHalfTheDurationAndConvergingAtPartialWeight) {
  One<PoseTweenTrack>(PoseTweenBehaviour{}, 1, 0.5);
  Process(mixer, bound);
  EXPECT_NEAR(bound->Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(bound->EulerAngles().y, 45.0f, 1e-3f);

  // A new graph and clip, so that nothing from the first run takes part.
  PlayableGraph g2;
  PoseTweenBehaviour b;
  b.endLocation = engine::Ref<engine::Transform>(end);
  Playable m = MakeMixer<PoseTweenTrack>(g2, std::vector<PoseTweenBehaviour>{b});
  m.SetInputWeight(0, 0.5f);
  // At its full duration the clip asks for the end itself, so the weight alone holds the result
  // back.
  m.GetInput(0).SetTime(1.0);
  bound->SetPosition({0, 0, 0});
  Process(m, bound);
  EXPECT_NEAR(bound->Position().x, 5.0f, 1e-4f);  // 0.5 x end + 0.5 x where it was
  // 0.5 x 10 + 0.5 x 5 = 7.5. Unlike the light track, which blends over captured values, the rest
  // comes from the current pose, so at partial weight the result depends on how many frames have
  // run.
  Process(m, bound);
  EXPECT_NEAR(bound->Position().x, 7.5f, 1e-4f);  // re-read: it converges on the end
}

TEST_F(PoseTweenTest, ProgressCurvesByType) {
  PoseTweenBehaviour b;
  // Type 1 is ahead of linear progress at half time; type 2 passes through the middle.
  b.tweenType = 1;
  EXPECT_GT(b.EvaluateProgress(0.5f), 0.5f);
  b.tweenType = 2;
  EXPECT_NEAR(b.EvaluateProgress(0.5f), 0.5f, 1e-6f);
  b.tweenType = 3;
  // The curve ends at 2, so it is not normalised. At 0.5 its value is 1: type 3 refuses it and
  // gives 0, while type 5 returns the 1.
  b.customCurve = engine::AnimationCurve::Linear(0, 0, 1, 2);
  EXPECT_FLOAT_EQ(b.EvaluateProgress(0.5f), 0.0f);  // not normalised: an error and no progress
  EXPECT_EQ(world.CountLogs(engine::LogType::Error), 1);
  b.tweenType = 5;
  EXPECT_FLOAT_EQ(b.EvaluateProgress(0.5f), 1.0f);  // the custom curve, unchecked
  // A curve without keys has no end values to check and counts as not normalised.
  b.customCurve = engine::AnimationCurve();
  EXPECT_FALSE(b.IsCustomCurveNormalised());
}

TEST_F(PoseTweenTest, RotationOffKeepsTheRotationAndOpposedRotationsAreFlipped) {
  PoseTweenBehaviour b;
  b.tweenRotation = false;
  bound->SetRotation(Quaternion::Euler(0, 30, 0));
  // Full weight at full time: the position must arrive at 10 while the 30 degrees stay.
  One<PoseTweenTrack>(b, 1, 1.0);
  Process(mixer, bound);
  EXPECT_NEAR(bound->EulerAngles().y, 30.0f, 1e-3f);
  EXPECT_NEAR(bound->Position().x, 10.0f, 1e-4f);

  // Two clips whose ends are the same rotation written with opposite signs: without the flip the
  // halves would cancel out.
  engine::Transform* end2 = engine::GameObject::Create("end2")->GetTransform();
  PoseTweenBehaviour a, c;
  a.endLocation = engine::Ref<engine::Transform>(end);
  c.endLocation = engine::Ref<engine::Transform>(end2);
  a.tweenPosition = c.tweenPosition = false;
  PlayableGraph g2;
  Playable m = MakeMixer<PoseTweenTrack>(g2, std::vector<PoseTweenBehaviour>{a, c});
  // The weights add up to 1, so the bound transform's own rotation has no share in the result.
  m.SetInputWeight(0, 0.5f);
  m.SetInputWeight(1, 0.5f);
  m.GetInput(0).SetTime(1.0);
  m.GetInput(1).SetTime(1.0);
  const Quaternion q = Quaternion::Euler(0, 90, 0);
  end->SetRotation(q);
  end2->SetRotation(Quaternion(-q.x, -q.y, -q.z, -q.w));
  bound->SetRotation(Quaternion::Identity());
  Process(m, bound);
  // The absolute value is compared because q and -q are the same rotation and the blend may end on
  // either sign.
  EXPECT_NEAR(std::abs(Quaternion::Dot(bound->Rotation(), q)), 1.0f, 1e-4f);
}

TEST_F(PoseTweenTest, ScaleTweensFromOneWithoutAStartAndSetWorldScaleKeepsZeroAxes) {
  bound->SetLocalScale({2, 2, 2});
  end->SetLocalScale({4, 4, 4});
  // Without a start location the scale starts at 1: 1 + 0.5 x (4 - 1) = 2.5. Starting from the
  // bound scale of 2 would give 3.
  One<PoseScaleTweenTrack>(PoseScaleTweenBehaviour{}, 1, 0.5);
  Process(mixer, bound);
  EXPECT_NEAR(bound->LossyScale().x, 2.5f, 1e-4f);  // halfway from 1, not from 2

  engine::Transform* parent = engine::GameObject::Create("parent")->GetTransform();
  parent->SetLocalScale({0, 2, 1});
  engine::Transform* child = engine::GameObject::Create("child")->GetTransform();
  child->SetParent(parent);
  child->SetLocalScale({3, 1, 1});
  // The local scale is the wanted world scale divided by the parent's: 6 / 2 = 3 and 7 / 1 = 7.
  // The parent's x is 0, where no local value can give 5, so x keeps its 3 and no division by zero
  // puts a NaN into the transform.
  SetWorldScale(*child, {5, 6, 7});
  EXPECT_FLOAT_EQ(child->LocalScale().x, 3.0f);
  EXPECT_FLOAT_EQ(child->LocalScale().y, 3.0f);
  EXPECT_FLOAT_EQ(child->LocalScale().z, 7.0f);
  EXPECT_FALSE(std::isnan(child->LocalScale().x));
}

TEST(QuaternionMathTest, NormaliseOfZeroWarnsAndGivesTheIdentity) {
  TestWorld world;
  // A zero quaternion has no length to divide by, so the identity stands in and the warning tells
  // of it.
  EXPECT_EQ(QuaternionMath::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::Identity());
  EXPECT_EQ(world.CountLogs(engine::LogType::Warning), 1);
  // The square root of 3 x 3 + 4 x 4 = 25.
  EXPECT_FLOAT_EQ(QuaternionMath::Magnitude(Quaternion(0, 3, 0, 4)), 5.0f);
}

}  // namespace
}  // namespace game
