#include "app/cloud/cloud_provider_api.h"

#include "app/cloud/anthropic_client.h"
#include "app/cloud/gemini_client.h"
#include "app/cloud/openai_client.h"
#include "core/runtime/fatal.h"

namespace nuvra {

const CloudProviderApi& cloud_provider_api(CloudProvider provider) {
  static const AnthropicClient anthropic;
  static const OpenAiClient open_ai;
  static const GeminiClient gemini;
  switch (provider) {
    case CloudProvider::Anthropic: return anthropic;
    case CloudProvider::OpenAi: return open_ai;
    case CloudProvider::Gemini: return gemini;
  }
  fatal("a cloud provider has no client");
}

}  // namespace nuvra
