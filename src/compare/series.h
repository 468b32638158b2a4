#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vardel::compare {

/// A hydrograph read from a file: flow height (m) against time (s), in time
/// order. `name` is the file's name as the user gave it.
struct Series {
  std::string name;
  std::vector<double> time;
  std::vector<double> height;

  std::size_t size() const { return time.size(); }
};

/// A file that cannot be read or holds nothing usable; the message names the
/// file and, for bad content, the item and its byte offset.
class InputError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vardel::compare
