#pragma once

#include <string>
#include <string_view>

#include "dialogue/run_io.h"

namespace vardel {

/// Where the recorded-data files live and which ones belong to each station.
/// One record for the whole run, kept across the restart (which empties only
/// the two output names).
struct FileSelection {
  std::string location;       // directory of every recorded-data file
  std::string inputNameA;     // station-A recorded hydrograph, as typed
  std::string outputNameA;    // station-A corrected data, as typed
  std::string inputNameB;     // station-B recorded hydrograph, as typed
  std::string outputNameB;    // station-B corrected data, as typed
  bool createdFlag = false;   // an output file was created by the existence check; never cleared
  bool appendChosen = false;  // reply A, until the output file is reopened for appending
};

/// The location joined to a file name with "/", or with nothing when the
/// location is empty or already ends in "/".
std::string FullFileName(std::string_view location, std::string_view name);

/// The working-directory screen, the station-A names and the output file's
/// existence check; leaves channel 5 open on the station-A output file.
/// An empty file name is asked again (it would name the location itself).
void SelectStationAFiles(RunIo& io, FileSelection& files);

/// The station-B names, the closing of channel 5 and the existence check;
/// leaves channel 5 open on the station-B output file. The check itself is
/// ProbeAndOpenOutput (records/output_probe.h).
void SelectStationBFiles(RunIo& io, FileSelection& files);

}  // namespace vardel
