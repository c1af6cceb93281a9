// Materials and their instances, textures and the built-in meshes.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// Exercises property ids, materials, textures and meshes, mostly on objects from MakeObject with
// no world running. A property name resolves to an integer id, and a value set on a material by
// name can be read back by id. The renderer test opens a TestWorld for its GameObjects and follows
// one material from shared use to a private instance and back. The texture and mesh tests also
// cover the exceptions raised for bad sizes, bytes and indices.
TEST(ShaderTest, PropertyIdsAreStableAndAliasesShareOne) {
  const int color = Shader::PropertyToID("_Color");
  EXPECT_EQ(color, Shader::PropertyToID("_BaseColor"));
  EXPECT_EQ(color, ShaderProperty::BaseColor());
  EXPECT_EQ(Shader::PropertyToID("_BaseMap"), ShaderProperty::MainTex());
  EXPECT_NE(Shader::PropertyToID("_Glow"), color);
  EXPECT_EQ(Shader::PropertyToID("_Glow"), Shader::PropertyToID("_Glow"));
  EXPECT_EQ(Shader::PropertyName(Shader::PropertyToID("_Glow")), "_Glow");
  EXPECT_EQ(Shader::Find("Unlit")->Kind(), ShaderKind::Unlit);
  EXPECT_EQ(Shader::Find("Standard"), nullptr);
}

TEST(MaterialTest, PropertiesByIdWithDefaultsForMissingOnes) {
  Ref<Material> m = MakeObject<Material>();
  EXPECT_EQ(m->GetShader()->Kind(), ShaderKind::Lit);
  EXPECT_EQ(m->Color(), Color::White());
  // Nothing has set _Glow yet, so this covers the fallback: an absent float reads as 0 and an
  // absent texture scale as (1, 1), without an error.
  const int glow = Shader::PropertyToID("_Glow");
  EXPECT_FLOAT_EQ(m->GetFloat(glow), 0.0f);
  EXPECT_EQ(m->GetTextureScale(ShaderProperty::MainTex()), Vector2(1, 1));
  m->SetFloat(glow, 2.5f);
  m->SetColor(glow, Color::Red());  // a colour and a float of one name live side by side
  m->SetTextureScale(ShaderProperty::MainTex(), {2, 3});
  m->SetTextureOffset("_MainTex", {0.5f, 0.25f});
  EXPECT_FLOAT_EQ(m->GetFloat(glow), 2.5f);
  EXPECT_EQ(m->GetColor("_Glow"), Color::Red());
  EXPECT_EQ(m->GetTextureScale(ShaderProperty::MainTex()), Vector2(2, 3));
  EXPECT_EQ(m->GetTextureOffset(ShaderProperty::MainTex()), Vector2(0.5f, 0.25f));
  // No render queue is set in this test; it follows the Surface float, giving 2000 while that is
  // unset and 3000 once it is 1.
  EXPECT_EQ(m->RenderQueue(), 2000);
  m->SetFloat(ShaderProperty::Surface(), 1);
  EXPECT_EQ(m->RenderQueue(), 3000);
}

TEST(MaterialTest, RendererInstanceIsMadeOnceAndLeavesTheSharedMaterialAlone) {
  testing::TestWorld world;
  Ref<Material> shared = MakeObject<Material>();
  shared->SetName("Crate");
  shared->SetColor(Color::Red());
  auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared.Get());
  b->SetSharedMaterial(shared.Get());

  // Holding the first instance in a Ref keeps it alive after A lets go of it further down, so the
  // later address comparison cannot match a new material placed at the same address.
  Ref<Material> instance(a->GetMaterial());
  EXPECT_NE(instance, shared);
  EXPECT_EQ(a->GetMaterial(), instance.Get());  // the same instance every time
  // GetMaterial put the copy into A's own slot, so SharedMaterial now returns it too, while B
  // still holds the original.
  EXPECT_EQ(a->SharedMaterial(), instance.Get());
  EXPECT_EQ(instance->Name(), "Crate (Instance)");
  EXPECT_EQ(instance->Color(), Color::Red());
  instance->SetColor(Color::Green());
  EXPECT_EQ(shared->Color(), Color::Red());
  EXPECT_EQ(b->SharedMaterial(), shared.Get());

  a->SetSharedMaterial(shared.Get());  // back to sharing: the next GetMaterial makes a fresh instance
  EXPECT_NE(a->GetMaterial(), instance.Get());
  auto* bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
  ASSERT_NE(bare->GetMaterial(), nullptr);
  EXPECT_EQ(bare->GetMaterial()->GetShader()->Kind(), ShaderKind::Lit);
}

