/*
 * Checks the table of downloadable models: its rows follow the order of all_model_kinds, each has
 * a checksum and an https address, and files land under a models folder.
 */
#include "core/local_model/model_catalogue.h"
#include "core/storage/file_names.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace nuvra {
namespace {

TEST(ModelCatalogue, RowsAreInKindOrderAndEveryRowIsPinned) {
  for (std::size_t row = 0; row < all_model_kinds.size(); ++row) {
    const ModelKind kind = all_model_kinds[row];
    const ModelCatalogueEntry& entry = model_catalogue_entry(kind);
    EXPECT_EQ(entry.kind, kind);
    // Comparing addresses shows that the lookup returns the table's own row, not a copy or another
    // row with the same kind.
    EXPECT_EQ(&entry, &model_catalogue()[row]);
    ASSERT_EQ(entry.sha256.size(), 64u) << entry.file_name;
    EXPECT_EQ(entry.sha256.find_first_not_of("0123456789abcdef"), std::string::npos) << entry.file_name;
    EXPECT_TRUE(entry.download_url.starts_with("https://")) << entry.file_name;
  }
}

TEST(ModelCatalogue, SettingNamesItsSpeechRowAndPathsSitInTheModelsFolder) {
  EXPECT_EQ(model_catalogue_entry(asr_model_kind(AsrModel::Base)).file_name, "ggml-base.bin");
  EXPECT_EQ(model_catalogue_entry(asr_model_kind(AsrModel::Small)).file_name, "ggml-small.bin");
  const auto installed = models_folder("/data") / "ggml-base.bin";
  EXPECT_EQ(installed, std::filesystem::path("/data/models/ggml-base.bin"));
  // The suffix is appended after ".bin" rather than replacing it.
  EXPECT_EQ(partial_model_path(installed), std::filesystem::path("/data/models/ggml-base.bin.part"));
}

}  // namespace
}  // namespace nuvra
