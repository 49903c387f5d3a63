#include "strip/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace densilab {
namespace {

bool IsIgnored(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text with every disregarded character removed; only as much of it as
// can still belong to a number is of interest, but the scan is cheap.
std::string Squeeze(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (!IsIgnored(c)) out.push_back(c);
  }
  return out;
}

// For a token that from_chars found out of range: whether it is too large
// (rather than too small), from the power of ten of its leading digit.
bool Overflows(std::string_view token) {
  const std::size_t e = token.find('e');
  const std::string_view mantissa = token.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = token.substr(e + 1);
    const bool negative = digits.front() == '-';
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    // Any exponent this large is out of range whatever the mantissa; bounding
    // it keeps the sum below from overflowing.
    constexpr long long kBound = 1LL << 52;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec ==
        std::errc::result_out_of_range) {
      exponent = kBound;
    }
    exponent = std::min(exponent, kBound);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t lead = mantissa.find_first_not_of("0.");
  if (lead == std::string_view::npos) return false;
  const long long leadPower = lead < point ? static_cast<long long>(point - lead) - 1
                                           : -static_cast<long long>(lead - point);
  return exponent + leadPower > 0;
}

}  // namespace

double TextToNumber(std::string_view text) {
  const std::string s = Squeeze(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // The token handed to from_chars: mantissa digits, point, exponent, no sign.
  std::string token;
  bool anyDigit = false;
  while (i < s.size() && IsDigit(s[i])) {
    token.push_back(s[i++]);
    anyDigit = true;
  }
  // The point belongs to the number only when digits follow it.
  if (i + 1 < s.size() && s[i] == '.' && IsDigit(s[i + 1])) {
    ++i;
    if (token.empty()) token.push_back('0');
    token.push_back('.');
    while (i < s.size() && IsDigit(s[i])) token.push_back(s[i++]);
    anyDigit = true;
  }
  if (!anyDigit) return 0.0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
    const std::size_t digitsStart = j;
    while (j < s.size() && IsDigit(s[j])) exponent.push_back(s[j++]);
    if (j > digitsStart) token += exponent;
  }

  double value = 0.0;
  const auto ec = std::from_chars(token.data(), token.data() + token.size(), value,
                                  std::chars_format::general)
                      .ec;
  // from_chars leaves the value untouched when it is out of range.
  if (ec == std::errc::result_out_of_range) {
    value = Overflows(token) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

std::string NumberToText(double number, std::string_view decimalSeparator) {
  if (!std::isfinite(number)) return "-";
  if (number == 0.0) return "0";

  // d.dddddddddddddde±x: the number correctly rounded to 15 significant digits.
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific, 14);
  if (ec != std::errc()) return "-";
  const std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));

  const bool negative = sci.front() == '-';
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (IsDigit(c)) digits.push_back(c);
  }
  int exp10 = 0;
  const std::string_view expText = sci.substr(e + 1);
  std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0),
                  expText.data() + expText.size(), exp10);
  if (exp10 >= 15) return "-";

  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string integer;
  std::string fraction;
  if (exp10 >= 0) {
    const std::size_t intCount = static_cast<std::size_t>(exp10) + 1;
    integer = digits.substr(0, std::min(intCount, digits.size()));
    if (integer.size() < intCount) integer.append(intCount - integer.size(), '0');
    if (digits.size() > intCount) fraction = digits.substr(intCount);
  } else {
    integer = "0";
    fraction = std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
  }

  std::string out;
  if (negative) out.push_back('-');
  out += integer;
  if (!fraction.empty()) {
    out += decimalSeparator;
    out += fraction;
  }
  return out;
}

std::string IntegerToText(std::int16_t number) { return std::to_string(number); }

}  // namespace densilab
