/*
 * Builds the report by appending, so an empty cause leaves just the first line.
 */
#include "worker/fatal_error.h"

namespace nuvra {

std::string fatal_error_report(const FatalError& error) {
  std::string report = "Error: " + error.message + "\n";
  if (!error.cause.empty()) report += "\nCaused by:\n    " + error.cause + "\n";
  return report;
}

}  // namespace nuvra
