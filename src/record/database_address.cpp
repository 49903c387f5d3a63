#include "record/database_address.h"

#include <charconv>

namespace densilab {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

}  // namespace

std::string DatabaseAddress::Describe() const {
  if (kind == Kind::Sqlite) return file;
  return "postgresql://" + user + "@" + host + ":" + std::to_string(port) + "/" + database;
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
      "la dirección de PostgreSQL ha de ser postgresql://usuario@servidor:puerto/base";
  const std::size_t at = rest.find('@');
  const std::size_t slash = rest.find('/', at == std::string::npos ? 0 : at);
  if (at == std::string::npos || slash == std::string::npos || slash + 1 >= rest.size()) {
    out.error = usage;
    return out;
  }
  const std::string userInfo = rest.substr(0, at);
  if (userInfo.find(':') != std::string::npos) {
    out.error =
        "la dirección no puede llevar la contraseña: PostgreSQL la toma de PGPASSWORD o de "
        "~/.pgpass";
    return out;
  }
  DatabaseAddress a;
  a.kind = DatabaseAddress::Kind::Postgres;
  std::string hostPort = rest.substr(at + 1, slash - at - 1);
  const std::size_t colon = hostPort.rfind(':');
  if (colon != std::string::npos) {
    const std::string port = hostPort.substr(colon + 1);
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), a.port);
    if (error != std::errc() || end != port.data() + port.size() || a.port <= 0 || a.port > 65535) {
      out.error = usage;
      return out;
    }
    hostPort.resize(colon);
  }
  const auto user = PercentDecode(userInfo);
  const auto host = PercentDecode(hostPort);
  const auto database = PercentDecode(rest.substr(slash + 1));
  if (!user || !host || !database || user->empty() || host->empty() || database->empty() ||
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
