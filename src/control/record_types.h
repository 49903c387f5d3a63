#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "control/control.h"

namespace densilab {

// The plain values the record passes between its store and the rest of the
// program. Times are local wall-clock times written "2026-12-22T08:15:00",
// so text order is time order; days are "2026-12-22".
using RecordId = std::int64_t;

// How the processor's densitometer talks: the usual 1200 baud, 7 data bits,
// space parity, 1 stop bit, which also reads instruments set to 8N1.
struct SerialSettings {
  std::string port;  // empty: readings are typed
  int baud = 1200;
  int dataBits = 7;
  std::string parity = "space";  // none, even, odd, space, mark
  int stopBits = 1;
  friend bool operator==(const SerialSettings&, const SerialSettings&) = default;
};

// The days of the week a processor works, Monday first: the days it needs
// a strip. Monday to Friday unless set.
struct WorkingDays {
  std::array<bool, 7> days{true, true, true, true, true, false, false};
  // ISO weekday: 1 Monday to 7 Sunday.
  bool Works(int isoWeekday) const { return isoWeekday >= 1 && isoWeekday <= 7 && days[std::size_t(isoWeekday - 1)]; }
  // "12345": the ISO weekdays it works, as stored and typed.
  std::string Code() const;
  static std::optional<WorkingDays> FromCode(const std::string& code);
  friend bool operator==(const WorkingDays&, const WorkingDays&) = default;
};

struct Processor {
  RecordId id = 0;
  std::string name;
  std::string location;
  std::string film;
  std::string chemistry;
  std::string notes;
  ControlSettings settings;
  SerialSettings serial;
  std::string stripFolder;  // where strips read from the densitometer are saved
  WorkingDays workingDays;
  RecordId siteId = 0;  // its site ("centro"); 0: none, the record's one implicit site
};

// A site of a group that shares one record: each processor belongs to one.
struct SiteRecord {
  RecordId id = 0;
  std::string name;
};

struct StripRecord {
  RecordId id = 0;
  RecordId processorId = 0;
  std::string takenAt;
  std::array<std::string, 21> readings;  // the texts exactly as in the strip file
  std::string sourceFile;
  std::string note;          // what was done about it: the corrective action
  std::string operatorName;  // who read it, e.g. initials
  std::string exclusion;     // why it is set aside ("exposición errónea"); empty when it counts

  std::string Day() const { return takenAt.substr(0, 10); }
  // Set aside: kept and shown, but no part of status, trends, baselines or
  // suggestions.
  bool Excluded() const { return !exclusion.empty(); }
};

// The record's order of strips: time, then file name, then id, byte for byte.
inline bool InRecordOrder(const StripRecord& a, const StripRecord& b) {
  if (a.takenAt != b.takenAt) return a.takenAt < b.takenAt;
  if (a.sourceFile != b.sourceFile) return a.sourceFile < b.sourceFile;
  return a.id < b.id;
}

// The longest note, operator, reason or text the record keeps, in
// characters (Unicode code points).
inline constexpr std::size_t kMaxRecordText = 2000;

enum class EventKind { ChemistryRefill, NewChemistry, NewFilm, FilmCrossover, Maintenance, Other };

struct EventRecord {
  RecordId id = 0;
  RecordId processorId = 0;
  std::string at;
  EventKind kind = EventKind::Other;
  std::string text;
  // For a film batch crossover: the strips of the old and of the new batch,
  // paired by day.
  std::vector<std::pair<RecordId, RecordId>> crossoverPairs;
};

// The word a kind is stored and typed as, and how it is shown.
const char* EventKindCode(EventKind kind);
const char* EventKindText(EventKind kind);
std::optional<EventKind> EventKindFromCode(const std::string& code);
// A new chemistry type, a new film type or maintenance: what a new baseline
// is suggested after.
bool StartsNewBaseline(EventKind kind);

// A baseline as stored: the strips the user chose. Its values are computed
// from them each time, like every result.
struct BaselineRecord {
  RecordId id = 0;
  RecordId processorId = 0;
  std::string createdAt;
  std::vector<RecordId> stripIds;
  std::string reason;  // why it was set, e.g. "nuevo tipo de química"
};

// One change of the record's data, as the change log keeps it: never edited,
// never deleted.
struct ChangeRecord {
  RecordId id = 0;
  std::string at;            // local wall-clock time
  std::string who;           // the operator given, else the login name
  std::string role;          // PostgreSQL's database role; empty on SQLite
  RecordId processorId = 0;  // 0 when the change is of no one processor
  std::string subject;       // what changed: "tira 12", "suceso 3", "referencia 2", "procesadora", "importación"
  std::string field;         // "nota", "operador", "apartada", "ajustes", ...
  std::string oldValue;
  std::string newValue;
};

// What a signature says of its period: read through, or read and approved.
enum class SignatureMeaning { Reviewed, Approved };
// "revisado", "aprobado": as stored, typed and shown.
const char* SignatureMeaningCode(SignatureMeaning meaning);
std::optional<SignatureMeaning> SignatureMeaningFromCode(const std::string& code);

// A physicist's signature of a processor's period, with what the period held
// when it was signed. Never edited, never deleted: a later one supersedes it.
struct SignatureRecord {
  RecordId id = 0;
  RecordId processorId = 0;
  std::string fromDay;    // "2026-12-01", both days included
  std::string toDay;
  std::string name;       // the printed name the signer gave
  std::string login;      // the login name of who ran the program
  std::string role;       // PostgreSQL's database role; empty on SQLite
  std::string signedAt;   // the clock's time
  SignatureMeaning meaning = SignatureMeaning::Reviewed;
  std::string comment;
  int strips = 0;           // every strip of the period, set-aside ones included
  int needingAction = 0;    // strips that asked for a corrective action
  int withoutAction = 0;    // of them, those with none written
  int missingDays = 0;      // working days without a counted strip
  RecordId changeId = 0;    // its own row of the change log: what came later follows it
};

}  // namespace densilab
