#include "app/main/desktop_program.h"
#include "platform/engine_thread_spin.h"

int main(int argc, char** argv) {
  // Before anything else: it may start the program over.
  nuvra::bound_engine_thread_spin(argv);
  nuvra::run_desktop_program(argc, argv);
}
