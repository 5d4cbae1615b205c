#include "core/templates/csv_table.h"

#include <optional>
#include <utility>

#include "core/text/utf8.h"

namespace nuvra {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Reads the records of a CSV text one at a time.
class CsvRecords {
 public:
  explicit CsvRecords(std::string_view text) : text_(text) {}

  // The next record, or none at the end of the text. Blank lines are passed over.
  std::optional<std::vector<std::string>> next() {
    while (at_ < text_.size() && is_line_end(text_[at_])) ++at_;
    if (at_ >= text_.size()) return std::nullopt;
    std::vector<std::string> fields;
    while (true) {
      fields.push_back(read_field());
      if (at_ >= text_.size()) return fields;
      if (is_line_end(text_[at_])) {
        // CR LF is one line end; any further ones are blank lines for the next call.
        if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
        ++at_;
        return fields;
      }
      ++at_;  // the separator
    }
  }

 private:
  // One field, leaving the position on the separator or line end after it, or at the end.
  std::string read_field() {
    std::string field;
    if (at_ < text_.size() && text_[at_] == '"') {
      ++at_;
      while (at_ < text_.size()) {
        const char c = text_[at_++];
        if (c != '"') {
          field += c;
        } else if (at_ < text_.size() && text_[at_] == '"') {
          field += '"';
          ++at_;
        } else {
          break;
        }
      }
    }
    while (at_ < text_.size() && text_[at_] != ',' && !is_line_end(text_[at_])) field += text_[at_++];
    return field;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

bool all_well_formed(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    if (!is_well_formed_utf8(field)) return false;
  }
  return true;
}

}  // namespace

std::expected<CsvTable, CsvError> read_csv_table(std::string_view bytes) {
  if (bytes.starts_with(byte_order_mark)) bytes.remove_prefix(byte_order_mark.size());
  CsvRecords records(bytes);
  CsvTable table;
  bool first = true;
  while (auto record = records.next()) {
    if (!all_well_formed(*record)) return std::unexpected(CsvError::NotUtf8);
    if (first) {
      table.headers = std::move(*record);
      first = false;
    } else {
      table.records.push_back(std::move(*record));
    }
  }
  return table;
}

}  // namespace nuvra
