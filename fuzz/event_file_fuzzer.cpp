// vardel-run's event reader and its checks on arbitrary bytes: either an
// event every value of which the model can take, or a message that names the
// file, a line and a column of the text; nothing else may come out. A small
// profile of an own-parameter event is also worked out and written: a row
// for each place, each with finite numbers or a note. The same bytes, as
// draws, also write an event file of their own (drawn_event.h), whose every
// value the reader must give back where the text put it.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drawn_event.h"
#include "engine/event_model.h"
#include "engine/model_failure.h"
#include "fuzz_check.h"
#include "run/event_reader.h"
#include "run/profile_table.h"
#include "run/sweep_members.h"

namespace vardel::fuzz {
namespace {

constexpr std::string_view kName = "fuzz.toml";

bool Positive(float value) { return std::isfinite(value) && value > 0; }

void CheckHydrographs(const run::Event& event) {
  for (const run::HydrographEntry& entry : event.hydrographs) {
    Check(entry.points >= 1 && entry.points <= 150, "points are 1 to 150");
    Check(std::isfinite(entry.place.distance), "a distance is finite");
    Check(event.mode == run::EventMode::kRecorded ||
              entry.place.kind == HydrographPlace::Kind::kDistance,
          "an own-parameter event draws at distances only");
    Check(entry.dimensionless.empty() || !entry.file.empty(),
          "a dimensionless file goes with a dimensional one");
    for (const std::string* name : {&entry.file, &entry.dimensionless}) {
      Check(name->find('\0') == std::string::npos, "no file name holds a NUL");
    }
  }
}

void CheckInputs(const run::Event& event) {
  if (event.mode == run::EventMode::kRecorded) {
    const RecordedInputs& in = event.recorded;
    for (float value : {in.S, in.D, in.U, in.K, in.h1, in.h2}) {
      Check(Positive(value), "every input of a recorded event is above 0");
    }
    Check(!event.recordA.empty(), "a recorded event has a station-A record");
    Check(event.recordB.empty() == event.correctedB.empty(),
          "station B's record and corrected copy come together");
  } else {
    const OwnInputs& in = event.own;
    for (float value : {in.S, in.K, in.C, in.H}) Check(Positive(value), "own inputs are above 0");
    Check(event.results.empty(), "an own-parameter event has no results");
  }
}

void CheckSweep(const run::SweepPlan& sweep) {
  Check(!sweep.axes.empty(), "a sweep varies an input");
  Check(sweep.members >= 1 && sweep.members <= run::kMaxSweepMembers, "members are bounded");
  for (std::size_t i = 0; i < sweep.axes.size(); ++i) {
    if (i > 0) Check(sweep.axes[i - 1].input < sweep.axes[i].input, "axes in order, once each");
    for (float value : sweep.axes[i].values) Check(Positive(value), "a sweep value is above 0");
  }
  // Small sweeps are drawn, and every member's values are checked.
  if (sweep.members > 2000) return;
  const run::SweepMembers members(sweep);
  Check(members.count() == sweep.members, "the members are those counted");
  for (std::int64_t m = 0; m < members.count(); ++m) {
    for (std::size_t axis = 0; axis < sweep.axes.size(); ++axis) {
      const std::optional<float> value = members.Value(m, axis);
      if (value) Check(Positive(*value), "a member's value is above 0");
    }
  }
}

bool Finite(float value) { return std::isfinite(value); }

void CheckProfileRows(const run::Event& event) {
  const ProfileRequest& request = event.profile->request;
  ModelState model;
  try {
    model = OwnParameterModel(event.own);
  } catch (const ModelFailure&) {
    return;  // the run ends before its profile
  }
  const EventProfile profile = ComputeProfile(model, false, request);
  Check(profile.rows.size() == request.distances.size() + request.places.size(),
        "a row for each distance and place");
  for (std::size_t i = 0; i < profile.rows.size(); ++i) {
    const ProfilePeak& peak = profile.rows[i].peak;
    if (i > 0) {
      Check(!(profile.rows[i].at.distance < profile.rows[i - 1].at.distance),
            "rows in order of distance");
    }
    Check(peak.computed == peak.note.empty(), "a row has its numbers or a note");
    if (!peak.computed) continue;
    for (float value : {peak.xi, peak.hp, peak.peakTime, peak.velocity, peak.unitDischarge,
                        peak.discharge, peak.durationAbove, peak.pressure}) {
      Check(Finite(value), "a row's numbers are finite");
    }
  }
  const std::string table = run::ProfileTable(profile, request);
  std::size_t lines = 0;
  for (char ch : table) lines += ch == '\n';
  Check(lines == profile.rows.size() + 1, "the table has a header and a line a row");
}

void CheckProfile(const run::Event& event) {
  const run::ProfilePlan& plan = *event.profile;
  const ProfileRequest& request = plan.request;
  Check(!event.sweep, "a profile is not swept");
  Check(!plan.table.empty(), "a profile has its table");
  Check(!request.distances.empty(), "a profile has distances");
  Check(request.distances.size() + request.places.size() <= kMostProfileRows,
        "distances and places are bounded");
  for (float distance : request.distances) Check(Finite(distance), "a distance is finite");
  for (const ProfilePlace& place : request.places) {
    Check(Finite(place.distance), "a place's distance is finite");
    Check(!place.name.empty(), "a place has a name");
    for (char ch : place.name) {
      Check(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F, "a name holds no control");
    }
  }
  for (const std::optional<float>& value :
       {request.width, request.density, request.thresholdHeight, request.thresholdPressure}) {
    if (value) Check(Positive(*value), "a profile's quantity is above 0");
  }
  Check(!request.thresholdPressure || request.density, "a pressure threshold has its density");
  // Small profiles are worked out, and every row checked.
  if (event.mode == run::EventMode::kOwnParameters &&
      request.distances.size() + request.places.size() <= 200) {
    CheckProfileRows(event);
  }
}

void CheckStudies(const run::Event& event) {
  Check(!(event.sweep && event.uncertainty), "a sweep or an uncertainty study, not both");
  Check(!event.sensitivity || event.uncertainty, "a sensitivity study has its errors");
  if (!event.uncertainty) return;
  const run::UncertaintyPlan& plan = *event.uncertainty;
  Check(plan.members >= 1 && plan.members <= run::kMaxUncertaintyMembers, "members are bounded");
  Check(!plan.levels.empty() && plan.levels.size() <= 10, "one to ten levels");
  for (std::size_t i = 0; i < plan.levels.size(); ++i) {
    Check(plan.levels[i] > 0 && plan.levels[i] < 1, "a level lies in (0, 1)");
    for (std::size_t j = 0; j < i; ++j) Check(plan.levels[j] != plan.levels[i], "levels differ");
  }
  for (std::size_t i = 0; i < plan.errors.size(); ++i) {
    const run::InputError& input = plan.errors[i];
    if (i > 0) Check(plan.errors[i - 1].input < input.input, "errors in order, once each");
    Check(input.input != run::EventInput::kAttemptK, "the attempt value has no error");
    Check(std::isfinite(input.error.spread) && input.error.spread >= 0, "a spread is 0 or above");
  }
  Check(!plan.errors.empty() || plan.recordBlock > 0, "a study varies something");
  Check(plan.recordBlock <= 100, "a block is at most the record's capacity");
  Check(plan.recordBlock == 0 || event.mode == run::EventMode::kRecorded,
        "only a recorded event resamples its record");
  Check(plan.bandFiles.empty() || !event.hydrographs.empty(), "bands are those of hydrographs");
  if (event.profile) {
    const ProfileRequest& request = event.profile->request;
    const auto rows =
        static_cast<std::int64_t>(request.distances.size() + request.places.size() + 2);
    Check(rows * plan.members <= run::kMostProfileMemberRows + 2 * plan.members,
          "the members' profile rows are bounded");
  }
  if (!event.sensitivity) return;
  const run::SensitivityPlan& sensitivity = *event.sensitivity;
  Check(sensitivity.base >= 2 && sensitivity.base <= run::kMaxSensitivityBase,
        "the base samples are bounded");
  Check(sensitivity.resamples >= 1 && sensitivity.confidence > 0 && sensitivity.confidence < 1,
        "the bootstrap has resamples and a level in (0, 1)");
}

// "fuzz.toml:LINE:COLUMN: ...", the line within the text.
void CheckMessage(std::string_view message, std::string_view text) {
  Check(message.starts_with(std::string(kName) + ":"), "a message names the file", message);
  std::string_view rest = message.substr(kName.size() + 1);
  std::size_t line = 0;
  std::size_t column = 0;
  auto [afterLine, lineError] = std::from_chars(rest.data(), rest.data() + rest.size(), line);
  Check(lineError == std::errc() && afterLine < rest.data() + rest.size() && *afterLine == ':',
        "a message names a line", message);
  const char* columnStart = afterLine + 1;
  auto [afterColumn, columnError] = std::from_chars(columnStart, rest.data() + rest.size(), column);
  Check(columnError == std::errc() && std::string_view(afterColumn).starts_with(": "),
        "a message names a column", message);
  std::size_t lines = 1;
  for (char ch : text) lines += ch == '\n';
  Check(line >= 1 && line <= lines + 1 && column >= 1, "the place lies in the text", message);
}

// The drawn event read back: every value where the text put it.
void CheckDrawn(std::string_view bytes) {
  Draws draws(bytes);
  const DrawnEvent drawn = DrawEvent(draws);
  run::Event event;
  try {
    event = run::ReadEvent(drawn.text, kName);
  } catch (const run::EventError& error) {
    Check(drawn.refused, "a drawn event reads", std::string(error.what()) + "\n" + drawn.text);
    return;
  }
  Check(!drawn.refused, "steps beyond their range are refused", drawn.text);
  const run::Event& want = drawn.event;
  const std::string_view text = drawn.text;
  Check(event.mode == want.mode, "the mode as written", text);
  if (want.mode == run::EventMode::kRecorded) {
    const RecordedInputs& in = event.recorded;
    const RecordedInputs& as = want.recorded;
    Check(in.S == as.S && in.D == as.D && in.U == as.U && in.K == as.K && in.h1 == as.h1 &&
              in.h2 == as.h2,
          "every recorded input as written", text);
    Check(event.recordA == want.recordA && event.correctedA == want.correctedA &&
              event.recordB == want.recordB && event.correctedB == want.correctedB &&
              event.results == want.results,
          "the records and their copies as named", text);
  } else {
    const OwnInputs& in = event.own;
    const OwnInputs& as = want.own;
    Check(in.S == as.S && in.K == as.K && in.C == as.C && in.H == as.H,
          "every own input as written", text);
  }
  Check(event.hydrographs.size() == want.hydrographs.size(), "a hydrograph a table", text);
  for (std::size_t i = 0; i < want.hydrographs.size(); ++i) {
    const run::HydrographEntry& got = event.hydrographs[i];
    const run::HydrographEntry& as = want.hydrographs[i];
    Check(got.place.kind == as.place.kind && got.place.distance == as.place.distance &&
              got.points == as.points && got.file == as.file &&
              got.dimensionless == as.dimensionless,
          "each hydrograph as written", text);
  }
  Check(event.sweep.has_value() == want.sweep.has_value(), "a sweep where written", text);
  if (want.sweep && drawn.range) {
    const std::vector<float>& values = event.sweep->axes[0].values;
    const std::vector<float>& ends = want.sweep->axes[0].values;
    Check(values.size() == static_cast<std::size_t>(drawn.rangeSteps + 1) &&
              values.front() == ends.front() && values.back() == ends.back() &&
              event.sweep->members == want.sweep->members,
          "a range's steps from its first value to its last", text);
  } else if (want.sweep) {
    Check(event.sweep->axes.size() == 1 &&
              event.sweep->axes[0].input == want.sweep->axes[0].input &&
              event.sweep->axes[0].values == want.sweep->axes[0].values &&
              event.sweep->members == want.sweep->members && event.sweep->table == "sweep.tsv",
          "the sweep's input and values as written", text);
  }
  Check(event.profile.has_value() == want.profile.has_value(), "a profile where written", text);
  if (want.profile) {
    Check(event.profile->request.distances == want.profile->request.distances &&
              event.profile->table == want.profile->table,
          "the profile's distances as written", text);
  }
  Check(event.uncertainty.has_value() == want.uncertainty.has_value(),
        "an uncertainty study where written", text);
  if (want.uncertainty) {
    const run::UncertaintyPlan& got = *event.uncertainty;
    const run::UncertaintyPlan& as = *want.uncertainty;
    Check(got.members == as.members && got.levels == as.levels && got.errors.size() == 1 &&
              got.errors[0].input == as.errors[0].input &&
              got.errors[0].error.spread == as.errors[0].error.spread &&
              got.errors[0].error.shape == uncertainty::ErrorShape::kNormal,
          "the study's members, levels and errors as written", text);
  }
}

}  // namespace
}  // namespace vardel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const vardel::run::Event event = vardel::run::ReadEvent(text, vardel::fuzz::kName);
    vardel::fuzz::CheckInputs(event);
    vardel::fuzz::CheckHydrographs(event);
    if (event.sweep) vardel::fuzz::CheckSweep(*event.sweep);
    if (event.profile) vardel::fuzz::CheckProfile(event);
    vardel::fuzz::CheckStudies(event);
  } catch (const vardel::run::EventError& error) {
    vardel::fuzz::CheckMessage(error.what(), text);
  }
  vardel::fuzz::CheckDrawn(text);
  return 0;
}
