#include "app/page_assets/page_assets.h"

#include <gtest/gtest.h>

#include <array>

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

}  // namespace
}  // namespace nuvra
