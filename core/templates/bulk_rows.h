#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/documents/template_store.h"
#include "core/templates/csv_table.h"

namespace nuvra {

// One document of a bulk generation: a value for each variable the row fills.
using BulkRow = TemplateValues;

// The most rows a CSV import keeps, and a bulk generation takes.
inline constexpr std::size_t bulk_row_limit = 500;

// The rows of a CSV import as the page receives them: at most bulk_row_limit, `truncated` when the
// file had more records.
struct BulkCsvImport {
  std::vector<BulkRow> rows;
  bool truncated = false;

  friend bool operator==(const BulkCsvImport&, const BulkCsvImport&) = default;
};

// The table's header that names a variable: trimmed, unwrapped from "{{ }}" when it is at least four
// bytes between and including the braces, then compared with the variables ignoring ASCII letter case;
// the first variable in order that matches, written as the template writes it. Empty: none.
std::string variable_of_csv_header(std::string_view header, const std::vector<std::string>& variables);

// One row per data record, in order, also for a record that fills nothing. A field is taken, untrimmed,
// when its column names a variable and it is not empty; when two columns name one variable the later
// non-empty field wins. Fields beyond the last header are passed over.
std::vector<BulkRow> match_csv_rows(const CsvTable& table, const std::vector<std::string>& variables);

// The first bulk_row_limit rows, and whether any were dropped.
BulkCsvImport limit_bulk_rows(std::vector<BulkRow> rows);

}  // namespace nuvra
