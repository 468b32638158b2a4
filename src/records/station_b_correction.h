#pragma once

namespace vardel {

class DataLines;
struct ModelState;
struct RecordedSeries;

/// Moves every station-B time of `seriesB` by t + D/U, in place, and hands
/// each pair to `lines` as soon as it is moved. Raises the arithmetic errors
/// of the shift (after the lines of the pairs before).
void CorrectStationBTimes(const ModelState& model, RecordedSeries& seriesB, DataLines& lines);

}  // namespace vardel
