#pragma once

namespace nuvra {

// Development builds only: the moments the start-up benchmark measures. When NUVRA_STARTUP_MILESTONES
// is set, one line goes to standard error as each window is first mapped by the X server and as each
// page has painted its first frame after loading (two animation frames after its load finished), on
// the monotonic clock that every process of the machine shares:
//   [kovi] startup milestone: KoviBar mapped at 81234567.8 ms
//   [kovi] startup milestone: Nuvra painted at 81234901.2 ms
// Called on the main thread once GTK is initialised and before any window exists.
void watch_startup_milestones();

}  // namespace nuvra