TEST(TextureTest, PngRoundTripKeepsPixelsAndBottomUpRows) {
  Ref<Texture2D> t = MakeObject<Texture2D>(3, 2);
  // The two marked pixels sit in opposite corners with different colours, so a flip on either axis
  // would show. Alpha 128 beside blue 255 would also reveal a lost or premultiplied alpha.
  t->SetPixel(0, 0, Color32(255, 0, 0, 255));    // bottom left
  t->SetPixel(2, 1, Color32(0, 0, 255, 128));    // top right
  const std::vector<uint8_t> png = t->EncodeToPNG();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  Ref<Texture2D> back = Texture2D::DecodeImage(png.data(), png.size(), "round");
  ASSERT_EQ(back->Width(), 3);
  ASSERT_EQ(back->Height(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const Color32 a = t->GetPixel(x, y), b = back->GetPixel(x, y);
      EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << x << "," << y;
    }
  }
  const uint8_t junk[] = {1, 2, 3};
  EXPECT_THROW(Texture2D::DecodeImage(junk, sizeof junk, "junk"), FormatException);
  // Width 3 allows x from 0 to 2, so 3 is the first column out of range; a zero width is refused
  // at creation.
  EXPECT_THROW(t->GetPixel(3, 0), ArgumentOutOfRangeException);
  EXPECT_THROW(MakeObject<Texture2D>(0, 4), ArgumentOutOfRangeException);
}

TEST(MeshTest, BuiltinPrimitivesHaveTheExpectedSizes) {
  struct Case {
    PrimitiveType type;
    const char* name;
    Vector3 size;
  };
  // Sizes are full extents of the bounds, not half extents. The plane is flat along Y and the quad
  // along Z, hence their zeros.
  const Case cases[] = {
      {PrimitiveType::Cube, "Cube", {1, 1, 1}},         {PrimitiveType::Sphere, "Sphere", {1, 1, 1}},
      {PrimitiveType::Cylinder, "Cylinder", {1, 2, 1}}, {PrimitiveType::Capsule, "Capsule", {1, 2, 1}},
      {PrimitiveType::Plane, "Plane", {10, 0, 10}},     {PrimitiveType::Quad, "Quad", {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh* m = Mesh::Builtin(c.type);
    EXPECT_EQ(m->Name(), c.name);
    const Vector3 size = m->Bounds().Size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    EXPECT_EQ(m->Normals().size(), m->Vertices().size());
    EXPECT_EQ(m->Triangles().size() % 3, 0u);
    for (size_t i = 0; i < m->Vertices().size(); ++i) {
      EXPECT_NEAR(m->Normals()[i].Magnitude(), 1.0f, 1e-4f);
    }
    PrimitiveType parsed;
    ASSERT_TRUE(ParsePrimitiveType(c.name, parsed));
    EXPECT_EQ(parsed, c.type);
  }
  // The quad faces -Z, toward a camera looking along +Z.
  EXPECT_EQ(Mesh::Builtin(PrimitiveType::Quad)->Normals()[0], Vector3::Back());
}

TEST(MeshTest, TrianglesMustBeWholeAndIndexExistingVertices) {
  Ref<Mesh> m = MakeObject<Mesh>();
  m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Two indices do not fill a triangle, and with three vertices the highest valid index is 2, so 3
  // is refused.
  EXPECT_THROW(m->SetTriangles({0, 1}), ArgumentException);
  EXPECT_THROW(m->SetTriangles({0, 1, 3}), ArgumentException);
  // Read after the two refused calls, so the rise measured below comes from the accepted one
  // alone.
  const uint64_t before = m->Version();
  m->SetTriangles({0, 1, 2});
  EXPECT_GT(m->Version(), before);
  EXPECT_EQ(m->Triangles().size(), 3u);
}

}  // namespace
}  // namespace engine
