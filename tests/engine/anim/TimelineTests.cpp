// PlayableDirector and timelines: clip weights and local times, extrapolation, cross-fades, the
// callback order of the playable API, wrap modes and events, the built-in tracks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineTracks.h"
#include "engine/assets/JsonFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/NamedMethods.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// One log for the whole process, so that the destroy callbacks can still be read once the graph is
// gone. It keeps entries from one test to the next, so a test that compares it must clear it
// before Play.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Records the callbacks it gets; the mixer records its inputs' weights and times.
class ProbeBehaviour : public PlayableBehaviour {
 public:
  std::string tag;
  void OnGraphStart(Playable) override { Calls().push_back(tag + " start"); }
  void OnGraphStop(Playable) override { Calls().push_back(tag + " stop"); }
  void OnPlayableDestroy(Playable) override { Calls().push_back(tag + " destroy"); }
  void OnBehaviourPlay(Playable, const FrameData&) override { Calls().push_back(tag + " play"); }
  void OnBehaviourPause(Playable, const FrameData&) override { Calls().push_back(tag + " pause"); }
};

class ProbeMixer : public ProbeBehaviour {
 public:
  std::vector<float> weights;
  std::vector<double> times;
  Object* bound = nullptr;
  // The mixer built in CreateTrackMixer is a local, so a test reaches the graph's own instance
  // through this pointer, set on each processed frame. Read it only while the graph exists, which
  // means before Stop.
  static ProbeMixer* Last;
  void ProcessFrame(Playable p, const FrameData&, Object* playerData) override {
    Last = this;
    bound = playerData;
    // Cleared first so that the lists describe the latest frame only, with one entry per input in
    // input order.
    weights.clear();
    times.clear();
    for (int i = 0; i < p.GetInputCount(); ++i) {
      weights.push_back(p.GetInputWeight(i));
      times.push_back(p.GetInput(i).GetTime());
    }
  }
};
ProbeMixer* ProbeMixer::Last = nullptr;

class ProbeClip : public PlayableAsset {
 public:
  std::string_view TypeName() const override { return "ProbeClip"; }
  void Reflect(Reflector& r) override { r.Field("m_tag", m_tag); r.Field("m_target", m_target); }
  // The target is resolved here, while the graph is being built, and its name becomes part of the
  // tag ("a@Ann"). An unresolved reference leaves the tag plain. A reference value set on the
  // director after this point would not show in the log.
  Playable CreatePlayable(PlayableGraph& graph, GameObject*) override {
    ProbeBehaviour b;
    b.tag = m_tag;
    if (Object* o = m_target.Resolve(graph)) b.tag += "@" + o->Name();
    return graph.CreateScriptPlayable(b);
  }
  std::string m_tag;
  ExposedReference<GameObject> m_target;
};

class ProbeTrack : public TrackAsset {
 public:
  std::string_view TypeName() const override { return "ProbeTrack"; }
  // The mixer needs inputCount inputs, one for each clip to be connected, because ProcessFrame
  // walks the inputs to record them.
  Playable CreateTrackMixer(PlayableGraph& graph, GameObject*, int inputCount) override {
    ProbeMixer m;
    m.tag = "mixer";
    return graph.CreateScriptPlayable(m, inputCount);
  }
};

class Bell : public MonoBehaviour {
 public:
  std::vector<int> rings;
  void Ring(int n) { rings.push_back(n); }
};

// Must run before any timeline JSON is parsed, since the parser looks up the "type" strings by
// these registered names and markers name their method. It runs again for each test, so repeated
// registration has to stay harmless.
void Register() {
  TypeRegistry::Register<ProbeClip>("ProbeClip");
  TypeRegistry::Register<ProbeTrack>("ProbeTrack");
  NamedMethods::Register<Bell>("Ring", &Bell::Ring);
}

