#pragma once

namespace nuvra {

// The logical processors this process may run on (its affinity mask where the system has one), or 4
// when the system cannot tell. Both the speech engine and the language-model worker size their
// compute threads from it.
int logical_processor_count();

}  // namespace nuvra
