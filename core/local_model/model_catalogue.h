#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/json/json_enum.h"
#include "core/records/settings.h"

namespace nuvra {

// The model files the program needs, one catalogue row each, in this order.
enum class ModelKind : std::uint8_t { AsrBase, AsrSmall, CleanupHalf };
inline constexpr JsonEnumNames<ModelKind, 3> model_kind_json_names{{"asr_base", "asr_small", "cleanup_half"}};
inline constexpr std::array<ModelKind, 3> all_model_kinds{ModelKind::AsrBase, ModelKind::AsrSmall,
                                                          ModelKind::CleanupHalf};

// Held by a row that has no pin yet. Such a row's file is never installed or loaded unchecked.
inline constexpr std::string_view unpinned_model_sha256 = "TODO_PIN_BEFORE_SHIP";

struct ModelCatalogueEntry {
  std::string download_url;  // the file is always stored under file_name, whatever the address ends in
  std::string file_name;     // the installed file's name in the models folder
  std::string sha256;        // 64 lower-case hexadecimal digits, or unpinned_model_sha256
  std::uint64_t size_bytes;  // the size reported while no better figure is known
  // The pinned file's exact length. A download that brings more than 1 % beyond it is not the pinned
  // file and is stopped before it can fill the disk (size_bytes is a round figure, for display only).
  std::uint64_t file_bytes;
  ModelKind kind;
  bool shipped;  // a copy may ship in the program's resource folder
};

// Rows in ModelKind order. The downloader takes a catalogue as a parameter so that tests can serve
// small files of their own; everything else uses the real one.
using ModelCatalogue = std::array<ModelCatalogueEntry, 3>;

const ModelCatalogue& model_catalogue();
const ModelCatalogueEntry& model_catalogue_entry(ModelKind kind);
const ModelCatalogueEntry& model_catalogue_entry(const ModelCatalogue& catalogue, ModelKind kind);

// The speech model row that the asr_model setting names.
ModelKind asr_model_kind(AsrModel model);

}  // namespace nuvra
