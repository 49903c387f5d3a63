/*
 * Runs the review subcommands sign, list and pending, with status and strips note beside them,
 * against a record in a fixed state on both database backends. SetUp imports seven strips and sets
 * a baseline; the tests then run whole command lines and look at the exit code and at the text
 * left in out and err. The steps of the first test build on one another, since the signatures and
 * the note change what later commands report. The second test runs a list of bad lines and looks
 * once, at the end, that no signature was stored.
 */
#include <gtest/gtest.h>

#include "record_cli/command_fixture.h"
#include "record_cli/exit_code.h"

namespace densilab {
namespace {

// Sala 1 with a baseline from the 2nd to the 6th of November, then the 9th
// beyond the action limit with no note and the 10th in control.
class ReviewCommands : public testing::CommandLineTest {
 protected:
  // The order matters: the strips must be in /lab before the import reads it, and the suggested
  // baseline is taken from imported strips. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    CommandLineTest::SetUp();
    for (int day = 2; day <= 6; ++day) AddStrip(day, "1.20");
    AddStrip(9, "1.45");
    AddStrip(10, "1.20");
    // Fixes the commands' clock: pending counts up to this day, and a signature bears 11/11/2026
    // 12:00.
    now = "2026-11-11T12:00:00";
    ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala 1", "--suggested"}), kExitInControl) << err.str();
  }
  // Builds the argument list without running it. The period starts on the 1st, a day before the
  // first strip, and by default ends on the 10th, the day of the last strip.
  std::vector<std::string> Sign(const std::string& meaning, const std::string& to = "2026-11-10") {
    return {"review", "sign", "--processor", "Sala 1", "--from", "2026-11-01", "--to", to, "--as", "Dra. Ruiz",
            "--meaning", meaning};
  }
};

TEST_P(ReviewCommands, PendingSignAndAChangeAfterTheSignature) {
  ASSERT_EQ(Run({"review", "pending"}), kExitInControl) << err.str();
  // Five strips from the 2nd to the 6th plus those of the 9th and the 10th make 7. With nothing
  // signed yet, the range runs from the first strip's day to today.
  EXPECT_NE(out.str().find("Sala 1: pendiente de revisión: 7 tiras, 1 sin acción (del 02/11/2026 al 11/11/2026)\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("tira 6, 09/11/2026 08:00: fuera de control; sin acción registrada"), std::string::npos)
      << out.str();

  // "aprobado" needs a comment while an action is missing; nothing is stored.
  EXPECT_EQ(Run(Sign("aprobado")), kExitRefused);
  EXPECT_NE(err.str().find("«aprobado» con un comentario"), std::string::npos) << err.str();
  ASSERT_EQ(Run({"review", "list"}), kExitInControl);
  // The exact comparison relies on out holding the last command's output alone, without that of
  // the runs before it.
  EXPECT_EQ(out.str(), "Ninguna firma registrada.\n");

  ASSERT_EQ(Run(Sign("revisado")), kExitInControl) << err.str();
  // On PostgreSQL the database role follows the login name.
  EXPECT_NE(out.str().find("Firmado: Sala 1, revisado por Dra. Ruiz (tecnico"), std::string::npos) << out.str();
  // The 1st, 7th and 8th have no strip, yet the missing days are 0: in November 2026 they fall on
  // a weekend.
  EXPECT_NE(out.str().find("), 11/11/2026 12:00, del 01/11/2026 al 10/11/2026: tiras 7, necesitan acción 1, sin "
                           "acción 1, días sin tira 0\n"),
            std::string::npos)
      << out.str();
  ASSERT_EQ(Run({"review", "pending"}), kExitInControl);
  // The signature reaches the 10th, so what is pending starts on the 11th, which is also today.
  EXPECT_NE(out.str().find("pendiente de revisión: 0 tiras, 0 sin acción (del 11/11/2026 al 11/11/2026)"),
            std::string::npos)
      << out.str();

  // The same days again, same meaning: said, and both kept.
  ASSERT_EQ(Run(Sign("revisado")), kExitInControl) << err.str();
  // The overlap is a notice on out, not a refusal: the exit code above is still kExitInControl.
  EXPECT_NE(out.str().find("Aviso: Sala 1 ya tenía una firma que se solapa"), std::string::npos) << out.str();

  ASSERT_EQ(Run({"status"}), kExitNoReference) << err.str();  // no strip today
  // A second signature over the same days does not itself count as a change after the first.
  EXPECT_EQ(out.str().find("modificado después de la firma"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"strips", "note", "--processor", "Sala 1", "--strip", "6", "--text", "revelador repuesto"}),
            kExitInControl);
  ASSERT_EQ(Run({"status"}), kExitNoReference) << err.str();  // no strip today
  EXPECT_NE(out.str().find("Sala 1: modificado después de la firma (revisado del 01/11/2026 al 10/11/2026): 1 cambio"),
            std::string::npos)
      << out.str();
  // One day inside the period is enough to list it: the filter looks for overlap, so the 5th finds
  // a signature of the 1st to the 10th.
  ASSERT_EQ(Run({"review", "list", "--from", "2026-11-05", "--to", "2026-11-05"}), kExitInControl);
  EXPECT_NE(out.str().find("    modificado después de la firma:\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("tira 6  nota: «» → «revelador repuesto»"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"review", "list", "--from", "2026-11-11"}), kExitInControl);
  EXPECT_EQ(out.str(), "Ninguna firma registrada.\n");

  // Signed again: status and pending no longer say it; the history keeps it.
  ASSERT_EQ(Run(Sign("aprobado", "2026-11-10")), kExitInControl) << err.str();
  // The approval above needed no comment this time, because the note on strip 6 now counts as its
  // action.
  ASSERT_EQ(Run({"status"}), kExitNoReference) << err.str();
  EXPECT_EQ(out.str().find("modificado después de la firma"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"review", "pending"}), kExitInControl);
  EXPECT_EQ(out.str().find("modificado después de la firma"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"review", "list"}), kExitInControl);
  EXPECT_NE(out.str().find("    modificado después de la firma:\n"), std::string::npos) << out.str();
}

TEST_P(ReviewCommands, BadInputIsRefusedWithItsCodeAndStoresNothing) {
  // One bad line. A line that is wrong in its form ends in kExitUsage; a well-formed one that the
  // record or its rules turn down ends in kExitRefused. So a missing --as is a usage error, while
  // a blank name is refused.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{"review", "sign", "--processor", "Sala 1", "--from", "2026-11-01", "--to", "2026-11-10", "--as", " ",
        "--meaning", "revisado"},
       kExitRefused, "falta el nombre de quien firma"},
      {{"review", "sign", "--processor", "Sala 1", "--from", "2026-11-07", "--to", "2026-11-08", "--as", "R",
        "--meaning", "revisado"},
       kExitRefused, "no tiene ninguna tira del 07/11/2026 al 08/11/2026"},
      {{"review", "sign", "--processor", "Sala 1", "--from", "2026-10-01", "--to", "2026-10-31", "--as", "R",
        "--meaning", "revisado"},
       kExitRefused, "fuera del registro"},
      {{"review", "sign", "--all", "--from", "2026-11-01", "--to", "2026-11-10", "--as", "R", "--meaning", "visto"},
       kExitUsage, "--meaning ha de ser revisado o aprobado"},
      {{"review", "sign", "--all", "--from", "2026-11-01", "--to", "2026-11-10", "--meaning", "revisado"},
       kExitUsage, "falta --as"},
      {{"review", "sign", "--from", "2026-11-01", "--to", "2026-11-10", "--as", "R", "--meaning", "revisado"},
       kExitUsage, "falta --processor NOMBRE o --all"},
      {{"review", "pending", "--from", "2026-11-01"}, kExitUsage, "no lleva --from"},
      {{"review", "firmar"}, kExitUsage, "review necesita pending, sign o list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    EXPECT_EQ(Run(c.args), c.code) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
  // The fixture signs nothing, so an empty list here covers all the cases above at once.
  ASSERT_EQ(Run({"review", "list"}), kExitInControl);
  EXPECT_EQ(out.str(), "Ninguna firma registrada.\n");
}

INSTANTIATE_TEST_SUITE_P(Backends, ReviewCommands,
                         ::testing::Values(testing::Backend::Sqlite, testing::Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab
