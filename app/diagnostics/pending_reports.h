#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "app/diagnostics/diagnostic_report.h"

namespace nuvra {

// Reports wait in the pending folder until an upload succeeds or a launch with crash reports
// switched off deletes them. Every entry of the folder counts towards the limit, whatever its name,
// so a folder that fills with anything stops new reports instead of growing.
inline constexpr std::size_t max_pending_reports = 50;

// "{timestamp}-{fingerprint}.json": a report made in the same second for the same failure replaces
// the earlier one.
std::string pending_report_file_name(const DiagnosticReport& report);

// Writes the report's JSON into the pending folder (created with its parents) through an atomic
// write, unless the folder already holds max_pending_reports entries. Runs on the failing thread and
// takes no lock: two reports saved at once may both pass the limit. Every failure is silent (the
// report is lost), and so is a report whose fingerprint is not the lower-case hexadecimal that
// report_fingerprint writes: other text could lead the file name out of this folder.
void save_pending_crash_report(const DiagnosticReport& report);
void save_pending_crash_report(const DiagnosticReport& report, const std::filesystem::path& pending_folder);

}  // namespace nuvra
