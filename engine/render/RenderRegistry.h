#pragma once
// Engine-internal: the enabled cameras, lights and renderers, in enable order, so the renderer
// walks them without searching the scenes. Components join in OnEnable and leave in OnDisable.

#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;

template <class T>
class EnabledList {
 public:
  void Add(T* item) {
    if (std::find(m_items.begin(), m_items.end(), item) == m_items.end()) m_items.push_back(item);
  }
  // Keeps the order of the rest (draw order follows enable order).
  void Remove(T* item) { m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end()); }
  const std::vector<T*>& Items() const noexcept { return m_items; }
  void Clear() { m_items.clear(); }

 private:
  std::vector<T*> m_items;
};

struct RenderRegistry {
  EnabledList<Camera> cameras;
  EnabledList<Light> lights;
  EnabledList<Renderer> renderers;
  // The registry of the running play (cleared when play starts).
  static RenderRegistry& Get();
};

}  // namespace engine
