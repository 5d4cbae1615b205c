/*
 * Holds the moment until which key edges are ignored as one atomic: extended at 1000 ms, it reads
 * open through 1119 and closed from 1120.
 */
#include "app/dictation/own_input_window.h"

namespace nuvra {

OwnInputWindow::OwnInputWindow(const Clock& clock) : clock_(clock) {}

void OwnInputWindow::extend() { ignore_keys_until_ms_.exchange(clock_.monotonic_ms() + length_ms); }

bool OwnInputWindow::is_open() const { return clock_.monotonic_ms() < ignore_keys_until_ms_.load(); }

std::uint64_t OwnInputWindow::ends_at_ms() const { return ignore_keys_until_ms_.load(); }

}  // namespace nuvra
