/*
 * Runs the record's commands with one text too long at a time and checks that each is refused,
 * naming the field, and leaves the log as it was. SetUp first imports five strips and sets a
 * baseline, so the commands that name processor P or strip 1 have something to act on. The log is
 * read once before the cases and again after each one. A last run at exactly the limit shows that
 * such a text is accepted. The whole test runs once for each database backend.
 */
#include <gtest/gtest.h>

#include "record_cli/command_fixture.h"

namespace densilab {
namespace {

using testing::CommandLineTest;

class TextLimitCommands : public CommandLineTest {
 protected:
  // P with five strips of 2026-11-02 to 06 and a baseline of them.
  void SetUp() override {
    CommandLineTest::SetUp();
    for (int day = 2; day <= 6; ++day) AddStrip(day, "1.20");
    // A fatal failure here or in the next step ends SetUp, and GoogleTest then skips the test
    // body.
    ASSERT_EQ(Run({"import", "--processor", "P", "/lab"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"baseline", "set", "--processor", "P", "--suggested"}), kExitInControl) << err.str();
  }
  std::string Log() {
    // EXPECT, not ASSERT: the fatal form needs a function that returns void.
    EXPECT_EQ(Run({"log"}), kExitInControl) << err.str();
    return out.str();
  }
};

// One limit for every text a user gives, whichever command and field it
// comes in by: refused with the reason before anything is written.
TEST_P(TextLimitCommands, EveryTextBeyondTwoThousandCharactersIsRefusedAndNothingWritten) {
  const std::string longText(2001, 'x');
  std::string wide;
  for (int i = 0; i < 65500; ++i) wide += "ñ";  // 131,000 bytes, 65,500 characters
  // Kept out of /lab, so SetUp does not import it; were an import of /hoy not refused, this strip
  // would be the sixth.
  AddStrip(9, "1.20", "0.20", "/hoy");
  // Each row has one overlong text, any other being short, so the field named in the refusal can
  // only be that one.
  struct Case {
    std::vector<std::string> args;
    const char* field;
  } const cases[] = {
      {{"processors", "add", longText}, "el nombre"},
      {{"processors", "set", "P", "--location", longText}, "el lugar"},
      {{"processors", "set", "P", "--film", longText}, "la película"},
      {{"processors", "set", "P", "--chemistry", longText}, "la química"},
      {{"processors", "set", "P", "--notes", longText}, "las notas"},
      {{"processors", "set", "P", "--notes", wide}, "las notas"},
      {{"processors", "set", "P", "--notes", "x", "--operator", longText}, "el operador"},
      {{"strips", "note", "--processor", "P", "--strip", "1", "--text", longText}, "la nota"},
      {{"strips", "note", "--processor", "P", "--strip", "1", "--text", "x", "--operator", longText}, "el operador"},
      {{"strips", "operator", "--processor", "P", "--strip", "1", "--text", longText}, "el operador"},
      {{"strips", "exclude", "--processor", "P", "--strip", "1", "--reason", longText}, "el motivo"},
      {{"strips", "include", "--processor", "P", "--strip", "1", "--operator", longText}, "el operador"},
      {{"baseline", "set", "--processor", "P", "--suggested", "--reason", longText}, "el motivo"},
      {{"baseline", "set", "--processor", "P", "--suggested", "--operator", longText}, "el operador"},
      {{"events", "add", "--processor", "P", "--kind", "otro", "--date", "2026-11-07", "--text", longText},
       "el texto del suceso"},
      {{"events", "add", "--processor", "P", "--kind", "otro", "--date", "2026-11-07", "--operator", longText},
       "el operador"},
      {{"import", "--processor", "P", "--operator", longText, "/hoy"}, "el operador"},
      {{"import", "--processor", longText, "/hoy"}, "el nombre de la procesadora"},
  };
  const std::string before = Log();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + ": " + c.field);
    EXPECT_EQ(Run(c.args), kExitRefused) << err.str();
    // rfind from position 0 matches only at the very start, so nothing may be printed before the
    // refusal. It must precede Log(), whose own run replaces err.
    EXPECT_EQ(err.str().rfind("densilab-registro: " + std::string(c.field) + " tiene más de 2000 caracteres", 0), 0u)
        << err.str();
    EXPECT_EQ(Log(), before);
  }
  EXPECT_EQ(Run({"strips", "--processor", "P"}), kExitInControl);
  EXPECT_EQ(testing::Lines(out.str()), 6u) << out.str();  // the header and the five strips

  // Exactly 2,000 characters, of two bytes each, are kept whole.
  const std::string most(wide.substr(0, 4000));
  // The cut at byte 4000 falls between two ñ, and a limit counted in bytes would refuse this note.
  ASSERT_EQ(Run({"strips", "note", "--processor", "P", "--strip", "1", "--text", most}), kExitInControl) << err.str();
  EXPECT_NE(Log().find(most), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, TextLimitCommands,
                         ::testing::Values(testing::Backend::Sqlite, testing::Backend::Postgres), testing::BackendName);

}  // namespace
}  // namespace densilab
