#pragma once
// Components and data assets the asset tests load, clone and save, and a fixture that points the
// asset database at the test content.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/TestWorld.h"

namespace assets_test {

enum class Mode : int32_t { Idle = 0, Spin = 1, Wobble = 2 };

struct Tuning {
  float speed = 1.0f;
  int32_t count = 0;
  std::vector<int32_t> steps;
  void Reflect(engine::Reflector& r) {
    r.Field("speed", speed);
    r.Field("count", count);
    r.Field("steps", steps);
  }
};

// Records the lifecycle so tests can check order and what each call saw.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class Spinner : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(Spinner)
  float m_speed = 1.0f;
  int32_t m_count = 0;
  std::string m_label;
  Mode m_mode = Mode::Idle;
  engine::Vector3 m_axis = engine::Vector3::Up();
  engine::Ref<engine::Transform> m_target;
  engine::Ref<Spinner> m_partner;
  engine::Ref<engine::GameObject> m_prefab;
  engine::AssetRef<engine::TextAsset> m_notes;
  Tuning m_tuning;
  std::vector<engine::Ref<engine::GameObject>> m_links;
  std::array<int32_t, 2> m_pair{};

  void Reflect(engine::Reflector& r) override {
    MonoBehaviour::Reflect(r);
    r.Field("m_speed", m_speed);
    r.Field("m_count", m_count);
    r.Field("m_label", m_label);
    r.Field("m_mode", m_mode);
    r.Field("m_axis", m_axis);
    r.Field("m_target", m_target);
    r.Field("m_partner", m_partner);
    r.Field("m_prefab", m_prefab);
    r.Field("m_notes", m_notes);
    r.Field("m_tuning", m_tuning);
    r.Field("m_links", m_links);
    r.Field("m_pair", m_pair);
  }

  void Awake() override {
    Events().push_back("Awake " + Name() + (m_target ? " target=" + m_target->Name() : ""));
  }
  void OnEnable() override { Events().push_back("OnEnable " + Name()); }
  void Start() override { Events().push_back("Start " + Name()); }
};

// A plain component with no fields of its own.
class Marker : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(Marker)
};

class GameTuning : public engine::ScriptableObject {
 public:
  ENGINE_TYPE_NAME(GameTuning)
  float m_throwForce = 2.5f;
  int32_t m_lives = 3;
  engine::AssetRef<engine::TextAsset> m_notes;
  void Reflect(engine::Reflector& r) override {
    r.Field("m_throwForce", m_throwForce);
    r.Field("m_lives", m_lives);
    r.Field("m_notes", m_notes);
  }
};

inline void RegisterTestTypes() {
  ENGINE_COMPONENT(Spinner);
  ENGINE_COMPONENT(Marker);
  ENGINE_ASSET(GameTuning);
}

inline std::filesystem::path FixtureContent() { return TM_ASSET_FIXTURES; }

// A test world whose content roots are the fixture content and a scratch folder for files a
// test writes itself.
class AssetTest : public ::testing::Test {
 protected:
  AssetTest() {
    RegisterTestTypes();
    Events().clear();
    m_scratch = world.DataDir() / "content";
    std::filesystem::create_directories(m_scratch);
    engine::AssetDatabase::SetContentRoots({FixtureContent(), m_scratch});
  }

  // Writes a file under the scratch content root (folders made as needed).
  void WriteContent(const std::string& relative, const std::string& text) {
    const auto path = m_scratch / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  engine::testing::TestWorld world;
  std::filesystem::path m_scratch;
};

}  // namespace assets_test
