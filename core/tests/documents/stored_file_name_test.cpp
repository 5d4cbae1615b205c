/*
 * Checks which names count as stored files, a number, a dot and an extension known to the owner,
 * and how an entry's file name becomes a path. Documents and templates accept separate extensions,
 * and the path functions return nullopt for a name that does not fit.
 */
#include "core/documents/stored_file_name.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

#include "core/documents/document_file_name.h"
#include "core/documents/template_file_name.h"

namespace nuvra {
namespace {

TEST(StoredFileNames, OnlyANumberADotAndTheOwnersExtensionNameAStoredFile) {
  struct Case {
    std::string_view name;
    bool document;
    bool template_file;
  };
  const Case cases[] = {
      {"3.pdf", true, false},
      {"7.png", true, false},
      {"12.PDF", true, false},
      {"0.jpg", true, false},
      {"1.jpeg", true, false},
      {"2.HeIc", true, false},
      {"2.heif", true, false},
      {"9.webp", true, false},
      {"+4.pdf", true, false},
      {"007.pdf", true, false},
      {"18446744073709551615.pdf", true, false},
      {"3.docx", false, true},
      {"4.txt", false, true},
      {"4.TXT", false, true},
      {"18446744073709551616.pdf", false, false},  // beyond 64 bits
      {"readme.txt", false, false},
      {"a.pdf", false, false},
      {".pdf", false, false},
      {"+.pdf", false, false},
      {"++4.pdf", false, false},
      {"-4.pdf", false, false},
      {" 4.pdf", false, false},
      {"4.pdf ", false, false},
      {"1.2.pdf", false, false},
      {"3.pdf.tmp", false, false},
      {".documents.json.tmp-42-0", false, false},
      {".3.pdf.tmp-42-0", false, false},
      {"12", false, false},
      {"12.", false, false},
      {"", false, false},
      {"3.gif", false, false},
      {"3.doc", false, false},
      {"\xEF\xBF\xBD.pdf", false, false},
  };
  // Both filters see the same name, so a row also checks that the other owner turns it down. No
  // row is accepted by both.
  for (const Case& c : cases) {
    EXPECT_EQ(is_document_file_name(c.name), c.document) << c.name;
    EXPECT_EQ(template_file_filter(c.name), c.template_file) << c.name;
  }
  // A plus sign and leading zeros are read as part of the number, so "+007.pdf" and "7.pdf" carry
  // the same one.
  EXPECT_EQ(split_stored_file_name("+007.pdf")->number, 7u);
  // The split is at the first dot. "1.2.pdf" therefore has the extension "2.pdf", which neither
  // owner knows.
  EXPECT_EQ(split_stored_file_name("12.tar.gz")->extension, "tar.gz");
}

TEST(StoredFilePaths, AFileNameFromTheStoreIsUsedOnlyWhenItIsAStoredFileName) {
  const std::filesystem::path folder = "/data/documents";
  for (const std::string_view name :
       {"../3.pdf", "3.pdf/..", "/etc/3.pdf", "sub/3.pdf", "..", "", "x.pdf", "3.docx", "3.pdf\n"}) {
    // The id and kind are sound throughout, so the file name alone decides. "3.docx" fails because
    // its extension belongs to templates.
    DocumentEntry document{3, "n", std::string(name), DocumentKind::Pdf, 0, StorageFormat::EncryptedV1};
    EXPECT_EQ(document_file_path(folder, document), std::nullopt) << name;
  }
  const DocumentEntry document{3, "n", "3.pdf", DocumentKind::Pdf, 0, StorageFormat::EncryptedV1};
  EXPECT_EQ(document_file_path(folder, document), folder / "3.pdf");

  TemplateEntry entry{
      3, "n", "../../3.docx", "o.docx", TemplateKind::Docx, {}, 0, {}, {}, StorageFormat::EncryptedV1};
  EXPECT_EQ(template_file_path("/data/templates", entry), std::nullopt);
  entry.file_name = "3.docx";
  EXPECT_EQ(template_file_path("/data/templates", entry), std::filesystem::path("/data/templates/3.docx"));
  EXPECT_EQ(document_identity(3), "document/3");
  // The largest 64-bit id is written in full as an unsigned number.
  EXPECT_EQ(template_identity(18446744073709551615u), "template/18446744073709551615");
}

}  // namespace
}  // namespace nuvra
