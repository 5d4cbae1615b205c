#pragma once

#include <string>

namespace nuvra {

// A failure that ends the worker with status 1: no model path, the model or context could not be
// created, or standard input or output failed.
struct FatalError {
  std::string message;
  std::string cause;  // empty when there is none
};

// What the worker writes to standard error before it exits:
// "Error: <message>\n", and with a cause "\nCaused by:\n    <cause>\n" after it.
std::string fatal_error_report(const FatalError& error);

}  // namespace nuvra
