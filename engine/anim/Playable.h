#pragma once
// The playable graph a PlayableDirector builds from a timeline: one mixer playable per track whose
// input i is the playable of the track's clip i, its input weight that clip's blend weight. Custom
// tracks and clips (the game's) implement their work as PlayableBehaviours:
//   OnPlayableCreate      the playable was made (the graph is being built)
//   OnGraphStart          the graph started playing (every Play from the stopped state)
//   OnBehaviourPlay       a clip's playable became active (the playhead entered it), or the
//                         director played or resumed (mixers and active clips)
//   PrepareFrame          before processing, every evaluated frame while active
//   ProcessFrame          every evaluated frame while active, with the track's bound object
//   OnBehaviourPause      a clip's playable became inactive, or the director paused or stopped
//   OnGraphStop           the graph stopped (Stop, the end of a timeline that does not wrap)
//   OnPlayableDestroy     the graph is being torn down (after OnGraphStop)

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class PlayableDirector;
class PlayableGraph;
class PlayableBehaviour;

struct FrameData {
  float deltaTime = 0;   // seconds since the last evaluation
  float weight = 1;      // the playable's weight in its mixer (1 for mixers)
  bool seekOccurred = false;
};

// A handle to a node of a graph; copyable, invalid once the graph is torn down.
class Playable {
 public:
  Playable() = default;
  bool IsValid() const noexcept;
  static Playable Null() { return {}; }

  int GetInputCount() const;
  Playable GetInput(int index) const;
  float GetInputWeight(int index) const;
  void SetInputWeight(int index, float weight);
  // Local time in seconds (a clip's time within the clip, clip-in included).
  double GetTime() const;
  void SetTime(double time);
  double GetDuration() const;
  void SetDuration(double duration);
  PlayableBehaviour* GetBehaviour() const;
  template <class T>
  T* GetBehaviour() const {
    return dynamic_cast<T*>(GetBehaviour());
  }
  PlayableGraph& GetGraph() const;

  friend bool operator==(const Playable& a, const Playable& b) noexcept {
    return a.m_graph == b.m_graph && a.m_index == b.m_index;
  }

 private:
  friend class PlayableGraph;
  Playable(PlayableGraph* graph, int index) : m_graph(graph), m_index(index) {}
  PlayableGraph* m_graph = nullptr;
  int m_index = -1;
};

class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;
  virtual void OnPlayableCreate(Playable playable) { (void)playable; }
  virtual void OnPlayableDestroy(Playable playable) { (void)playable; }
  virtual void OnGraphStart(Playable playable) { (void)playable; }
  virtual void OnGraphStop(Playable playable) { (void)playable; }
  virtual void OnBehaviourPlay(Playable playable, const FrameData& info) { (void)playable, (void)info; }
  virtual void OnBehaviourPause(Playable playable, const FrameData& info) { (void)playable, (void)info; }
  virtual void PrepareFrame(Playable playable, const FrameData& info) { (void)playable, (void)info; }
  virtual void ProcessFrame(Playable playable, const FrameData& info, Object* playerData) {
    (void)playable, (void)info, (void)playerData;
  }
};

class PlayableGraph {
 public:
  explicit PlayableGraph(PlayableDirector* director = nullptr) : m_director(director) {}
  PlayableGraph(const PlayableGraph&) = delete;
  PlayableGraph& operator=(const PlayableGraph&) = delete;

  // A playable of behaviour (owned by the graph) with inputCount empty inputs; OnPlayableCreate runs.
  Playable CreateScriptPlayable(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount = 0);
  // A playable of a copy of template.
  template <class T>
    requires std::is_base_of_v<PlayableBehaviour, T>
  Playable CreateScriptPlayable(const T& templ, int inputCount = 0) {
    return CreateScriptPlayable(std::make_unique<T>(templ), inputCount);
  }
  // Makes source input `index` of destination (with weight 0).
  void Connect(Playable source, Playable destination, int index);

  // The director playing the graph (null for a graph made in code).
  PlayableDirector* Director() const noexcept { return m_director; }
  // The object an exposed reference names, through the director's references; null when unset.
  Object* GetReferenceValue(std::string_view name) const;
  template <class T>
  T* Resolve(std::string_view name) const {
    return dynamic_cast<T*>(GetReferenceValue(name));
  }
  int PlayableCount() const noexcept { return static_cast<int>(m_nodes.size()); }
  Playable GetPlayable(int index) { return Playable(this, index); }

 private:
  friend class Playable;
  struct Node {
    std::unique_ptr<PlayableBehaviour> behaviour;
    std::vector<int> inputs;
    std::vector<float> weights;
    double time = 0;
    double duration = 0;
  };
  Node& At(int index);
  PlayableDirector* m_director;
  std::vector<Node> m_nodes;
};

}  // namespace engine
