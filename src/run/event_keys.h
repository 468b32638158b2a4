#pragma once

#include <array>
#include <span>
#include <string_view>

namespace vardel::run {

// The keys of each table of an event file, in the order the man page gives
// them; a key outside its table's list is refused with the nearest name.
inline constexpr std::string_view kTopKeys[] = {
    "slope",       "stations",    "model",          "hydrograph",     "export",
    "results",     "sweep",       "time_origin",    "time_origin_at", "profile",
    "uncertainty", "sensitivity", "identifiability"};
inline constexpr std::string_view kStationsKeys[] = {
    "distance", "mean_velocity", "attempt_k",  "c_from",  "a",
    "b",        "objective",     "objectives", "k_search"};
inline constexpr std::string_view kStationKeys[] = {"peak_height", "record", "corrected"};
inline constexpr std::string_view kModelKeys[] = {"k", "c", "h"};
inline constexpr std::string_view kHydrographKeys[] = {"at",   "distance",      "below_a", "points",
                                                       "file", "dimensionless", "csv"};
inline constexpr std::string_view kExportKeys[] = {
    "at",    "distance",     "below_a", "format", "file",  "width", "step",
    "until", "grid_element", "element", "cv",     "river", "reach", "station"};
inline constexpr std::string_view kUntilKeys[] = {"volume_share", "height"};
inline constexpr std::string_view kSweepKeys[] = {"method", "table", "members", "seed", "settle"};
inline constexpr std::string_view kRangeKeys[] = {"from", "to", "steps"};
inline constexpr std::string_view kProfileKeys[] = {"origin",
                                                    "from",
                                                    "to",
                                                    "step",
                                                    "distances",
                                                    "places",
                                                    "width",
                                                    "density",
                                                    "table",
                                                    "svg",
                                                    "threshold_height",
                                                    "threshold_pressure",
                                                    "pressure_coefficient",
                                                    "intensity_classes"};
inline constexpr std::string_view kPlaceKeys[] = {"name", "distance", "below_a", "below_b"};
inline constexpr std::string_view kClassKeys[] = {"name", "h", "hv"};
inline constexpr std::string_view kUncertaintyKeys[] = {
    "members", "seed", "levels", "record", "band_files", "band", "band_format", "settle"};
inline constexpr std::string_view kErrorKeys[] = {"sd", "half_width"};
inline constexpr std::string_view kRecordKeys[] = {"resample", "block"};
inline constexpr std::string_view kSensitivityKeys[] = {"n", "seed", "resamples", "confidence",
                                                        "svg"};
inline constexpr std::string_view kIdentifiabilityKeys[] = {"from", "to", "steps", "table", "svg"};

/// A table of an event file and its keys.
struct EventTableKeys {
  std::string_view table;  // "[stations.a]", "a range of [sweep]"
  std::span<const std::string_view> keys;
};

/// Every table of an event file with its keys.
inline constexpr std::array<EventTableKeys, 17> kEventTableKeys = {{
    {"the top level", kTopKeys},
    {"[stations]", kStationsKeys},
    {"[stations.a] and [stations.b]", kStationKeys},
    {"[model]", kModelKeys},
    {"[[hydrograph]]", kHydrographKeys},
    {"[[export]]", kExportKeys},
    {"the until of [[export]]", kUntilKeys},
    {"[sweep]", kSweepKeys},
    {"a range of [sweep]", kRangeKeys},
    {"[profile]", kProfileKeys},
    {"a place of [profile]", kPlaceKeys},
    {"an intensity class of [profile]", kClassKeys},
    {"[uncertainty]", kUncertaintyKeys},
    {"an error of [uncertainty]", kErrorKeys},
    {"the record of [uncertainty]", kRecordKeys},
    {"[sensitivity]", kSensitivityKeys},
    {"[identifiability]", kIdentifiabilityKeys},
}};

}  // namespace vardel::run
