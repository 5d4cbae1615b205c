/*
 * Checks how an instruction to the assistant is turned into the context it needs: the selection, a
 * PDF, a screenshot, none but the answer itself, or no reading at all. The main test runs a table
 * of English and Spanish sentences through classify_instruction_verb. Two smaller tests pin the
 * byte that stands for each mode and the whole-word search for words such as "it" and "estas".
 */
#include "core/grammar/instruction_verbs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {
namespace {

// An empty mode means that the words decide nothing, which is a different result from JustAnswer.
struct VerbCase {
  std::string_view instruction;
  std::optional<CloudContextMode> mode;
};

constexpr auto selection = CloudContextMode::Selection;
constexpr auto pdf = CloudContextMode::Pdf;
constexpr auto screenshot = CloudContextMode::Screenshot;
constexpr auto just_answer = CloudContextMode::JustAnswer;

// Several rows come in pairs that differ in one respect. "Write a poem about autumn" is
// JustAnswer, but "write this better" points at something and is Selection; likewise "make it
// nicer" is Selection while "make a list of ideas" gives no mode.
TEST(ClassifyInstructionVerb, ReadsTheContextFromTheWords) {
  const VerbCase cases[] = {
      // The screenshot phase runs before the PDF phase and the analysis verbs, and PDF before the
      // editing verbs.
      {"Summarize this chart", screenshot},
      {"Take a screenshot of the document", screenshot},
      {"Captura el documento PDF", screenshot},
      {"Resume la gráfica", screenshot},
      {"¿Qué sale en la pantalla?", screenshot},
      {"Explain the PDF", pdf},
      {"Traduce el documento", pdf},
      {"Resume el archivo adjunto", pdf},
      {"explain it", selection},
      {"Compara las dos versiones", selection},
      {"Make it formal", selection},
      {"Fix the typos", selection},
      {"Corrige la ortografía", selection},
      {"Tighten this paragraph", selection},
      {"make it nicer", selection},
      {"haz eso más corto", selection},
      {"make a list of ideas", std::nullopt},
      {"haz una lista", std::nullopt},
      {"Hazlo más amable", selection},
      {"Ponle un título", selection},
      {"Vuelve a empezar", selection},
      {"Conviértelo en tabla", selection},
      {"Ponlo en mayúsculas", selection},
      {"ponder the meaning", selection},
      {"Write a poem about autumn", just_answer},
      {"Escribe un poema sobre el otoño", just_answer},
      {"Draft an agenda for Monday", just_answer},
      {"write this better", selection},
      {"write a reply to this", selection},
      {"Redacta una respuesta a esto", selection},
      {"¿Qué opinas?", std::nullopt},
      {"What is the capital of Peru?", std::nullopt},
      {"", std::nullopt},
      {"  ¿¡...!?  ", std::nullopt},
      // Words begin with a stem even in upper case or with accents, which are folded first.
      {"TRADÚCELO", selection},
      {"Analízalo", selection},
  };
  // Each sentence is classified with the flag off and on and must come out the same, so Spanish
  // verbs are read with the flag off and English ones with it on.
  for (const VerbCase& c : cases) {
    EXPECT_EQ(classify_instruction_verb(c.instruction, false), c.mode) << c.instruction;
    EXPECT_EQ(classify_instruction_verb(c.instruction, true), c.mode) << c.instruction << " (es)";
  }
}

// The numbers are spelled out instead of being cast from the enum, so reordering its members
// cannot change the bytes unnoticed. 255 stands for no mode and lies outside the range 0 to 3.
TEST(ClassifyInstructionVerb, OneByteForm) {
  EXPECT_EQ(cloud_context_byte(CloudContextMode::Selection), 0);
  EXPECT_EQ(cloud_context_byte(CloudContextMode::Pdf), 1);
  EXPECT_EQ(cloud_context_byte(CloudContextMode::Screenshot), 2);
  EXPECT_EQ(cloud_context_byte(CloudContextMode::JustAnswer), 3);
  EXPECT_EQ(cloud_context_byte(std::nullopt), 255);
}

TEST(HasDemonstrativeWord, ComparesWholeWords) {
  using Words = std::vector<std::string>;
  EXPECT_TRUE(has_demonstrative_word(Words{"make", "it", "nicer"}));
  EXPECT_TRUE(has_demonstrative_word(Words{"estas"}));
  // Each of these starts with a shorter demonstrative ("it", "this", "esta"), so a search by
  // prefix or substring would wrongly accept them.
  EXPECT_FALSE(has_demonstrative_word(Words{"item", "thistle", "estaba"}));
  EXPECT_FALSE(has_demonstrative_word(Words{}));
}

}  // namespace
}  // namespace nuvra
