#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/templates/bulk_rows.h"

namespace nuvra {

// The longest a bulk file name's stem may be, in bytes: with a " (n)" of de-duplication and the
// extension the name stays within the 255 bytes (and UTF-16 units) a file name can have.
inline constexpr std::size_t bulk_file_stem_limit = 200;

// The file name of one row of a bulk generation, always one plain path component:
// 1. the pattern filled with the row (substitute_placeholders; a missing variable stays as written);
// 2. each run of separators becomes one space: the space, '"', '*', '/', ':', '<', '>', '?', '\', '|'
//    and every control character (U+0000 to U+001F, U+007F to U+009F), so 'a: b' and "a/b" give "a b";
// 3. trimmed, "Untitled" when nothing is left, cut to bulk_file_stem_limit bytes at a character;
// 4. kept when it ends with "." and the extension in any ASCII letter case, else the extension appended:
//    "Invoice.DOCX" stays, "Invoice" gives "Invoice.docx", "Invoice.txt" gives "Invoice.txt.docx";
// 5. a name whose part before its first dot is a device name of Windows (CON, PRN, AUX, NUL, COM0 to
//    COM9, LPT0 to LPT9, CONIN$, CONOUT$, in any letter case) gets a "_" in front.
std::string bulk_file_name(std::string_view pattern, const BulkRow& row, std::string_view extension);

// The names made distinct ignoring letter case (Unicode full lower case), in order: a name already
// taken gets " (2)", " (3)"... before its last dot ("Offer.docx", "offer.DOCX", "Offer.docx" give
// "Offer.docx", "offer (2).DOCX", "Offer (3).docx"), or at its end when it has no dot but a leading one.
std::vector<std::string> dedupe_file_names(const std::vector<std::string>& names);

}  // namespace nuvra
