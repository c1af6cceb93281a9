// The shipped animation content loads and runs: the show/hide controller, the environment scene
// with its sky, and the showcase scene's timeline lighting and moving its cube.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/testing/TestWorld.h"
#include "game/presentation/AnimatorTriggerHelper.h"

namespace game {
namespace {

using engine::testing::TestWorld;

class ShippedContent : public ::testing::Test {
 protected:
  ShippedContent() : world(0.1f) {
    engine::AssetDatabase::SetContentRoots({TM_TEST_CONTENT_DIR, TM_TEST_GENERATED_CONTENT_DIR});
  }
  TestWorld world;
};

engine::GameObject* Find(const char* name) {
  for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true)) {
    if (t->GetGameObject()->Name() == name) return t->GetGameObject();
  }
  return nullptr;
}

TEST_F(ShippedContent, TheShowHideControllerScalesInAndOut) {
  auto controller = engine::AssetDatabase::Load<engine::AnimatorController>("animation/ShowHide");
  auto* view = engine::GameObject::Create("view");
  auto* animator = view->AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(controller.Get());
  world.Step(2);
  EXPECT_FLOAT_EQ(view->GetTransform()->LocalScale().x, 0.0f);
  AnimatorTriggerHelper::SetTrigger(*animator, true);
  world.Step(6);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
  EXPECT_NEAR(view->GetTransform()->LocalScale().y, 1.0f, 1e-5f);
  AnimatorTriggerHelper::SetTrigger(*animator, false);
  world.Step(5);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
  EXPECT_FLOAT_EQ(view->GetTransform()->LocalScale().z, 0.0f);
}

// The environment scene comes from its encrypted bundle (tested with the bundles).
TEST_F(ShippedContent, TheShowcaseSceneLoads) {
  engine::SceneManager::LoadScene("scenes/showcase", engine::LoadSceneMode::Additive);
  auto* director = Find("Director")->GetComponent<engine::PlayableDirector>();
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(director->State(), engine::PlayState::Playing);
  world.Step(31);  // 3 s (the slow motion starts after)
  EXPECT_NEAR(Find("Cube")->GetTransform()->Position().x, 0.0f, 1e-3f);
  EXPECT_TRUE(Find("Marker")->ActiveSelf());
  auto* lamp = Find("Lamp")->GetComponent<engine::Light>();
  EXPECT_NEAR(lamp->Intensity(), 2.5f, 1e-4f);
  EXPECT_LT(lamp->Color().b, 0.2f);
  auto* movie = Find("Screen")->GetComponent<engine::VideoPlayer>();
  ASSERT_NE(movie, nullptr);
  EXPECT_TRUE(movie->IsPlaying());
  EXPECT_EQ(movie->TimeReference(), engine::VideoTimeReference::ExternalTime);
  // Prepared from 0.2 s, started at 0.5 s, then on the director's clock.
  EXPECT_NEAR(movie->Time(), director->Time() - 0.5, 0.1 + 1e-6);
  EXPECT_EQ(world.CountLogs(engine::LogType::Warning) + world.CountLogs(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace game
