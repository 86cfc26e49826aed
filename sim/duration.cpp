/*
 * Converts text such as "1.5ms" to whole picoseconds, here 1500000000. The unit is required and
 * must follow the number directly; signs, spaces and exponents give nullopt.
 */
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "simulator.h"

namespace f411 {

std::optional<uint64_t> parse_duration(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
  if (i == 0) return std::nullopt;
  const std::string number = text.substr(0, i), unit = text.substr(i);
  if (number.find('.') != number.rfind('.')) return std::nullopt;
  char* end = nullptr;
  const long double value = std::strtold(number.c_str(), &end);
  // A lone "." passes the scan above but converts to nothing, so it is refused here.
  if (end != number.c_str() + number.size()) return std::nullopt;
  long double scale;
  if (unit == "s") scale = 1e12L;
  else if (unit == "ms") scale = 1e9L;
  else if (unit == "us") scale = 1e6L;
  else if (unit == "ns") scale = 1e3L;
  else return std::nullopt;
  const long double ps = value * scale;
  // The negated comparison would also refuse a NaN.
  if (!(ps >= 0) || ps > 1.8e19L) return std::nullopt;
  return static_cast<uint64_t>(std::llround(ps));
}

}  // namespace f411
