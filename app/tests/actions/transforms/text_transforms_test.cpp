#include "app/actions/transforms/text_transforms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/tests/actions/transforms/transform_fixture.h"

namespace nuvra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TextTransformTest = test::TransformTest;

TEST_F(TextTransformTest, ASelectionRewriteShowsTheFormattedSummaryAndGoesIntoTheHistory) {
  answer = "milk [[NL]] bread";
  foreground.set_foreground("gedit");
  execute_transform_selection(transforms(), TransformKind::Bullets, "buy milk and bread");

  EXPECT_THAT(requests, ElementsAre("0:buy milk and bread"));
  EXPECT_THAT(payloads_of("kovi://flowbar/summary"),
              ElementsAre(R"({"heading":"List","text":"milk\nbread"})"));
  const StatsStore history = stats();
  ASSERT_EQ(history.sessions.size(), 1u);
  EXPECT_EQ(history.sessions[0].text, "buy milk and bread");
  EXPECT_EQ(history.sessions[0].transform, (TransformOutput{TransformKind::Bullets, "milk\nbread"}));
  EXPECT_EQ(history.sessions[0].app, "gedit");
  EXPECT_TRUE(history.sessions[0].clip);
  EXPECT_THAT(statuses(), IsEmpty());
}

TEST_F(TextTransformTest, AFailedOrUnavailableModelShowsOneStatusAndRecordsNothing) {
  model_fails("worker answered: out of memory");
  execute_transform_selection(transforms(), TransformKind::Shorten, "long text");
  model_unavailable();
  execute_transform_selection(transforms(), TransformKind::Shorten, "long text");

  EXPECT_THAT(statuses(), ElementsAre("Error: transform failed failed", "Error: model still loading failed"));
  EXPECT_EQ(log.text(), "[kovi] transform on selection failed: worker answered: out of memory\n");
  EXPECT_THAT(payloads_of("kovi://flowbar/summary"), IsEmpty());
  EXPECT_THAT(stats().sessions, IsEmpty());
}

TEST_F(TextTransformTest, ADictatedTextIsRewrittenForThePipelineInEachOfTheThreeOutcomes) {
  answer = "Hola[[NP]]Adiós";
  EXPECT_EQ(transform_dictated_text(transforms(), TransformKind::TranslateEs, "hello goodbye"),
            (TransformOutput{TransformKind::TranslateEs, "Hola\n\nAdiós"}));
  EXPECT_THAT(statuses(), IsEmpty());

  model_fails("timed out");
  EXPECT_EQ(transform_dictated_text(transforms(), TransformKind::Email, "hello"), std::nullopt);
  model_unavailable();
  EXPECT_EQ(transform_dictated_text(transforms(), TransformKind::Email, "hello"), std::nullopt);
  EXPECT_THAT(statuses(), ElementsAre("Error: transform failed failed", "Error: model still loading failed"));
  EXPECT_EQ(log.text(), "[kovi] transform failed: timed out\n");
  EXPECT_THAT(stats().sessions, IsEmpty()) << "the pipeline records the dictation itself";
}

TEST_F(TextTransformTest, WithoutTheModelFileADictatedTextIsNotSent) {
  std::filesystem::remove(model_path);
  spanish = true;
  EXPECT_EQ(transform_dictated_text(transforms(), TransformKind::TranslateEn, "hola"), std::nullopt);
  EXPECT_THAT(requests, IsEmpty());
  EXPECT_THAT(statuses(), ElementsAre("Error: no se encontró el modelo de limpieza failed"));
}

TEST(TransformSummaryHeadings, EveryKindHasOneAndTheTranslationsShareTheirs) {
  const struct {
    TransformKind kind;
    std::string_view english;
    std::string_view spanish;
  } headings[] = {
      {TransformKind::Bullets, "List", "Lista"},
      {TransformKind::Shorten, "Summary", "Resumen"},
      {TransformKind::Actions, "Action items", "Acciones"},
      {TransformKind::Email, "Email", "Correo"},
      {TransformKind::EmailReply, "Reply", "Responder"},
      {TransformKind::TranslateEs, "Translate", "Traducir"},
      {TransformKind::TranslateEn, "Translate", "Traducir"},
  };
  for (const auto& h : headings) {
    EXPECT_EQ(transform_summary_heading(h.kind, false), h.english);
    EXPECT_EQ(transform_summary_heading(h.kind, true), h.spanish);
  }
}

}  // namespace
}  // namespace nuvra
