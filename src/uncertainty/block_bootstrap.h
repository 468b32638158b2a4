#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "uncertainty/random_stream.h"

namespace vardel::uncertainty {

/// The order of a moving-block bootstrap of n points (Kuensch 1989): blocks of
/// `block` consecutive indices, each starting at a uniform position from 0 to
/// n - block, joined and cut at n. Draws ceil(n / block) starts from the
/// stream. Raises std::invalid_argument unless 1 <= block <= n.
std::vector<std::size_t> MovingBlockOrder(std::size_t n, std::size_t block, RandomStream& stream);

/// A series resampled about its fit: point i is fitted[i] plus the residual
/// observed[j] - fitted[j] of the i-th index j of a moving-block order, so
/// that residuals keep the correlation of their neighbours. Raises
/// std::invalid_argument for spans of different lengths and the block
/// lengths that MovingBlockOrder refuses.
std::vector<double> ResampleAboutFit(std::span<const double> observed,
                                     std::span<const double> fitted, std::size_t block,
                                     RandomStream& stream);

}  // namespace vardel::uncertainty
