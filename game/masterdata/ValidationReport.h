#pragma once
// ValidationReport: the failures `MasterDatabase::Validate` found, each with the row type, the table,
// a message and the row concerned. Validation never throws on bad data; it reports.

#include <memory>
#include <string>
#include <vector>

namespace game {

struct ValidationFailure {
  std::string rowType;    // "ObjectMaster", ...
  std::string tableName;  // the table's name in the image header
  std::string message;
  std::shared_ptr<const void> row;  // the row concerned
};

class ValidationReport {
 public:
  // Adds one failure.
  void Add(ValidationFailure failure) { m_failures.push_back(std::move(failure)); }
  // True when nothing failed.
  bool IsValid() const noexcept { return m_failures.empty(); }
  const std::vector<ValidationFailure>& Failures() const noexcept { return m_failures; }
  // Every failure on its own line: "<table> (<row type>): <message>".
  std::string FormatFailures() const;

 private:
  std::vector<ValidationFailure> m_failures;
};

}  // namespace game
