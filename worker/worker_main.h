#pragma once

namespace nuvra {

// The worker program: loads the model named on the command line (or by KOVI_LLM_MODEL) once and
// answers request lines from standard input until it ends. Standard output carries reply lines
// only; start-up lines, timing lines, the library's own output and a fatal error's report go to
// standard error. Returns the exit status: 0 at the end of input, 1 after a fatal error.
int worker_main(int argc, char** argv);

}  // namespace nuvra
