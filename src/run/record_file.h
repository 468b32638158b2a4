#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "records/recorded_series.h"

namespace vardel::run {

/// Reads a station record with the dialogue's reader. Throws RunFailure
/// naming the file and, for bad data, the pair, its number and the byte
/// where that number starts.
RecordedSeries ReadRecordFile(const std::string& path);

/// Records the dialogue's reader would take otherwise than their writer
/// meant (exit status 2): one message line for each trap, then the way out.
class MisreadRecords final : public std::runtime_error {
 public:
  explicit MisreadRecords(std::vector<std::string> lines)
      : std::runtime_error(lines.front()), lines_(std::move(lines)) {}
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

/// The traps of vardel-import --check in each record of `paths`, station A's
/// first (empty ones skipped; a record that does not start at its peak is
/// refused only for station A, whose limb the calibration fits): throws MisreadRecords naming every
/// one, file and line, before anything is read for the run. A file that cannot be read is left to
/// ReadRecordFile to name.
void RefuseMisreadRecords(const std::vector<std::string>& paths);

}  // namespace vardel::run
