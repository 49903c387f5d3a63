#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "record/fake_strip_source.h"
#include "record/record_store.h"
#include "record/test_databases.h"
#include "record_cli/command_line.h"
#include "record_cli/report_painter.h"
#include "support/fake_files.h"
#include "support/fixed_clock.h"

namespace densilab::testing {

// A strip whose speed step (row 10) reads `speed`, whose base+fog (row 1)
// reads `fog`, and whose rows 6 and 14 hold the contrast; the rest as the
// worked example.
inline std::string Strip(const std::string& speed, const std::string& fog = "0.20") {
  const char* rows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                          "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                          "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};
  std::string bytes;
  for (int row = 1; row <= 21; ++row) {
    bytes += (row == 1 ? fog : row == 10 ? speed : std::string(rows[row - 1])) + "\r\n";
  }
  return bytes;
}

inline std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The command line on a fresh record of one backend, with files and folders
// in memory.
class CommandLineTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string error;
    const DatabaseAddress a = databases.Make(GetParam(), error);
    ASSERT_EQ(error, "");
    db = a.kind == DatabaseAddress::Kind::Sqlite
             ? a.file
             : "postgresql://" + a.user + "@" + PercentEncoded(a.host) + ":" + std::to_string(a.port) +
                   "/" + a.database;
  }
  static std::string PercentEncoded(const std::string& host) {
    std::string out;
    for (char c : host) out += c == '/' ? std::string("%2F") : std::string(1, c);
    return out;
  }
  // The strip of 2026-11-DAY in /lab, taken at 08:00.
  void AddStrip(int day, const std::string& speed, const std::string& fog = "0.20",
                const std::string& folder = "/lab") {
    const std::string name = "d" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ".qcw";
    files.files[folder + "/" + name] = Strip(speed, fog);
    source.times[folder + "/" + name] = "2026-11-" + name.substr(1, 2) + "T08:00:00";
    source.folders[folder].push_back(name);
  }
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.insert(args.begin(), {"densilab-registro", "--db", db});
    const FixedClock clock(now);
    RecordServices services{files, source, out, err, clock, false, "", "tecnico", causesFile, &reports};
    return RunRecordCommand(args, services);
  }

  TestDatabases databases;
  std::string db;
  // "Now" for the store and for status: a Sunday, a day off for a processor
  // of the usual working days, unless a test sets another.
  std::string now = "2026-11-29T12:00:00";
  std::string causesFile;  // a site's causes table; none unless a test sets one
  PdfReportPainter reports;
  FakeFiles files;
  FakeStripSource source;
  std::ostringstream out;
  std::ostringstream err;
};

// The command line without --db (the default file in a fresh folder), for
// what fails before or without a database.
class CommandLineErrors : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.insert(args.begin(), "densilab-registro");
    const FixedClock clock("2026-11-29T12:00:00");
    RecordServices services{files, source, out, err, clock, false, folder.filePath("r.sqlite").toStdString()};
    services.reports = &reports;
    return RunRecordCommand(args, services);
  }
  // The default record made, empty, as a first writing command would.
  void MakeEmptyRecord() {
    DatabaseAddress a;
    a.file = folder.filePath("r.sqlite").toStdString();
    RecordStore store;
    ASSERT_EQ(store.Open(a), "");
  }
  QTemporaryDir folder;
  PdfReportPainter reports;
  FakeFiles files;
  FakeStripSource source;
  std::ostringstream out;
  std::ostringstream err;
};

}  // namespace densilab::testing
