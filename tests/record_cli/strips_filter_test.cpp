#include <gtest/gtest.h>

#include <QFileInfo>

#include "record_cli/command_fixture.h"

namespace densilab {
namespace {

using testing::CommandLineErrors;
using testing::CommandLineTest;
using testing::Lines;

// The dates ("09/11/2026") of a listing's rows, in its order (the record's).
std::vector<std::string> ListedDays(const std::string& listing) {
  std::vector<std::string> days;
  for (std::size_t start = listing.find('\n') + 1, end; (end = listing.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = listing.substr(start, end - start);
    const std::size_t at = line.find("/11/2026 08:00");
    if (at != std::string::npos) days.push_back(line.substr(at - 2, 10));
  }
  return days;
}

class StripsFilter : public CommandLineTest {
 protected:
  // The strip of 2026-11-DAY's number, from the listing (a PostgreSQL
  // sequence may skip numbers).
  std::string StripOf(int day) {
    EXPECT_EQ(Run({"strips", "--processor", "Sala 1"}), kExitInControl) << err.str();
    const std::string listed = out.str();
    const std::size_t at = listed.find(" " + std::to_string(day) + "/11/2026 08:00");
    const std::size_t start = listed.rfind('\n', at) + 1;
    return listed.substr(start, listed.find(' ', start) - start);
  }
};

// A baseline on 2-6 November, then: the 9th out of control without a note
// (verified by the 10th, read by MR), the 11th at warning with its action
// written and flagged (two of three beyond the warning), the 12th set
// aside, the 13th in control verifying the 11th's action.
TEST_P(StripsFilter, EachFilterAloneAndTogetherWithTheDays) {
  for (int day = 2; day <= 6; ++day) AddStrip(day, "1.20");
  const std::pair<int, const char*> later[] = {{9, "1.40"}, {10, "1.20"}, {11, "1.33"}, {12, "1.20"}, {13, "1.20"}};
  for (const auto& [day, speed] : later) AddStrip(day, speed);
  ASSERT_EQ(Run({"import", "--processor", "Sala 1", "--operator", "JL", "/lab"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala 1", "--suggested"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"strips", "operator", "--processor", "Sala 1", "--strip", StripOf(10), "--text", "mr"}), kExitInControl);
  ASSERT_EQ(Run({"strips", "note", "--processor", "Sala 1", "--strip", StripOf(11), "--text", "Revelador REPUESTO"}),
            kExitInControl);
  ASSERT_EQ(Run({"strips", "exclude", "--processor", "Sala 1", "--strip", StripOf(12), "--reason", "velada"}),
            kExitInControl);

  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> days;
    const char* last;  // the listing's last line
  } const cases[] = {
      {{"--attention"}, {"09/11/2026"}, "1 de 10 tiras"},
      {{"--needs-action"}, {"09/11/2026", "11/11/2026"}, "2 de 10 tiras"},
      {{"--needs-action", "--without-note"}, {"09/11/2026"}, "1 de 10 tiras"},
      {{"--flagged"}, {"11/11/2026"}, "1 de 10 tiras"},
      {{"--set-aside"}, {"12/11/2026"}, "1 de 10 tiras"},
      {{"--read-by", "MR"}, {"10/11/2026"}, "1 de 10 tiras"},
      {{"--note-has", "repuesto"}, {"11/11/2026"}, "1 de 10 tiras"},
      {{"--without-note", "--from", "2026-11-10", "--to", "2026-11-12"}, {"10/11/2026", "12/11/2026"}, "2 de 3 tiras"},
      {{"--note-has", "nada"}, {}, "Ninguna de las 10 tiras cumple el filtro."},
      {{"--set-aside", "--from", "2026-11-20"}, {}, "Ninguna tira en esos días."},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"strips", "--processor", "Sala 1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(c.options[0] + (c.options.size() > 1 ? " " + c.options[1] : ""));
    ASSERT_EQ(Run(args), kExitInControl) << err.str();
    std::vector<std::string> days = ListedDays(out.str());
    EXPECT_EQ(days, c.days) << out.str();
    const std::string listing = out.str();
    EXPECT_EQ(listing.substr(listing.rfind('\n', listing.size() - 2) + 1), c.last + std::string("\n")) << listing;
    EXPECT_EQ(c.days.empty(), listing.find("Tira ") == std::string::npos) << listing;  // no header without rows
  }
  // Without a filter the listing is as it was: every row, no count.
  ASSERT_EQ(Run({"strips", "--processor", "Sala 1"}), kExitInControl);
  EXPECT_EQ(ListedDays(out.str()).size(), 10u);
  EXPECT_EQ(Lines(out.str()), 11u) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Backends, StripsFilter, ::testing::Values(testing::Backend::Sqlite, testing::Backend::Postgres),
                         testing::BackendName);

// The filters are the list's: an edit refuses them, the list refuses an
// empty text and points --operator (who makes a change) to --read-by; all
// before the record is opened.
TEST_F(CommandLineErrors, TheFiltersAreTheListsAndTheirTextsAreNeeded) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } const cases[] = {
      {{"strips", "show", "--processor", "P", "--strip", "1", "--attention"}, "strips show no admite --attention"},
      {{"strips", "note", "--processor", "P", "--strip", "1", "--text", "x", "--without-note"},
       "strips note no admite --without-note"},
      {{"strips", "include", "--processor", "P", "--strip", "1", "--note-has", "x"}, "strips include no admite --note-has"},
      {{"strips", "--processor", "P", "--read-by", " "}, "--read-by necesita un texto"},
      {{"strips", "--processor", "P", "--note-has", ""}, "--note-has necesita un texto"},
      {{"strips", "--processor", "P", "--operator", "JL"}, "no admite --operator (las que leyó un operador: --read-by NOMBRE)"},
      {{"strips", "--processor", "P", "--flagged", "--flagged"}, "la opción --flagged se ha dado más de una vez"},
      {{"strips", "--processor", "P", "--read-by"}, "falta el valor de --read-by"},
      {{"status", "--attention"}, "la orden status no admite --attention"},
      {{"strips", "--processor", "P", "--attention", "sí", "no"}, "strips no admite «no»"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    EXPECT_EQ(Run(c.args), kExitUsage) << err.str();
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("r.sqlite"))) << "the record was opened";
  // Each filter in the command's help, in Spanish.
  EXPECT_EQ(Run({"strips", "--help"}), kExitInControl);
  for (const char* option : {"--attention", "--needs-action", "--without-note", "--flagged", "--set-aside",
                             "--read-by NOMBRE", "--note-has TEXTO", "solo lo que necesita atención"}) {
    EXPECT_NE(out.str().find(option), std::string::npos) << option << "\n" << out.str();
  }
}

}  // namespace
}  // namespace densilab
