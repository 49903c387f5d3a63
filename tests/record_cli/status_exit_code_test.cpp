#include <gtest/gtest.h>

#include "record_cli/command_fixture.h"

namespace densilab {
namespace {

using testing::CommandLineTest;

// Processors of the usual working days, each with a baseline of 2026-11-02
// to 06 at speed 1.20 and a strip on Monday 2026-11-09 at the speed given.
class StatusExitCodes : public CommandLineTest {
 protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    for (int day = 2; day <= 6; ++day) AddStrip(day, "1.20");
  }
  void AddProcessor(const std::string& name, const std::string& mondaySpeed) {
    const std::string folder = "/" + name;
    AddStrip(9, mondaySpeed, "0.20", folder);
    ASSERT_EQ(Run({"import", "--processor", name, "/lab"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"baseline", "set", "--processor", name, "--suggested"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"import", "--processor", name, folder}), kExitInControl) << err.str();
  }
};

// "Fuera de control" outranks "atención", and both outrank a missing strip,
// whatever the processors' order.
TEST_P(StatusExitCodes, TheWorstProcessorDecidesWhateverTheirOrder) {
  const struct {
    const char* first;   // its Monday speed: 1.31 atención, 1.36 fuera de control
    const char* second;
  } orders[] = {{"1.31", "1.36"}, {"1.36", "1.31"}};
  for (const auto& order : orders) {
    SCOPED_TRACE(std::string(order.first) + " then " + order.second);
    files.files.clear();
    source.folders.clear();
    SetUp();  // a record of its own
    AddProcessor("A", order.first);
    AddProcessor("B", order.second);
    now = "2026-11-09T12:00:00";
    EXPECT_EQ(Run({"status"}), kExitOutOfControl) << out.str();
    // The next working day neither has its strip: still out of control, not 3.
    now = "2026-11-10T12:00:00";
    EXPECT_EQ(Run({"status"}), kExitOutOfControl) << out.str();
    EXPECT_EQ(Run({"status", "--processor", order.first == std::string("1.36") ? "A" : "B"}), kExitOutOfControl);
    EXPECT_EQ(Run({"status", "--processor", order.first == std::string("1.31") ? "A" : "B"}), kExitWarning);
  }
}

// Out of control with no strip today, beside a processor without a baseline.
TEST_P(StatusExitCodes, OutOfControlWithoutTodaysStripIsTwoNotThree) {
  AddProcessor("A", "1.36");
  ASSERT_EQ(Run({"processors", "add", "B"}), kExitInControl) << err.str();
  now = "2026-11-10T12:00:00";
  EXPECT_EQ(Run({"status", "--processor", "A"}), kExitOutOfControl) << out.str();
  EXPECT_NE(out.str().find("fuera de control; tira de hoy: no"), std::string::npos) << out.str();
  EXPECT_EQ(Run({"status"}), kExitOutOfControl) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Backends, StatusExitCodes,
                         ::testing::Values(testing::Backend::Sqlite, testing::Backend::Postgres), testing::BackendName);

}  // namespace
}  // namespace densilab
