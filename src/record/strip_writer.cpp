#include "record/strip_writer.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "record/postgres_strips.h"
#include "record/record_connection.h"
#include "record/strip_columns.h"
#include "record/strip_table.h"

namespace densilab {
namespace {

// INSERT of a batch of strips given as 28 arrays, one per column, that
// returns what each stored row is known by, or only how many were stored.
// Each array is one parameter, where a row of placeholders per strip costs
// a conversion per value.
const std::string& InsertStripArraysSql(bool countOnly) {
  static const std::array<std::string, 2> sql = [] {
    QStringList arrays{QStringLiteral("$1::bigint[]")};
    for (int i = 2; i <= 28; ++i) arrays << QStringLiteral("$%1::text[]").arg(i);
    const QString insert = QStringLiteral("INSERT INTO strips (processor_id, taken_at, readings_key, source_file, "
                                          "note, operator_name, exclusion, %1) SELECT * FROM unnest(%2) "
                                          "ON CONFLICT (processor_id, taken_at, readings_key) DO NOTHING")
                               .arg(strip_columns::Readings(), arrays.join(QStringLiteral(", ")));
    return std::array<std::string, 2>{
        (insert + QStringLiteral(" RETURNING id, processor_id, taken_at, readings_key")).toStdString(),
        insert.toStdString()};
  }();
  return sql[countOnly ? 1 : 0];
}

// PostgreSQL's binary form of a one-dimensional array without nulls
// (array_recv): dimensions, flags, element type, length and lower bound,
// then each element as its length and bytes, all integers big-endian. The
// server takes its elements as they are, with nothing to unquote or parse.
class BinaryArray {
 public:
  static constexpr std::uint32_t kBigint = 20;  // the types' oids in pg_type
  static constexpr std::uint32_t kText = 25;
  explicit BinaryArray(std::uint32_t elementType) : elementType_(elementType) {}
  void Add(const std::string& text) {
    Put(static_cast<std::uint32_t>(text.size()));
    elements_ += text;
    ++count_;
  }
  void Add(std::int64_t value) {
    Put(8);
    const auto bits = static_cast<std::uint64_t>(value);
    Put(static_cast<std::uint32_t>(bits >> 32));
    Put(static_cast<std::uint32_t>(bits));
    ++count_;
  }
  std::string Bytes() const {
    BinaryArray header(elementType_);
    for (const std::uint32_t word : {1u, 0u, elementType_, count_, 1u}) header.Put(word);
    return header.elements_ + elements_;
  }

 private:
  void Put(std::uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) elements_ += static_cast<char>((word >> shift) & 0xff);
  }
  std::uint32_t elementType_;
  std::uint32_t count_ = 0;
  std::string elements_;
};

// What the unique index tells strips apart by, as one text.
std::string UniqueKeyOf(const std::string& processorId, const std::string& takenAt, const std::string& readingsKey) {
  return processorId + '\n' + readingsKey + takenAt;
}

}  // namespace

// A batch sent and not yet received: the strips, and for each stored row the
// strip it is, by its unique key (the first of equal strips in a statement is
// the one stored: rows go in in the order given, and the others meet it in
// the unique index); or, when only the count is wanted, neither. A batch
// stored at once, or one whose answer has been taken from the server, keeps
// its outcome here instead.
struct StripWriter::PendingStrips {
  std::vector<StripRecord> strips;
  bool countOnly = false;
  std::unordered_map<std::string, std::size_t> firstOf;
  std::optional<std::vector<bool>> outcome;  // each strip's, unless countOnly
  std::optional<std::size_t> stored;         // how many were stored
  std::string error;
  bool Settled() const { return !error.empty() || stored; }
};

StripWriter::StripWriter(RecordConnection& connection, StripTable& table) : connection_(connection), table_(table) {}

StripWriter::~StripWriter() = default;

bool StripWriter::Add(StripRecord strip) {
  if (held_.empty()) held_.reserve(kStripsPerBatch);
  held_.push_back(std::move(strip));
  if (held_.size() < kStripsPerBatch || SendHeld()) return true;
  Drop();
  return false;
}

std::optional<StripWriter::Counts> StripWriter::Finish() {
  bool ok = held_.empty() || SendHeld();
  while (ok && !pending_.empty()) ok = ReceiveOldestCount();
  if (!ok) {
    Drop();
    return std::nullopt;
  }
  const Counts counts = counts_;
  counts_ = {};
  return counts;
}

bool StripWriter::SendHeld() {
  std::vector<StripRecord> batch = std::move(held_);
  held_.clear();
  if (!Send(std::move(batch), true)) return false;
  return pending_.size() < kBatchesOnTheirWay || ReceiveOldestCount();
}

bool StripWriter::ReceiveOldestCount() {
  const std::size_t size = pending_.front()->strips.size();
  const std::optional<std::size_t> stored = ReceiveCount();
  if (!stored) return false;
  counts_.stored += *stored;
  counts_.alreadyThere += size - *stored;
  return true;
}

