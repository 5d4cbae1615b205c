/*
 * Gives the template tests a store over a temporary folder, builders for input files and readers
 * for results. A test writes a source file under "picked", hands its path to the code under test,
 * then looks under "templates" for what was stored. Word documents are built and read in memory as
 * zip packages, so no sample files are needed.
 */
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/tests/records/record_handle_test.h"
#include "core/documents/template_file_name.h"
#include "core/documents/template_store.h"
#include "core/storage/encrypted_raw_file.h"
#include "core/stores/store_status.h"
#include "core/tests/support/temporary_folder.h"
#include "core/tests/templates/docx_package.h"

namespace nuvra::test {

// The templates store's handle over a fresh data folder, with files the user picks outside it.
class TemplateFilesTest : public RecordHandleTest<TemplateStore> {
 protected:
  TemplateFilesTest() : RecordHandleTest(templates_store) {}

  void TearDown() override {
    // Locks and notices are kept by identity outside this fixture, so one left behind would reach
    // the next test. The loop covers identifiers 0 to 3; a test that stores more templates needs a
    // higher bound.
    for (std::uint64_t id = 0; id < 4; ++id) {
      unlock_store(template_identity(id));
      clear_store_notices(template_identity(id));
    }
    RecordHandleTest::TearDown();
  }

  std::filesystem::path picked(std::string_view name, std::string_view content) {
    const std::filesystem::path file = folder / "picked" / name;
    write_bytes(file, content);
    return file;
  }

  std::filesystem::path stored(std::string_view file_name) const { return folder / "templates" / file_name; }

  // A one-paragraph Word document.
  static std::string docx_with(std::string_view text) {
    const Bytes package =
        make_zip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", document_xml(paragraph(text))}});
    return std::string(as_text_view(package));
  }

  // The text of a filled Word document's body.
  static std::string docx_body(std::string_view package) {
    for (const auto& [name, content] : read_zip(as_byte_view(package))) {
      if (name == "word/document.xml") return content;
    }
    return {};
  }
};

}  // namespace nuvra::test
