#include "app/page_assets/page_assets.h"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>

namespace nuvra {
namespace {

TEST(PageAssets, TheEntryPagesAreServedWithTheirPolicyAndCharacterSet) {
  for (const char* page : {"/index.html", "/overlay.html"}) {
    const std::optional<ServedPageFile> file = serve_page_asset(page);
    ASSERT_TRUE(file) << page;
    EXPECT_EQ(file->content_type, "text/html; charset=utf-8");
    EXPECT_NE(file->bytes.find("<meta charset=\"UTF-8\""), std::string::npos) << page;
    EXPECT_NE(file->bytes.find("Content-Security-Policy"), std::string::npos) << page;
    EXPECT_NE(file->bytes.find("default-src 'self'"), std::string::npos) << page;
    EXPECT_EQ(file->bytes.find("unsafe-eval"), std::string::npos) << page;
  }
}

TEST(PageAssets, LooksUpExactPathsOnly) {
  for (const char* path :
       {"", "/", "index.html", "/INDEX.html", "/index.html/", "/assets/", "/../index.html"}) {
    EXPECT_FALSE(serve_page_asset(path)) << path;
  }
}

TEST(PageAssets, AnEntryThatIsNotOneWholeStreamGivesNothing) {
  // "abc" compressed, then the same stream cut short, and followed by a stray byte.
  constexpr std::string_view whole("\x0b\x01\x80\x61\x62\x63\x03", 7);
  // The stray byte is a zero: the view is given its length, or it would end before it.
  constexpr std::string_view trailing("\x0b\x01\x80\x61\x62\x63\x03\x00", 8);
  const std::array<PageAsset, 3> table{
      {{"/whole", whole}, {"/cut", whole.substr(0, 5)}, {"/trailing", trailing}}};
  EXPECT_EQ(page_asset_bytes("/whole", table), "abc");
  EXPECT_FALSE(page_asset_bytes("/cut", table));
  EXPECT_FALSE(page_asset_bytes("/trailing", table));
}

TEST(PageAssets, ContentTypesFollowTheExtension) {
  EXPECT_EQ(page_content_type("/assets/hub-1.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(page_content_type("/assets/pdf.worker.min-2.mjs"), "text/javascript; charset=utf-8");
  EXPECT_EQ(page_content_type("/assets/hub-3.css"), "text/css; charset=utf-8");
  EXPECT_EQ(page_content_type("/assets/inter-latin-400-normal-4.woff2"), "font/woff2");
  EXPECT_EQ(page_content_type("/assets/inter-latin-400-normal-5.woff"), "font/woff");
  EXPECT_EQ(page_content_type("/assets/other.bin"), "application/octet-stream");
}

// Every file that a page, a script or the stylesheet names ("/assets/x.js", "./x.js" inside a script,
// "assets/x.js" in the preload list of a lazy import, url(/assets/x.woff2)) is served from the table.
// The PDF renderer's display script names its own default worker, "./pdf.worker.mjs"; the pages always
// set the worker to the hashed asset instead, so that name is never asked for.
TEST(PageAssets, EveryFileThePagesNameIsInTheTable) {
  const std::regex reference(R"((?:/assets/|\bassets/|\./)([A-Za-z0-9_.\-]+\.(?:js|mjs|css|woff2|woff)))");
  const std::string replaced_renderer_default = "/assets/pdf.worker.mjs";
  int references = 0;
  for (const PageAsset& asset : page_asset_table()) {
    const std::string_view path = asset.path;
    if (!path.ends_with(".html") && !path.ends_with(".js") && !path.ends_with(".css")) continue;
    const std::optional<std::string> bytes = page_asset_bytes(path);
    ASSERT_TRUE(bytes) << path;
    for (std::sregex_iterator match(bytes->begin(), bytes->end(), reference), end; match != end; ++match) {
      const std::string named = "/assets/" + (*match)[1].str();
      if (named == replaced_renderer_default) continue;
      EXPECT_TRUE(serve_page_asset(named)) << path << " names " << named;
      ++references;
    }
  }
  EXPECT_GT(references, 0);
}

// The bar's page carries no stylesheet, so its window never loads a font file.
TEST(PageAssets, TheBarPageLoadsNoStylesheet) {
  const std::optional<std::string> bar = page_asset_bytes("/overlay.html");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->find(".css"), std::string::npos);
  EXPECT_EQ(bar->find("stylesheet"), std::string::npos);
  const std::optional<std::string> hub = page_asset_bytes("/index.html");
  ASSERT_TRUE(hub);
  EXPECT_NE(hub->find("rel=\"stylesheet\""), std::string::npos);
}

}  // namespace
}  // namespace nuvra