PlayableDirector* MakeDirector(const char* json) {
  Register();
  GameObject* go = GameObject::Create("director");
  auto* d = go->AddComponent<PlayableDirector>();
  // Keeps the director idle until the test calls Play, so bindings, references and listeners can
  // be set first.
  d->SetPlayOnAwake(false);
  d->SetPlayableAsset(TimelineAsset::FromJson(json).Get());
  return d;
}

// Clip a covers [1, 3] and b covers [2, 4]. No duration is given, so the timeline's length is the
// end of the last clip, 4.
TEST(TimelineTest, ClipsGetWeightsAndLocalTimesWithClipInFadesAndExtrapolation) {
  testing::TestWorld world(0.25f);
  PlayableDirector* d = MakeDirector(R"({ "tracks": [ { "type": "ProbeTrack", "name": "Probe", "clips": [
      { "start": 1, "duration": 2, "clipIn": 5, "preExtrapolation": "Hold", "asset": { "type": "ProbeClip", "fields": { "m_tag": "a" } } },
      { "start": 2, "duration": 2, "postExtrapolation": "Loop", "asset": { "type": "ProbeClip", "fields": { "m_tag": "b" } } } ] } ] })");
  EXPECT_DOUBLE_EQ(d->Duration(), 4.0);
  GameObject* target = GameObject::Create("target");
  d->SetGenericBinding("Probe", target);
  d->Play();
  world.Step(1);  // t = 0: before a, held at its start
  ProbeMixer* m = ProbeMixer::Last;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->bound, target);
  EXPECT_EQ(m->weights, (std::vector<float>{1, 0}));
  // Before its start, a held clip stays at its first local time, which is clipIn, 5, and not 0.
  EXPECT_DOUBLE_EQ(m->times[0], 5.0);
  // The step adds its 0.25 s before evaluating, so the time is set one step short of the moment to
  // be checked.
  d->SetTime(2.25);
  world.Step(1);  // 2.5, the middle of the overlap [2, 3]: an even cross-fade
  EXPECT_NEAR(m->weights[0], 0.5f, 1e-5f);
  EXPECT_NEAR(m->weights[1], 0.5f, 1e-5f);
  // Local time is clipIn plus the time since the clip's start: 5 + (2.5 - 1) for a, and 0 + (2.5 -
  // 2) for b.
  EXPECT_DOUBLE_EQ(m->times[0], 5 + 1.5);
  EXPECT_DOUBLE_EQ(m->times[1], 0.5);
  world.Step(1);  // 2.75: a fades out along the ease-in-out curve, b takes the rest
  // Three quarters through the overlap, the curve 3x^2 - 2x^3 gives 1.6875 - 0.84375 = 0.84375 for
  // b, which leaves 0.15625 for a.
  EXPECT_NEAR(m->weights[0], 0.15625f, 1e-5f);
  EXPECT_NEAR(m->weights[0] + m->weights[1], 1.0f, 1e-5f);
  // Hold keeps the graph alive at the end of the timeline, so the mixer can still be read at 4.0.
  d->SetExtrapolationMode(DirectorWrapMode::Hold);
  d->SetTime(3.75);
  world.Step(1);  // 4.0: the end (held); b is past its end and loops
  EXPECT_FLOAT_EQ(m->weights[0], 0);
  EXPECT_FLOAT_EQ(m->weights[1], 1);
  // b has run for 4 - 2 = 2 s, exactly its duration, so looping wraps its local time to 0. Clip a
  // has no post-extrapolation and therefore no weight.
  EXPECT_NEAR(m->times[1], 0.0, 1e-9);
}

