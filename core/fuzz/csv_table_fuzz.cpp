// Arbitrary bytes as a CSV file picked for a bulk generation: reading decides cleanly, well-formed
// UTF-8 is always read, what is read writes back to a file that reads the same, the rows keep only
// fields of the file, and a row's file name made from any field stays one plain path component.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/fuzz/fuzz_checks.h"
#include "core/templates/bulk_file_names.h"
#include "core/templates/bulk_rows.h"
#include "core/templates/csv_table.h"
#include "core/text/case_mapping.h"
#include "core/text/utf8.h"

namespace {

using nuvra::fuzzing::check;

void append_record(std::string& csv, const std::vector<std::string>& fields) {
  for (std::size_t index = 0; index < fields.size(); ++index) {
    if (index > 0) csv += ',';
    csv += '"';
    for (const char c : fields[index]) csv += c == '"' ? std::string("\"\"") : std::string(1, c);
    csv += '"';
  }
  csv += "\r\n";
}

// Every field quoted, so that separators, quotes and line breaks inside survive.
std::string written_back(const nuvra::CsvTable& table) {
  std::string csv;
  if (table.headers.empty() && table.records.empty()) return csv;
  append_record(csv, table.headers);
  for (const auto& record : table.records) append_record(csv, record);
  return csv;
}

bool is_plain_component(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const nuvra::Utf8Char& c : nuvra::Utf8Chars(name)) {
    if (c.code_point <= 0x1F || (c.code_point >= 0x7F && c.code_point <= 0x9F)) return false;
    if (std::u32string_view(U"/\\:*?\"<>|").find(c.code_point) != std::u32string_view::npos) return false;
  }
  return true;
}

void check_file_names(const nuvra::CsvTable& table) {
  std::vector<std::string> names;
  for (const auto& record : table.records) {
    for (const std::string& field : record) {
      if (names.size() == 64) break;
      const std::string name = nuvra::bulk_file_name(field, {{"x", field}}, "docx");
      check(is_plain_component(name));
      check(name.size() <= nuvra::bulk_file_stem_limit + 6);
      names.push_back(name);
    }
  }
  std::set<std::string> lowered;
  for (const std::string& name : nuvra::dedupe_file_names(names)) {
    check(is_plain_component(name));
    check(lowered.insert(nuvra::lower_case(name)).second);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto table = nuvra::read_csv_table(bytes);
  if (nuvra::is_well_formed_utf8(bytes)) check(table.has_value());
  if (!table) return 0;

  check(std::ranges::all_of(table->headers,
                            [](const std::string& h) { return nuvra::is_well_formed_utf8(h); }));
  for (const auto& record : table->records) check(!record.empty());
  const auto again = nuvra::read_csv_table(written_back(*table));
  check(again.has_value() && *again == *table);

  const std::vector<nuvra::BulkRow> rows = nuvra::match_csv_rows(*table, table->headers);
  check(rows.size() == table->records.size());
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const auto& record = table->records[index];
    for (const auto& [variable, value] : rows[index]) {
      check(!value.empty() && std::ranges::find(record, value) != record.end());
    }
  }
  check(nuvra::limit_bulk_rows(rows).rows.size() <= nuvra::bulk_row_limit);

  check_file_names(*table);
  return 0;
}
