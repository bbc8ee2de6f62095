// The one rounding rule of printing: every scale and position is p x q / r to the nearest
// integer.
#pragma once

#include <cstdint>

namespace print {

// p x q / r rounded to the nearest integer, halves away from zero. The operands are 16-bit values
// in practice, so the product always fits in 32 bits. A zero divisor gives 0 rather than a fault.
constexpr std::int32_t mulDivRound(std::int32_t p, std::int32_t q, std::int32_t r) {
  if (r == 0) return 0;
  const std::int64_t product = std::int64_t{p} * q;
  const bool negative = (product < 0) != (r < 0);
  const std::int64_t magnitude = product < 0 ? -product : product;
  const std::int64_t divisor = r < 0 ? -std::int64_t{r} : std::int64_t{r};
  const std::int64_t rounded = (2 * magnitude + divisor) / (2 * divisor);
  return static_cast<std::int32_t>(negative ? -rounded : rounded);
}

}  // namespace print
