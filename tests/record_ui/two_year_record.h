#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "record/fake_strip_source.h"
#include "record/period_signing.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record/strip_edits.h"
#include "record/strip_import.h"
#include "support/fake_files.h"
#include "support/fixed_clock.h"

namespace densilab::testing {

// Two years of three processors, one strip each working day (Monday to
// Friday) from 2025-01-06, today Tuesday 2026-12-22, built so that this
// month's counts are known:
// - "Sala 1": every day, today's at 07:41; a second baseline from its strips
//   of 1 to 7 December, then the speed index 0.03 above it every day from the
//   8th (seven on one side: a run rule flags the 16th on). Never signed.
// - "Mamografía": up to yesterday; no strip on 9 and 10 December nor today;
//   +0.12 on 18 November (no note); +0.12 on 14 December (noted), +0.12 on the
//   15th (no note), +0.20 on the 16th (noted), back in control on the 17th;
//   November signed "revisado".
// - "Urgencias planta 2": up to 30 November, no baseline.
class TwoYearRecord {
 public:
  static constexpr const char* kToday = "2026-12-22T09:00:00";

  void Build(const QTemporaryDir& folder) {
    address.file = folder.filePath("registro.sqlite").toStdString();
    RecordStore::Options options;
    options.clock = &clock;
    ASSERT_EQ(store.Open(address, options), "");
    const QDate first(2025, 1, 6);
    const QDate today(2026, 12, 22);
    for (QDate day = first; day <= today; day = day.addDays(1)) {
      if (day.dayOfWeek() > 5) continue;
      const std::string iso = day.toString(Qt::ISODate).toStdString();
      AddStrip("Sala 1", iso, day == today ? "07:41" : "08:00",
               iso >= "2026-12-08" ? "1.22" : "1.19");
      const std::map<std::string, const char*> mammo = {
          {"2026-11-18", "1.31"}, {"2026-12-14", "1.31"}, {"2026-12-15", "1.31"}, {"2026-12-16", "1.39"}};
      if (day < today && iso != "2026-12-09" && iso != "2026-12-10") {
        const auto shifted = mammo.find(iso);
        AddStrip("Mamografía", iso, "08:10", shifted == mammo.end() ? "1.19" : shifted->second);
      }
      if (iso <= "2026-11-30") AddStrip("Urgencias planta 2", iso, "08:20", "1.19");
    }
    for (const auto& [processor, paths] : paths_) {
      ImportRequest request;
      request.processor = processor;
      request.paths = paths;
      const ImportReport report = ImportStrips(store, files, source, request);
      ASSERT_TRUE(report.stored) << report.error << report.refusal;
    }
    Baseline("Sala 1", "2025-01-06", "química nueva");
    Baseline("Sala 1", "2026-12-01", "revelador nuevo");
    Baseline("Mamografía", "2025-01-06", "primera");
    Note("Mamografía", "2026-12-14", "revelador repuesto");
    Note("Mamografía", "2026-12-16", "rodillos limpios");
    SigningRequest sign;
    sign.processors = {store.Processors().Find("Mamografía")->id};
    sign.fromDay = "2026-11-01";
    sign.toDay = "2026-11-30";
    sign.name = "Dra. Física";
    sign.login = "fisica";
    sign.today = "2026-12-22";
    const SigningOutcome signedNovember = SignPeriod(store, sign);
    ASSERT_TRUE(signedNovember.write) << signedNovember.write.reason;
  }

  RecordId StripOn(const std::string& processor, const std::string& day) {
    for (const StripRecord& s : store.Strips().Of(store.Processors().Find(processor)->id)) {
      if (s.Day() == day) return s.id;
    }
    ADD_FAILURE() << processor << " has no strip on " << day;
    return 0;
  }

  DatabaseAddress address;
  FixedClock clock{kToday};
  RecordStore store;
  FakeFiles files;
  FakeStripSource source;

 private:
  void AddStrip(const std::string& processor, const std::string& day, const char* time, const char* speed) {
    static const char* const rows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                                         "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                                         "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};
    std::string bytes;
    for (int row = 1; row <= 21; ++row) bytes += std::string(row == 10 ? speed : rows[row - 1]) + "\r\n";
    const std::string path = "/tiras/" + processor + "/" + day + ".qcw";
    files.files[path] = bytes;
    source.times[path] = day + "T" + time + ":00";
    paths_[processor].push_back(path);
  }
  // The first five strips from `firstDay` on.
  void Baseline(const std::string& processor, const std::string& firstDay, const std::string& reason) {
    BaselineRecord b;
    b.processorId = store.Processors().Find(processor)->id;
    for (const StripRecord& s : store.Strips().Of(b.processorId)) {
      if (s.Day() >= firstDay && b.stripIds.size() < 5) b.stripIds.push_back(s.id);
    }
    b.reason = reason;
    const WriteOutcome saved = SaveBaseline(store, b);
    ASSERT_TRUE(saved) << saved.reason;
  }
  void Note(const std::string& processor, const std::string& day, const std::string& note) {
    ASSERT_TRUE(SetStripNote(store, store.Processors().Find(processor)->id, StripOn(processor, day), note));
  }

  std::map<std::string, std::vector<std::string>> paths_;
};

}  // namespace densilab::testing