TEST(TimelineTest, ThePlayableCallbacksComeInOrderAndStopTearsTheGraphDown) {
  testing::TestWorld world(0.25f);
  PlayableDirector* d = MakeDirector(R"({ "duration": 3, "tracks": [ { "type": "ProbeTrack", "name": "Probe", "clips": [
      { "start": 0.5, "duration": 1, "asset": { "type": "ProbeClip", "fields": { "m_tag": "a", "m_target": { "exposedName": "who" } } } } ] } ] })");
  // Binds the exposed name used in the JSON. It has to be in place before Play, because ProbeClip
  // puts the resolved name into its tag when the graph is built.
  d->SetReferenceValue("who", GameObject::Create("Ann"));
  int played = 0, stopped = 0;
  d->Played().AddListener([&](PlayableDirector&) { ++played; });
  d->Stopped().AddListener([&](PlayableDirector&) { ++stopped; });
  Calls().clear();
  d->Play();
  // The first step after Play evaluates at 0 without advancing, so three steps reach 0.5.
  world.Step(3);  // 0, 0.25, 0.5: the clip starts
  // The clip is active here, so the pair reaches both behaviours. Pausing goes from the clip to
  // the mixer, and resuming from the mixer to the clip.
  d->Pause();
  d->Resume();
  world.Step(4);  // 0.75 .. 1.5: the clip ends
  d->Stop();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"mixer start", "a@Ann start", "mixer play", "a@Ann play", "a@Ann pause",
                                               "mixer pause", "mixer play", "a@Ann play", "a@Ann pause", "mixer pause",
                                               "mixer stop", "a@Ann stop", "mixer destroy", "a@Ann destroy"}));
  // Resume raises Played as well, so one Play and one Resume make two. Pause does not raise
  // Stopped.
  EXPECT_EQ(played, 2);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(d->GetGraph(), nullptr);
  EXPECT_DOUBLE_EQ(d->Time(), 0.0);
}

TEST(TimelineTest, WrapModesLoopHoldOrStopAtTheEnd) {
  testing::TestWorld world(0.25f);
  const char* json = R"({ "duration": 1, "tracks": [] })";
  PlayableDirector* d = MakeDirector(json);
  d->SetExtrapolationMode(DirectorWrapMode::Loop);
  d->Play();
  // The fifth step reaches 1, which wraps to 0, and the sixth adds 0.25.
  world.Step(6);  // 0, 0.25, 0.5, 0.75, 1 -> 0, 0.25
  EXPECT_DOUBLE_EQ(d->Time(), 0.25);
  d->Stop();
  d->SetExtrapolationMode(DirectorWrapMode::Hold);
  d->Play();
  world.Step(6);
  // Hold clamps the time at the duration and goes on playing; only an explicit Stop ends it.
  EXPECT_DOUBLE_EQ(d->Time(), 1.0);
  EXPECT_EQ(d->State(), PlayState::Playing);
  d->Stop();
  int stopped = 0;
  // Added after the two explicit Stop calls above, so it counts only the stop that the director
  // makes by itself at the end.
  d->Stopped().AddListener([&](PlayableDirector&) { ++stopped; });
  d->SetExtrapolationMode(DirectorWrapMode::None);
  d->Play();
  world.Step(6);
  EXPECT_EQ(d->State(), PlayState::Paused);
  EXPECT_EQ(stopped, 1);
}

