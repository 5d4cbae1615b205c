/*
 * Hands out the client that speaks to a given provider: all three are built on the first call and
 * kept until the program ends, so callers may hold the reference.
 */
#include "cloud_provider_api.h"

#include "anthropic_client.h"
#include "fatal.h"
#include "gemini_client.h"
#include "openai_client.h"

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
