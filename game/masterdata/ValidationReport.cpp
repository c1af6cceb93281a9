/*
 * Joins the stored failures into one text, in the order added; without failures it is empty.
 */
#include "game/masterdata/ValidationReport.h"

namespace game {

std::string ValidationReport::FormatFailures() const {
  std::string text;
  for (const ValidationFailure& failure : m_failures) {
    text += failure.tableName + " (" + failure.rowType + "): " + failure.message + "\n";
  }
  return text;
}

}  // namespace game
