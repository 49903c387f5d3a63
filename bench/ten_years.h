#pragma once

// Ten years of daily strips of one processor, with a baseline on the first
// five days, in an SQLite record in a temporary folder: the record the
// benchmarks of the status and of the window open.
#include <QByteArray>
#include <QDate>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "record/record_store.h"
#include "record/sql_transaction.h"
#include "strip/strip_format.h"

namespace densilab::bench {

// The worked example with a day's noise on the speed step (a week's cycle of
// `step` a day) and a unique top.
inline QByteArray StripBytes(int day, double step = 0.01) {
  const char* rows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                          "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                          "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};
  QByteArray bytes;
  for (int row = 1; row <= 21; ++row) {
    if (row == 10) bytes += QByteArray::number(1.17 + (day % 7) * step, 'f', 2);
    else if (row == 21) bytes += "2." + QByteArray::number(10000 + day);
    else bytes += rows[row - 1];
    bytes += "\r\n";
  }
  return bytes;
}

struct TenYears {
  TenYears() {
    address.file = folder.filePath("r.sqlite").toStdString();
    if (!store.Open(address).empty()) std::abort();
    Processor p;
    p.name = "Sala 1";
    SqlTransaction transaction(store);
    store.Processors().Add(p);
    QDate day(2016, 1, 1);
    BaselineRecord b;
    b.processorId = p.id;
    for (int i = 0; i < 3650; ++i, day = day.addDays(1)) {
      StripRecord s;
      s.processorId = p.id;
      s.takenAt = day.toString(QStringLiteral("yyyy-MM-ddT08:00:00")).toStdString();
      s.sourceFile = "t.qcw";
      s.readings = ParseStrip(StripBytes(i).toStdString(), true).readings;
      store.Strips().Add(s);
      if (b.stripIds.size() < 5) b.stripIds.push_back(s.id);
    }
    store.Baselines().Add(b);
    Processor empty;  // to click away to and back from
    empty.name = "Sala 2";
    store.Processors().Add(empty);
    if (!transaction.Commit()) std::abort();
  }
  QTemporaryDir folder;
  DatabaseAddress address;
  RecordStore store;
};

}  // namespace densilab::bench
