// The UI graphic colour and text track families, driven through their mixers with set weights.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Playable.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/GraphicColorTrack.h"
#include "game/presentation/TextSwapTrack.h"

namespace game {
namespace {

using engine::Color;
using engine::FrameData;
using engine::Playable;
using engine::PlayableGraph;

// Images and texts are laid out by a RectTransform, so the object is created with one instead of
// the plain transform.
engine::GameObject* MakeUi(const char* name) { return engine::GameObject::CreateWithTransform(name, new engine::ui::RectTransform()); }

template <class Track, class Behaviour>
Playable MakeMixer(PlayableGraph& graph, const std::vector<Behaviour>& clips) {
  // Clip i is connected to input i. No durations or times are set, since these tests vary the
  // weights alone.
  Track track;
  Playable mixer = track.CreateTrackMixer(graph, nullptr, static_cast<int>(clips.size()));
  for (size_t i = 0; i < clips.size(); ++i) graph.Connect(graph.CreateScriptPlayable(clips[i]), mixer, static_cast<int>(i));
  return mixer;
}

void Process(Playable mixer, engine::Object* bound) { mixer.GetBehaviour()->ProcessFrame(mixer, FrameData{}, bound); }

TEST(GraphicColorTrackTest, BlendsOverTheCapturedColourAndRestoresIt) {
  engine::testing::TestWorld world;
  auto* image = MakeUi("image")->AddComponent<engine::ui::Image>();
  image->SetColor(Color(1, 1, 1, 1));
  GraphicColorBehaviour red;
  red.color = Color(1, 0, 0, 1);
  PlayableGraph graph;
  Playable mixer = MakeMixer<GraphicColorTrack>(graph, std::vector<GraphicColorBehaviour>{red, GraphicColorBehaviour{}});
  // Red over white: red 1 x 0.25 + 1 x 0.75 = 1, green 0 x 0.25 + 1 x 0.75 = 0.75.
  mixer.SetInputWeight(0, 0.25f);
  Process(mixer, image);
  EXPECT_FLOAT_EQ(image->Color().r, 1.0f);
  EXPECT_FLOAT_EQ(image->Color().g, 0.75f);
  mixer.SetInputWeight(0, 0);
  mixer.SetInputWeight(1, 1);  // the default clip colour: opaque black
  Process(mixer, image);
  EXPECT_FLOAT_EQ(image->Color().r, 0.0f);
  EXPECT_FLOAT_EQ(image->Color().a, 1.0f);
  // The image is black by now, so white must come from the colour captured before the first blend.
  mixer.GetBehaviour()->OnGraphStop(mixer);
  EXPECT_FLOAT_EQ(image->Color().g, 1.0f);
  Process(mixer, nullptr);  // nothing bound: nothing happens
}

TEST(TextSwapTrackTest, TheHeaviestClipGivesTheTextAndFontSizesBlendRoundingHalvesToEven) {
  engine::testing::TestWorld world;
  auto* text = MakeUi("text")->AddComponent<engine::ui::Text>();
  text->SetText("own");
  text->SetFontSize(14);
  TextSwapBehaviour a, b;
  a.text = "first";
  a.fontSize = 20;
  b.text = "second";
  b.fontSize = 14;
  PlayableGraph graph;
  Playable mixer = MakeMixer<TextSwapTrack>(graph, std::vector<TextSwapBehaviour>{a, b});
  // The sums before rounding: 20 x 0.6 + 14 x 0.4 = 17.6 gives 18, and 20 x 0.4 + 14 x 0.6 = 16.4
  // gives 16. At equal weights the earlier clip gives the text. With 0.3 alone the own size fills
  // the rest: 20 x 0.3 + 14 x 0.7 = 15.8 gives 16.
  struct Case {
    float wa, wb;
    const char* text;
    float fontSize;
  };
  // 20 x 0.5 + 14 x 0.5 = 17; a lone fading clip keeps its text; no weight gives the own text.
  for (const Case& c : {Case{0.6f, 0.4f, "first", 18}, Case{0.4f, 0.6f, "second", 16}, Case{0.5f, 0.5f, "first", 17},
                        Case{0.3f, 0, "first", 16}, Case{0, 0, "own", 14}}) {
    // Both weights are set in every pass, so none is left over from the case before.
    mixer.SetInputWeight(0, c.wa);
    mixer.SetInputWeight(1, c.wb);
    Process(mixer, text);
    EXPECT_EQ(text->GetText(), c.text) << c.wa << "/" << c.wb;
    EXPECT_FLOAT_EQ(text->FontSize(), c.fontSize) << c.wa << "/" << c.wb;
  }
  // Halves to even: 15 x 0.5 + 16 x 0.5 = 15.5 gives 16; 14 x 0.75 + 16 x 0.25 = 14.5 gives 14.
  TextSwapBehaviour f15, f16;
  f15.fontSize = 15;
  f16.fontSize = 16;
  PlayableGraph graph2;
  // This mixer captures the text as the last case left it, with its own size of 14 back in place.
  // The 14 x 0.75 in the second sum relies on that, so a case added at the end must also have zero
  // weights.
  Playable halves = MakeMixer<TextSwapTrack>(graph2, std::vector<TextSwapBehaviour>{f15, f16});
  halves.SetInputWeight(0, 0.5f);
  halves.SetInputWeight(1, 0.5f);
  Process(halves, text);
  EXPECT_FLOAT_EQ(text->FontSize(), 16);
  halves.SetInputWeight(0, 0);
  halves.SetInputWeight(1, 0.25f);
  Process(halves, text);
  EXPECT_FLOAT_EQ(text->FontSize(), 14);

  // The first mixer puts back what it captured before its first case, over whatever the second
  // mixer has written since.
  mixer.GetBehaviour()->OnPlayableDestroy(mixer);
  EXPECT_EQ(text->GetText(), "own");
  EXPECT_FLOAT_EQ(text->FontSize(), 14);
}

}  // namespace
}  // namespace game
