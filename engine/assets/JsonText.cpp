#include "engine/assets/JsonText.h"

#include <fmt/format.h>

namespace engine {

JsonSyntaxError::JsonSyntaxError(std::string what, std::string position, std::string problem)
    : ArgumentException(fmt::format("{}: {}: {}", what, position, problem)),
      m_position(std::move(position)),
      m_problem(std::move(problem)) {}

std::pair<int, int> LineAndColumn(std::string_view text, size_t offset) {
  int line = 1;
  int column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

Json ParseJsonText(std::string_view text, std::string_view what) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // The reported byte is the one after the offending token; point at the token itself.
    const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    const auto [line, column] = LineAndColumn(text, offset);
    std::string problem = e.what();
    const size_t colon = problem.find(": ", problem.find("parse error"));
    if (colon != std::string::npos) problem = problem.substr(colon + 2);
    throw JsonSyntaxError(std::string(what), fmt::format("line {}, column {}", line, column), "malformed JSON: " + problem);
  }
}

}  // namespace engine