TEST(TimelineTest, ActivationAnimationAndSignalTracks) {
  testing::TestWorld world(0.25f);
  PlayableDirector* d = MakeDirector(R"({ "tracks": [
      { "type": "ActivationTrack", "name": "Door", "fields": { "m_PostPlaybackState": 2 },
        "clips": [ { "start": 1, "duration": 1 } ] },
      { "type": "AnimationTrack", "name": "Lift", "clips": [ { "start": 0, "duration": 2,
          "asset": { "type": "AnimationPlayableAsset" } } ] },
      { "type": "SignalTrack", "name": "Bells", "markers": [ { "time": 0.5, "method": "Ring", "int": 3 },
                                                          { "time": 1.5, "method": "Ring", "int": 4 } ] } ] })");
  // The animation track's clip, built in code: y from 0 to 4 over 2 s.
  Ref<AnimationClip> clip = MakeObject<AnimationClip>();
  // The curve rises 2 units a second, so y should be 0 at t = 0 and 2 at t = 1.
  clip->SetCurve("", "Transform", "m_LocalPosition.y", AnimationCurve::Linear(0, 0, 2, 4));
  // The clip asset is reached through the parsed timeline by track name and has to get its
  // animation before Play.
  auto* asset = dynamic_cast<AnimationPlayableAsset*>(
      d->PlayableAsset()->FindTrack("Lift")->GetClips()[0].asset.Raw());
  asset->SetClip(clip.Get());
  GameObject* door = GameObject::Create("door");
  GameObject* lift = GameObject::Create("lift");
  // A start height the curve never takes, so the return to it after Stop can be told apart from an
  // animated value.
  lift->GetTransform()->SetLocalPosition({0, 10, 0});
  Bell* bell = GameObject::Create("bell")->AddComponent<Bell>();
  // Bindings go by track name and each track expects its own kind of object: the GameObject to
  // switch, the Transform to animate, the component that has the marker's method.
  d->SetGenericBinding("Door", door);
  d->SetGenericBinding("Lift", lift->GetTransform());
  d->SetGenericBinding("Bells", bell);
  d->Play();
  world.Step(1);  // t = 0
  EXPECT_FALSE(door->ActiveSelf());
  EXPECT_NEAR(lift->GetTransform()->LocalPosition().y, 0.0f, 1e-5f);
  world.Step(4);  // t = 1
  EXPECT_TRUE(door->ActiveSelf());
  EXPECT_NEAR(lift->GetTransform()->LocalPosition().y, 2.0f, 1e-5f);
  // The marker at 0.5 was passed on the way to t = 1 and fired once, handing its "int" value to
  // Ring.
  EXPECT_EQ(bell->rings, (std::vector<int>{3}));
  world.Step(4);  // t = 2 (held)
  // A clip's end is exclusive: at t = 2 the activation clip [1, 2) no longer keeps the door on.
  EXPECT_FALSE(door->ActiveSelf());
  EXPECT_EQ(bell->rings, (std::vector<int>{3, 4}));
  d->Stop();
  EXPECT_TRUE(door->ActiveSelf());  // reverted to its state before the timeline
  EXPECT_NEAR(lift->GetTransform()->LocalPosition().y, 10.0f, 1e-5f);
}

TEST(TimelineTest, BadTimelinesFailNamingTheMember) {
  testing::TestWorld world;
  // Without the probe types, the later cases would fail at the track's type and not at the member
  // they are about.
  Register();
  const std::pair<const char*, const char*> cases[] = {
      {R"({ "tracks": [ { "type": "Nope", "name": "x" } ] })", "/tracks/0/type"},
      {R"({ "tracks": [ { "type": "ProbeTrack" } ] })", "/tracks/0/name"},
      {R"({ "tracks": [ { "type": "ProbeTrack", "name": "x", "clips": [ { "duration": 0 } ] } ] })", "/tracks/0/clips/0/duration"},
      {R"({ "tracks": [ { "type": "ProbeTrack", "name": "x", "clips": [ { "asset": { "type": "ProbeClip", "fields": { "m_nope": 1 } } } ] } ] })",
       "/tracks/0/clips/0/asset/fields/m_nope"},
      {R"({ "tracks": [ { "type": "ProbeTrack", "name": "x", "clips": [ { "postExtrapolation": "Bounce" } ] } ] })",
       "/tracks/0/clips/0/postExtrapolation"},
  };
  // Each case must throw a JsonFieldError whose pointer leads to the offending member, with array
  // indexes from 0. For a missing member the pointer names where it belongs, as with
  // "/tracks/0/name".
  for (const auto& [json, pointer] : cases) {
    try {
      TimelineAsset::FromJson(json);
      // Reached only when FromJson returns, that is, when it accepted a bad timeline.
      ADD_FAILURE() << "accepted: " << json;
    } catch (const JsonFieldError& e) {
      EXPECT_EQ(e.Pointer(), pointer) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
