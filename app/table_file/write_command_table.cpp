// Writes the UI command table (command_table_file.h) to the file named by its one argument. Run by the
// build whenever the table may have changed.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/commands/command_table_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: nuvra-write-command-table FILE\n", stderr);
    return 2;
  }
  const std::string text = nuvra::command_table_file_text();
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "nuvra-write-command-table: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
