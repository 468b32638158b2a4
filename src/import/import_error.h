#pragma once

#include <stdexcept>

namespace vardel::import {

/// Data that cannot be imported or checked: the message names the file and,
/// where there is one, the line and the column. Ends the run with status 1.
class ImportError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vardel::import
