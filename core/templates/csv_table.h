#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// A CSV file as bulk generation reads it: the first record is the header row, every later one a data
// record. Records may have any number of fields.
struct CsvTable {
  std::vector<std::string> headers;
  std::vector<std::vector<std::string>> records;

  friend bool operator==(const CsvTable&, const CsvTable&) = default;
};

enum class CsvError : std::uint8_t {
  NotUtf8,  // a header or field is not well-formed UTF-8
};

// RFC 4180 with the usual leniencies: fields are separated by "," and never trimmed; a field that
// begins with a double quote runs to the closing quote, holding separators and line breaks, with ""
// for one quote (anything after the closing quote is kept as written, and a quote never closed runs
// to the end of the file); a quote elsewhere is an ordinary character. A record ends at a carriage
// return, a line feed or both; a line with no characters at all is no record. A UTF-8 byte-order
// mark at the very start is skipped. An empty file gives no headers and no records.
[[nodiscard]] std::expected<CsvTable, CsvError> read_csv_table(std::string_view bytes);

}  // namespace nuvra