bool StripWriter::Send(std::vector<StripRecord> strips, bool countOnly) {
  connection_.Error().clear();
  auto pending = std::make_unique<PendingStrips>();
  pending->strips = std::move(strips);
  pending->countOnly = countOnly;
  PendingStrips& p = *pending;
  PostgresStrips* postgres = table_.postgres_.get();
  if (!postgres || p.strips.size() > kStripsPerStatement || p.strips.empty()) {
    // Stored at once, with its outcome kept for Receive; the batches before
    // it first, as their statements hold the connection.
    SettleAll();
    std::vector<bool> added(p.strips.size(), false);
    for (std::size_t i = 0; i < p.strips.size(); ++i) {
      const std::optional<bool> stored = table_.AddIfNew(p.strips[i]);
      if (!stored) {
        p.error = connection_.Error();
        connection_.Error().clear();
        break;
      }
      added[i] = *stored;
    }
    if (p.error.empty()) {
      p.stored = static_cast<std::size_t>(std::count(added.begin(), added.end(), true));
      p.outcome = std::move(added);
    }
    pending_.push_back(std::move(pending));
    return true;
  }
  BinaryArray processors(BinaryArray::kBigint);
  std::vector<BinaryArray> columns(27, BinaryArray(BinaryArray::kText));
  for (std::size_t i = 0; i < p.strips.size(); ++i) {
    const StripRecord& s = p.strips[i];
    const std::string key = strip_columns::ReadingsKeyHex(s.readings);
    if (!countOnly) p.firstOf.emplace(UniqueKeyOf(std::to_string(s.processorId), s.takenAt, key), i);
    processors.Add(static_cast<std::int64_t>(s.processorId));
    std::size_t column = 0;
    for (const std::string* text : {&s.takenAt, &key, &s.sourceFile, &s.note, &s.operatorName, &s.exclusion}) {
      columns[column++].Add(*text);
    }
    for (const std::string& reading : s.readings) columns[column++].Add(reading);
  }
  std::vector<std::string> parameters{processors.Bytes()};
  for (const BinaryArray& column : columns) parameters.push_back(column.Bytes());
  std::string failure;
  if (!postgres->Send(InsertStripArraysSql(countOnly).c_str(), parameters, failure)) {
    connection_.Error() = "No se pudo guardar la tira " + p.strips.front().sourceFile + ": " + failure;
    return false;
  }
  pending_.push_back(std::move(pending));
  return true;
}

void StripWriter::Settle(PendingStrips& p) {
  if (p.Settled()) return;
  std::string failure;
  const auto answer = table_.postgres_->Receive(failure);
  if (!answer) {
    p.error = "No se pudo guardar la tira " + p.strips.front().sourceFile + ": " + failure;
    return;
  }
  p.stored = static_cast<std::size_t>(answer->affected);
  if (p.countOnly) return;
  std::vector<bool> added(p.strips.size(), false);
  for (const std::vector<std::string>& row : answer->rows) {
    if (row.size() != 4) continue;
    const auto found = p.firstOf.find(UniqueKeyOf(row[1], row[2], row[3]));
    if (found == p.firstOf.end()) continue;
    added[found->second] = true;
    p.strips[found->second].id = std::stoll(row[0]);
  }
  p.outcome = std::move(added);
}

void StripWriter::SettleAll() {
  // The server answers in the order sent, and batches are settled in it.
  for (const std::unique_ptr<PendingStrips>& p : pending_) Settle(*p);
}

std::unique_ptr<StripWriter::PendingStrips> StripWriter::TakeOldest() {
  connection_.Error().clear();
  if (pending_.empty()) {
    connection_.Error() = "No se pudieron guardar las tiras: no hay ningún lote enviado";
    return nullptr;
  }
  // Only the oldest is waited for; later ones may still be on the server.
  std::unique_ptr<PendingStrips> p = std::move(pending_.front());
  pending_.pop_front();
  Settle(*p);
  connection_.Error() = p->error;
  return p;
}

std::optional<std::vector<bool>> StripWriter::Receive(std::vector<StripRecord>* stored) {
  const std::unique_ptr<PendingStrips> p = TakeOldest();
  if (!p || !p->error.empty()) return std::nullopt;
  if (!p->outcome) {
    connection_.Error() = "No se pudieron guardar las tiras: el lote se envió para contarlas";
    return std::nullopt;
  }
  if (stored) *stored = std::move(p->strips);
  return p->outcome;
}

std::optional<std::size_t> StripWriter::ReceiveCount() {
  const std::unique_ptr<PendingStrips> p = TakeOldest();
  if (!p || !p->error.empty()) return std::nullopt;
  return p->stored;
}

void StripWriter::Drop() {
  held_.clear();
  counts_ = {};
  if (pending_.empty()) return;
  const std::string error = connection_.Error();
  SettleAll();
  pending_.clear();
  connection_.Error() = error;  // the reason of the failure being cleaned up after stays
}

}  // namespace densilab
