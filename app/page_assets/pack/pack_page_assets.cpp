// Writes the page asset table: every file below the pages' build folder, each as one brotli stream,
// into a C++ source file that defines page_asset_table() (page_assets.h).
//
//   nuvra-pack-page-assets <pages folder> <output .cpp>
#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool compress(const std::string& bytes, std::string& out) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) size = bytes.size() + 1024;
  out.resize(size);
  if (BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                            reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                            reinterpret_cast<std::uint8_t*>(out.data())) == BROTLI_FALSE) {
    return false;
  }
  out.resize(size);
  return true;
}

// Every byte as an escape, so that no escape can run into the character after it.
void write_literal(std::ostream& out, std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 64 == 0) out << (i == 0 ? "\"" : "\"\n    \"");
    const auto byte = static_cast<unsigned char>(bytes[i]);
    out << "\\x" << digits[byte >> 4] << digits[byte & 0xF];
  }
  out << (bytes.empty() ? "\"\"" : "\"");
}

// A path as a string literal: the site's paths are plain text, escaped all the same.
std::string path_literal(const std::string& path) {
  std::ostringstream out;
  write_literal(out, path);
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: nuvra-pack-page-assets <pages folder> <output .cpp>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file()) files.push_back(it->path());
  }
  if (error || files.empty()) {
    std::fprintf(stderr, "nuvra-pack-page-assets: no pages in %s\n", root.c_str());
    return 1;
  }
  std::ranges::sort(files);

  std::ostringstream out;
  out << "// Made by nuvra-pack-page-assets from the pages' build output; never edited by hand.\n"
         "#include \"app/page_assets/page_assets.h\"\n\nnamespace nuvra {\nnamespace {\n\n";
  std::vector<std::pair<std::string, std::size_t>> entries;
  for (const auto& file : files) {
    std::string compressed;
    if (!compress(read_file(file), compressed)) {
      std::fprintf(stderr, "nuvra-pack-page-assets: could not compress %s\n", file.c_str());
      return 1;
    }
    const std::string key = "/" + file.lexically_relative(root).generic_string();
    out << "constexpr char asset_" << entries.size() << "[] =\n    ";
    write_literal(out, compressed);
    out << ";\n";
    entries.emplace_back(key, compressed.size());
  }
  out << "\nconstexpr PageAsset assets[] = {\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out << "    {" << path_literal(entries[i].first) << ", {asset_" << i << ", " << entries[i].second
        << "}},\n";
  }
  out << "};\n\n}  // namespace\n\nstd::span<const PageAsset> page_asset_table() { return assets; }\n\n"
         "}  // namespace nuvra\n";

  // Written only when it changed, so that an unchanged site rebuilds nothing.
  const std::string text = out.str();
  const std::filesystem::path output = argv[2];
  if (std::filesystem::exists(output) && read_file(output) == text) return 0;
  std::ofstream(output, std::ios::binary | std::ios::trunc) << text;
  return 0;
}
