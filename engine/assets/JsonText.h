#pragma once
// Parsing JSON text with errors that say where: "<what>: line 3, column 14: <problem>".

#include <string>
#include <string_view>

#include "engine/assets/JsonFields.h"

namespace engine {

// Malformed JSON text: where ("line 3, column 14") and what is wrong.
class JsonSyntaxError : public ArgumentException {
 public:
  JsonSyntaxError(std::string what, std::string position, std::string problem);
  const std::string& Position() const noexcept { return m_position; }
  const std::string& Problem() const noexcept { return m_problem; }

 private:
  std::string m_position;
  std::string m_problem;
};

// Parses text; throws JsonSyntaxError "<what>: line L, column C: malformed JSON: <problem>".
Json ParseJsonText(std::string_view text, std::string_view what);

// The 1-based line and column of a byte offset into text.
std::pair<int, int> LineAndColumn(std::string_view text, size_t offset);

}  // namespace engine
