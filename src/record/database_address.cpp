/*
 * Turns the text of a database address into its parts, or into a Spanish reason why it cannot.
 * ParseDatabaseAddress takes text without a PostgreSQL scheme as a file name; otherwise it cuts
 * off the parameters, splits what is left at "@", "/" and ":", and only then percent-decodes each
 * piece. That order lets an encoded separator be part of a value. An address is set only when
 * every check has passed, so a result never has both an address and an error.
 */
#include "record/database_address.h"

#include <algorithm>
#include <charconv>

namespace densilab {
namespace {

// -1 for anything that is not a hexadecimal digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%2Ftmp" gives "/tmp". A "+" stays a plus, and a "%" without two hexadecimal digits after it
// gives no value.
std::optional<std::string> PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must exist: in "a%2" the "%" is at 1 and 1 + 2 reaches the size, 3.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

constexpr const char* kNoPassword =
    "la dirección no puede llevar la contraseña: PostgreSQL la toma de PGPASSWORD o de ~/.pgpass";

// The libpq parameters an address may carry; nothing secret among them.
constexpr const char* kParameters[] = {"sslmode",   "sslrootcert", "sslcert",  "sslkey",           "sslcrl",
                                       "sslcrldir", "sslsni",      "service",  "passfile",         "channel_binding",
                                       "gssencmode", "target_session_attrs", "application_name"};

bool Known(const std::string& key) {
  for (const char* known : kParameters) {
    if (key == known) return true;
  }
  return false;
}

// "sslmode=verify-full&sslrootcert=ca.crt": each key known, each value
// decoded; `error` on the first that is not.
std::vector<std::pair<std::string, std::string>> Parameters(const std::string& query, std::string& error) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t from = 0;
  // For "a=1&b=2" (size 7) the first piece ends at 3 and the second starts at 4 and ends at 7;
  // `from` is then 8 and the loop stops. An empty query makes one pass with an empty piece, which
  // is skipped.
  while (from <= query.size() && error.empty()) {
    const std::size_t end = std::min(query.find('&', from), query.size());
    const std::string pair = query.substr(from, end - from);
    from = end + 1;
    if (pair.empty()) continue;
    // Split at the first "=", so a value may contain others.
    const std::size_t equals = pair.find('=');
    const auto key = PercentDecode(pair.substr(0, equals));
    const auto value = equals == std::string::npos ? std::optional<std::string>() : PercentDecode(pair.substr(equals + 1));
    // Compared after decoding, so "pass%77ord" is recognised as well. This comes before the list
    // check to give the more useful reason.
    if (key && *key == "password") {
      error = kNoPassword;
    } else if (!key || !Known(*key)) {
      error = "la dirección lleva un parámetro que no se admite: " + pair.substr(0, equals) +
              " (se admiten sslmode, sslrootcert, sslcert, sslkey, sslcrl, sslcrldir, sslsni, service, passfile, "
              "channel_binding, gssencmode, target_session_attrs y application_name)";
    } else if (!value || value->empty() || value->find_first_of(std::string(";\0", 2)) != std::string::npos) {
      // The set of refused characters is built with an explicit length of 2; without it the string
      // would end at the NUL and only ";" would be refused.
      error = "el parámetro " + *key + " de la dirección necesita un valor (sin «;»)";
    } else {
      out.emplace_back(*key, *value);
    }
  }
  return out;
}

}  // namespace

// Parts are shown decoded, so a socket folder appears with its slashes: the result is for reading,
// not for parsing again.
std::string DatabaseAddress::Describe() const {
  if (kind == Kind::Sqlite) return file;
  // Appended piece by piece: GCC 12's Release build misreads a sum of a
  // literal and strings as an overlapping copy (-Wrestrict), an error here.
  std::string text = "postgresql://";
  if (!user.empty()) text.append(user).append("@");
  text += host;
  if (port > 0) text.append(":").append(std::to_string(port));
  if (!database.empty()) text.append("/").append(database);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    text.append(i == 0 ? "?" : "&").append(parameters[i].first).append("=").append(parameters[i].second);
  }
  return text;
}

AddressParse ParseDatabaseAddress(const std::string& text) {
  AddressParse out;
  std::string rest;
  for (const char* scheme : {"postgresql://", "postgres://"}) {
    if (text.starts_with(scheme)) rest = text.substr(std::string(scheme).size());
  }
  if (rest.empty()) {
    if (text.empty()) {
      out.error = "falta el archivo de la base de datos";
      return out;
    }
    DatabaseAddress a;
    a.file = text;
    out.address = a;
    return out;
  }
  const std::string usage =
      "la dirección de PostgreSQL ha de ser postgresql://usuario@servidor:puerto/base, o "
      "postgresql://?service=NOMBRE para una entrada de pg_service.conf";
  DatabaseAddress a;
  a.kind = DatabaseAddress::Kind::Postgres;
  const std::size_t question = rest.find('?');
  if (question != std::string::npos) {
    // Taken off first, so that a "/" or "@" in a value, as in sslrootcert=/etc/ca.crt, is not
    // mistaken for a separator of the address.
    a.parameters = Parameters(rest.substr(question + 1), out.error);
    if (!out.error.empty()) return out;
    rest.resize(question);
  }
  bool service = false;
  for (const auto& [key, value] : a.parameters) service = service || key == "service";
  // With a service, libpq's file may give the user, the server and the base.
  const std::size_t at = rest.find('@');
  const std::size_t slash = rest.find('/', at == std::string::npos ? 0 : at);
  // Without a service, the "@", the "/" and at least one character after it are required.
  if (!service && (at == std::string::npos || slash == std::string::npos || slash + 1 >= rest.size())) {
    out.error = usage;
    return out;
  }
  const std::string userInfo = at == std::string::npos ? std::string() : rest.substr(0, at);
  // Looked for before decoding: a colon that belongs to the user name is written %3A.
  if (userInfo.find(':') != std::string::npos) {
    out.error = kNoPassword;
    return out;
  }
  const std::size_t hostStart = at == std::string::npos ? 0 : at + 1;
  // In "ana@srv:5433/qc" the "@" is at 3 and the slash at 12, so 8 characters from 4 give
  // "srv:5433".
  std::string hostPort = rest.substr(hostStart, (slash == std::string::npos ? rest.size() : slash) - hostStart);
  // The default 5432 would override the port in the service's entry; one written in the address
  // still replaces this 0 below.
  if (service) a.port = 0;
  const std::size_t colon = hostPort.rfind(':');
  if (colon != std::string::npos) {
    const std::string port = hostPort.substr(colon + 1);
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), a.port);
    // from_chars stops at the first character that is not a digit without an error, so "54x" is
    // refused only by comparing the end.
    if (error != std::errc() || end != port.data() + port.size() || a.port <= 0 || a.port > 65535) {
      out.error = usage;
      return out;
    }
    hostPort.resize(colon);
  }
  const auto user = PercentDecode(userInfo);
  const auto host = PercentDecode(hostPort);
  const auto database = PercentDecode(slash == std::string::npos ? std::string() : rest.substr(slash + 1));
  // Here the parts are checked again after decoding. A "?" can only come from %3F, since the raw
  // one was cut off above; a "/" may be written either way.
  if (!user || !host || !database || (!service && (user->empty() || host->empty() || database->empty())) ||
      database->find_first_of("/?") != std::string::npos) {
    out.error = usage;
    return out;
  }
  a.user = *user;
  a.host = *host;
  a.database = *database;
  out.address = a;
  return out;
}

}  // namespace densilab
