#pragma once

#include <stdexcept>

namespace vardel::run {

/// A run that cannot be completed (exit status 1): a model failure, a record
/// that cannot be read, an output that is refused or cannot be written. The
/// message says what and where, without the program's name.
class RunFailure final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A [[hydrograph]] at a place where the calibrated model has no wave (exit
/// status 2, as a mistake of the event file): the place and why.
class PlaceWithoutWave final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vardel::run
