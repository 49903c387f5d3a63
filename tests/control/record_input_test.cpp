/*
 * Pins down which texts and settings are accepted, in what form they come back and how a refusal
 * reads: each test runs one function over a table of inputs with their exact results. The parsers
 * answer with an optional, so a refusal is an empty value; the two checkers answer with a Spanish
 * sentence that is empty when nothing is wrong. The tests share no state and can run in any order.
 */
#include "control/record_input.h"

#include <gtest/gtest.h>

#include "control/method_texts.h"
#include "control/settings_check.h"

namespace densilab {
namespace {

// The average gradient in one form wherever the record shows it.
TEST(AverageGradientText, TwoDecimalsOfANumberAndAnythingElseAsItIs) {
  // A number gets two decimals, so "1" comes back as "1.00", but the whole text has to be a
  // number: "1.3x" stays as written rather than being cut to 1.30.
  const std::pair<const char*, const char*> cases[] = {
      {"1.3", "1.30"}, {"1.34", "1.34"}, {"1", "1.00"}, {"0", "0.00"}, {"0.8", "0.80"},
      {"-", "-"},      {"", ""},         {"1.3x", "1.3x"}};
  for (const auto& [text, shown] : cases) EXPECT_EQ(AverageGradientText(text), shown) << text;
}

// The accepted forms all come back as one, with a T and with seconds: a day alone becomes
// midnight, and 08:15 becomes 08:15:00. Blanks around the text are dropped. The years run from
// 1900 to 9999, and 8:15 is refused where 08:15 is taken.
TEST(ParseRecordTime, TakesTheRecordsFormsAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<std::string> expected;
  } const cases[] = {
      {"2026-12-22", "2026-12-22T00:00:00"},
      {"2026-12-22 08:15", "2026-12-22T08:15:00"},
      {"2026-12-22T08:15", "2026-12-22T08:15:00"},
      {"  2026-12-22T08:15:30\t", "2026-12-22T08:15:30"},
      {"2026-12-22T23:59:59", "2026-12-22T23:59:59"},
      {"1900-01-01", "1900-01-01T00:00:00"},
      {"9999-12-31T23:59", "9999-12-31T23:59:00"},
      {"2024-02-29", "2024-02-29T00:00:00"},
      {"2000-02-29", "2000-02-29T00:00:00"},
      {"2026-02-29", std::nullopt},
      {"1900-02-29", std::nullopt},  // a century year that is not a leap year
      {"1899-12-31", std::nullopt},
      {"10000-01-01", std::nullopt},
      {"-2026-12-22", std::nullopt},
      {"-001-12-22", std::nullopt},
      {"0000-01-01", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-12-32", std::nullopt},
      {"2026-12-22T24:00", std::nullopt},
      {"2026-12-22T08:60", std::nullopt},
      {"2026-12-22T08:15:60", std::nullopt},
      {"2026-12-22T8:15", std::nullopt},
      {"2026-12-22T08", std::nullopt},
      {"2026-12-22x", std::nullopt},
      {"2026-12-22 08:15x", std::nullopt},
      {"2026-12-22T08:15:30Z", std::nullopt},
      {"2026-12-22T08:15:3", std::nullopt},
      {"2026-12-22 08:15 09:00", std::nullopt},
      {"26-12-22", std::nullopt},
      {"2026/12/22", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRecordTime(c.text), c.expected) << '"' << c.text << '"';
}

// The calendar and the years are those of a time, but a day with an hour is refused, even with the
// midnight that ParseRecordTime itself would write.
TEST(ParseRecordDay, ADayAloneOfTheRecordsYears) {
  struct Case {
    const char* text;
    std::optional<std::string> expected;
  } const cases[] = {
      {"2026-12-22", "2026-12-22"},   {" 2026-12-22 ", "2026-12-22"}, {"2024-02-29", "2024-02-29"},
      {"2026-02-29", std::nullopt},   {"1899-12-31", std::nullopt},   {"10000-01-01", std::nullopt},
      {"-2026-01-01", std::nullopt},  {"2026-12-22 08:15", std::nullopt}, {"2026-12-22T00:00:00", std::nullopt},
      {"2026-12-22x", std::nullopt},  {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRecordDay(c.text), c.expected) << '"' << c.text << '"';
}

// The result is a whole number of thousandths, so "0,45" with a comma is 450 and "9.999" is 9999.
// A fourth decimal is refused instead of rounded, and so is zero.
TEST(ParseDensitySetting, OneWholeDigitAndAtMostThreeDecimals) {
  struct Case {
    const char* text;
    std::optional<Thousandths> expected;
  } const cases[] = {
      {"1.2", 1200},         {"0,45", 450},         {"2.200", 2200},      {" 1.20 ", 1200},
      {"1", 1000},           {"9.999", 9999},       {"0.001", 1},         {"0", std::nullopt},
      {"0.000", std::nullopt}, {"1.2345", std::nullopt}, {"10.0", std::nullopt}, {"-1.2", std::nullopt},
      {"+1.2", std::nullopt}, {"1.2x", std::nullopt}, {"1.2 x", std::nullopt}, {"1,2,3", std::nullopt},
      {".5", std::nullopt},  {"", std::nullopt},    {"a.20", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDensitySetting(c.text), c.expected) << '"' << c.text << '"';
}

TEST(SettingsRefusal, NamesWhatCannotBeKept) {
  struct Case {
    const char* what;
    void (*change)(Processor&);
    const char* says;
  } const cases[] = {
      {"the usual settings", [](Processor&) {}, ""},
      {"no name", [](Processor& p) { p.name.clear(); }, "la procesadora necesita un nombre"},
      {"warning equal to action",
       [](Processor& p) { p.settings.warningLimit = p.settings.actionLimit; },
       "el límite de atención ha de ser menor que el de fuera de control"},
      {"warning above action", [](Processor& p) { p.settings.warningLimit = 200; },
       "el límite de atención ha de ser menor que el de fuera de control"},
      {"low equal to high", [](Processor& p) { p.settings.lowTarget = p.settings.highTarget; },
       "la densidad del paso bajo ha de ser menor que la del alto"},
      {"low above high", [](Processor& p) { p.settings.lowTarget = 2500; },
       "la densidad del paso bajo ha de ser menor que la del alto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh processor each time keeps one case's change out of the next. Just the name is filled
    // in, so the cases rest on the default settings: the action limit must not be over 200 nor the
    // high target over 2500.
    Processor p;
    p.name = "Sala 1";
    c.change(p);
    EXPECT_EQ(SettingsRefusal(p), c.says);
  }
}

// Positions count from 1, and the byte named is the one that starts the bad sequence, even when a
// later byte makes it bad: E0 80 AF is reported as 0xE0 at 1, not as 0x80 at 2. Of two bad bytes
// the first is named.
TEST(Utf8Problem, NamesTheFirstByteThatIsNotUtf8) {
  struct Case {
    std::string text;
    std::string problem;
  } const cases[] = {
      {"", ""},
      {"Núñez € 𝄞 \u202e", ""},
      {"ab\xff", "el byte 0xFF de la posición 3 no es UTF-8"},
      {"\xe9t\xe9", "el byte 0xE9 de la posición 1 no es UTF-8"},  // Latin-1 "été"
      {"\xc3", "el byte 0xC3 de la posición 1 no es UTF-8"},       // cut short
      {"\xc0\xaf", "el byte 0xC0 de la posición 1 no es UTF-8"},   // overlong "/"
      {"\xe0\x80\xaf", "el byte 0xE0 de la posición 1 no es UTF-8"},
      {"\xed\xa0\x80", "el byte 0xED de la posición 1 no es UTF-8"},  // a surrogate
      {"\xf4\x90\x80\x80", "el byte 0xF4 de la posición 1 no es UTF-8"},  // past U+10FFFF
      {"x\x80", "el byte 0x80 de la posición 2 no es UTF-8"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Problem(c.text), c.problem) << c.text;
}

}  // namespace
}  // namespace densilab
