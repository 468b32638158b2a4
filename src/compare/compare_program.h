#pragma once

namespace vardel::compare {

/// The whole of vardel-compare: reads the files the arguments name, writes
/// the chart and the statistics to standard output and the figure, and gives
/// the exit status (0 done, 1 a file or data fault, 2 a usage error).
int RunCompare(int argc, char** argv);

}  // namespace vardel::compare
