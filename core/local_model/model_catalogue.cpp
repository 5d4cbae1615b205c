/*
 * Holds the fixed table of downloadable model files and looks rows up by kind. Both lookups end in
 * the same array index, one on the built-in table and one on a table the caller supplies, and the
 * speech setting is first turned into a kind by asr_model_kind.
 */
#include "core/local_model/model_catalogue.h"

#include <cstddef>

namespace nuvra {

namespace {

// The files as published, pinned to one revision of their repositories.
const ModelCatalogue real_catalogue{{
    {.download_url = "https://huggingface.co/ggerganov/whisper.cpp/resolve/"
                     "5359861c739e955e79d9a303bcbc70fb988958b1/ggml-base.bin",
     .file_name = "ggml-base.bin",
     .sha256 = "60ed5bc3dd14eea856493d334349b405782ddcaf0028d4b5df4088345fba2efe",
     .size_bytes = 148'000'000,
     .file_bytes = 147'951'465,
     .kind = ModelKind::AsrBase,
     .shipped = false},
    {.download_url = "https://huggingface.co/ggerganov/whisper.cpp/resolve/"
                     "5359861c739e955e79d9a303bcbc70fb988958b1/ggml-small.bin",
     .file_name = "ggml-small.bin",
     .sha256 = "1be3a9b2063867b937e64e2ec7483364a79917e157fa98c5d94b5c1fffea987b",
     .size_bytes = 465'000'000,
     .file_bytes = 487'601'967,
     .kind = ModelKind::AsrSmall,
     .shipped = true},
    {.download_url = "https://huggingface.co/bartowski/Qwen_Qwen3-0.6B-GGUF/resolve/"
                     "60b85c0e3d8fe0f6474f406922a26d12aca4550d/Qwen_Qwen3-0.6B-Q4_K_M.gguf",
     .file_name = "qwen3-0.6b-instruct-q4_k_m.gguf",
     .sha256 = "9acfc1e001311f34b4252001b626f2e466d592a42065f66571bff3790d4e1b14",
     .size_bytes = 484'220'320,
     .file_bytes = 484'220'320,
     .kind = ModelKind::CleanupHalf,
     .shipped = true},
}};

}  // namespace

const ModelCatalogue& model_catalogue() { return real_catalogue; }

// The kind's numeric value is the row index, so CleanupHalf, the third enumerator, reads row 2.
// Nothing compares the row's own kind field or checks the range: reordering the enum or the rows
// alone would return the wrong file. The reference points into `catalogue`, which must outlive it.
const ModelCatalogueEntry& model_catalogue_entry(const ModelCatalogue& catalogue, ModelKind kind) {
  return catalogue[static_cast<std::size_t>(kind)];
}

const ModelCatalogueEntry& model_catalogue_entry(ModelKind kind) {
  return model_catalogue_entry(real_catalogue, kind);
}

// Any value other than Base selects the small model.
ModelKind asr_model_kind(AsrModel model) {
  return model == AsrModel::Base ? ModelKind::AsrBase : ModelKind::AsrSmall;
}

}  // namespace nuvra
