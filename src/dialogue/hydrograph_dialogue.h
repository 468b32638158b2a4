#pragma once

namespace vardel {

class Console;
class ChannelTable;
struct ModelState;
struct HydrographTable;

/// Builds the theoretical hydrograph of `n` points at the target (`hp`, `xi`)
/// and writes it: the dimensional file on channel 7 and, when the user asks
/// for it, the dimensionless file on channel 8. Asks for the file names
/// itself, after the height step (so that n = -2 fails before any question).
/// Raises the arithmetic and file errors of its steps.
void GenerateHydrograph(Console& console, ChannelTable& channels, const ModelState& model,
                        HydrographTable& table);

}  // namespace vardel
