// Stands in for the restarted program: writes what it was started with to the file that
// NUVRA_TEST_REPORT_FILE names, as two lines: NUVRA_LANGUAGE_OVERRIDE's value ("unset" when it has
// none) and the number of its arguments. The file appears whole (written beside it, then renamed),
// so a test polling for it never reads a part.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char**) {
  const char* report = std::getenv("NUVRA_TEST_REPORT_FILE");
  if (report == nullptr) return 2;
  const char* language = std::getenv("NUVRA_LANGUAGE_OVERRIDE");
  const std::string temporary = std::string(report) + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "w");
  if (file == nullptr) return 1;
  std::fprintf(file, "%s\n%d\n", language != nullptr ? language : "unset", argc - 1);
  if (std::fclose(file) != 0) return 1;
  return std::rename(temporary.c_str(), report) == 0 ? 0 : 1;
}
