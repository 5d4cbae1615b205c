#pragma once

namespace nuvra {

// Gives the engines' threads in this process the bounded spin of core/runtime/engine_thread_wait.h.
// The OpenMP runtime reads its settings when the program is loaded, before main runs, so the variable
// must be in the environment the program was started with, however it was started. Called first thing
// in main with main's argv: unless the environment already says how the threads wait, it starts the
// program over in the same process (same id, same arguments) with the variable added. In that second
// start it takes the variable out of the environment again, so that the processes the program starts
// (its web views, the applications it opens, itself on a restart) do not inherit it; the local worker
// is given its own. When the program cannot be started over, it goes on as it is and logs why.
void bound_engine_thread_spin(char** argv);

}  // namespace nuvra
