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

namespace {

// Finds where the event parser stops with an error: the start of the offending token.
class ErrorPosition final : public nlohmann::json_sax<Json> {
 public:
  size_t offset = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception&) override {
    offset = position >= lastToken.size() ? position - lastToken.size() : 0;
    return false;
  }
};

size_t OutOfRangeOffset(std::string_view text) {
  ErrorPosition sax;
  Json::sax_parse(text.begin(), text.end(), &sax);
  return sax.offset;
}

}  // namespace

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
  } catch (const Json::out_of_range& e) {
    // A number beyond a double's range: the DOM parser does not say where, the event parser does.
    const auto [line, column] = LineAndColumn(text, OutOfRangeOffset(text));
    std::string problem = e.what();
    const size_t bracket = problem.find("] ");
    if (bracket != std::string::npos) problem = problem.substr(bracket + 2);
    throw JsonSyntaxError(std::string(what), fmt::format("line {}, column {}", line, column), "malformed JSON: " + problem);
  }
}

}  // namespace engine
