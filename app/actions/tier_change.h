#pragma once

#include <optional>
#include <string_view>

#include "app/actions/voice_action_services.h"
#include "core/records/settings.h"

namespace nuvra {

// "Kovi, transcription fast" and "Kovi, cleanup optimal": the speed-for-quality trade of the speech
// model and of the clean-up, by one spoken word.

enum class SpeedTier { Fast, Optimal };
enum class TierSetting { Transcription, Cleanup };

// The tier a spoken word names, compared byte for byte: "fast", "rápida", "rapida"; "optimal",
// "óptima", "optima". Any other word, the same words in other letter case included, names none.
std::optional<SpeedTier> classify_tier_word(std::string_view word);

// The settings with the tier applied: the transcription tier picks the speech model (base or small),
// the clean-up tier sets mode and level together (raw and none, or local and light).
Settings with_tier(Settings settings, TierSetting setting, SpeedTier tier);

// Applies the tier the word names and saves the settings. The bar shows the setting's label and the
// word as spoken with a capital first letter ("Cleanup: Óptima"); when the save failed it shows the
// error instead, and the hub is told to reload the settings either way. An unknown word changes
// nothing and says so.
void change_tier(const VoiceActionServices& services, TierSetting setting, std::string_view word);

}  // namespace nuvra
