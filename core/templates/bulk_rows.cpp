/*
 * Turns a parsed CSV table into the variable values of a bulk generation. Headers are resolved to
 * variables once, and each record is then read against that list by column position. The row limit
 * is a separate step: match_csv_rows converts every record, and limit_bulk_rows cuts the result.
 */
#include "core/templates/bulk_rows.h"

#include <algorithm>
#include <utility>

#include "core/text/ascii_case.h"
#include "core/text/white_space_text.h"

namespace nuvra {

std::string variable_of_csv_header(std::string_view header, const std::vector<std::string>& variables) {
  std::string_view name = trim_white_space(header);
  if (name.size() >= 4 && name.starts_with("{{") && name.ends_with("}}")) {
    name = trim_white_space(name.substr(2, name.size() - 4));
  }
  // An empty header names nothing, even where a template had an empty variable.
  if (name.empty()) return {};
  const auto match = std::ranges::find_if(
      variables, [name](const std::string& variable) { return equals_ignoring_ascii_case(variable, name); });
  return match == variables.end() ? std::string() : *match;
}

std::vector<BulkRow> match_csv_rows(const CsvTable& table, const std::vector<std::string>& variables) {
  // Parallel to the headers, with an empty string where a header names no variable, so that a
  // field's index finds its variable.
  std::vector<std::string> columns;
  columns.reserve(table.headers.size());
  for (const std::string& header : table.headers)
    columns.push_back(variable_of_csv_header(header, variables));

  std::vector<BulkRow> rows;
  rows.reserve(table.records.size());
  for (const std::vector<std::string>& record : table.records) {
    BulkRow row;
    const std::size_t filled = std::min(columns.size(), record.size());
    for (std::size_t column = 0; column < filled; ++column) {
      if (!columns[column].empty() && !record[column].empty()) row[columns[column]] = record[column];
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

BulkCsvImport limit_bulk_rows(std::vector<BulkRow> rows) {
  // Must be read before the resize changes the size: 501 rows give 500 and true, 500 rows stay 500
  // with false.
  const bool truncated = rows.size() > bulk_row_limit;
  if (truncated) rows.resize(bulk_row_limit);
  return {std::move(rows), truncated};
}

}  // namespace nuvra
