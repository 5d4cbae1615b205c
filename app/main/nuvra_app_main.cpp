#include "app/main/desktop_program.h"

int main(int argc, char** argv) { nuvra::run_desktop_program(argc, argv); }
