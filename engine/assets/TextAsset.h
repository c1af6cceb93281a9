#pragma once
// TextAsset: a file's bytes, read as text or as binary (any file under content/ loads as one).

#include <span>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class TextAsset final : public Object {
 public:
  explicit TextAsset(std::string bytes) : m_bytes(std::move(bytes)) {}
  std::string_view TypeName() const override { return "TextAsset"; }

  // The contents as UTF-8 text.
  const std::string& Text() const noexcept { return m_bytes; }
  // The contents as bytes.
  std::span<const unsigned char> Bytes() const noexcept {
    return {reinterpret_cast<const unsigned char*>(m_bytes.data()), m_bytes.size()};
  }

 private:
  std::string m_bytes;
};

}  // namespace engine
