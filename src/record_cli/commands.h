#pragma once

#include <memory>
#include <vector>

#include "record_cli/command.h"

namespace densilab {

// Each command of densilab-registro, one file each.
std::unique_ptr<Command> MakeImportCommand();
std::unique_ptr<Command> MakeStripsCommand();
std::unique_ptr<Command> MakeBaselineCommand();
std::unique_ptr<Command> MakeStatusCommand();
std::unique_ptr<Command> MakeExportCommand();
std::unique_ptr<Command> MakeEventsCommand();
std::unique_ptr<Command> MakeReportCommand();
std::unique_ptr<Command> MakeProcessorsCommand();
std::unique_ptr<Command> MakeSitesCommand();
std::unique_ptr<Command> MakeRolesCommand();
std::unique_ptr<Command> MakeLogCommand();
std::unique_ptr<Command> MakeReviewCommand();
std::unique_ptr<Command> MakeBackupCommand();
std::unique_ptr<Command> MakeCheckCommand();
std::unique_ptr<Command> MakeRestoreCommand();
std::unique_ptr<Command> MakeCopyCommand();

// All of them, in the order the help lists them.
const std::vector<std::unique_ptr<Command>>& RecordCommands();

}  // namespace densilab
