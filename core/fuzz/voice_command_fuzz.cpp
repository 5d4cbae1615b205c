// Arbitrary bytes as a transcript or a typed command line, in both interface languages: the parser
// and the instruction classifier never fail, and whatever the parser cuts out is made of the
// input's own words.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/fuzz/fuzz_checks.h"
#include "core/grammar/instruction_verbs.h"
#include "core/grammar/voice_command_parser.h"

using nuvra::fuzzing::check;
using nuvra::fuzzing::made_of_input_words;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool spanish : {false, true}) {
    if (const auto parsed = nuvra::parse_voice_command(text, spanish)) {
      check(made_of_input_words(parsed->argument, text));
      if (const auto* cloud = std::get_if<nuvra::voice::CloudInstruction>(&parsed->command)) {
        check(parsed->argument.empty() && made_of_input_words(cloud->instruction, text));
      }
      if (const auto* app = std::get_if<nuvra::voice::OpenApp>(&parsed->command)) check(!app->name.empty());
    }
    const auto mode = nuvra::classify_instruction_verb(text, spanish);
    check(!mode || nuvra::cloud_context_byte(mode) <= 3);
  }
  return 0;
}
