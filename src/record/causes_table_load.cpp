/*
 * Builds the causes table in layers: the built-in resource is read first, and the site's file
 * extends it only after passing every check. Each early return therefore hands back the built-in
 * table, with a warning if a site file exists but was turned down.
 */
#include "record/causes_table_load.h"

#include <QFile>
#include <QStandardPaths>

namespace densilab {
namespace {

// A site's table is a few dozen rows: anything much larger is not one.
constexpr qint64 kMaxTableBytes = 1 << 20;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
  return text;
}

}  // namespace

QString SiteCausesFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/densilab/causas.tsv");
}

CausesTableInForce LoadCausesTable(const QString& siteFile) {
  CausesTableInForce out;
  QFile builtIn(QStringLiteral(":/densilab/causas.tsv"));
  if (builtIn.open(QIODevice::ReadOnly)) out.table = ReadCausesTable(builtIn.readAll().toStdString()).table;
  // A missing site file is a normal case and gives no warning.
  if (siteFile.isEmpty() || !QFile::exists(siteFile)) return out;
  QFile site(siteFile);
  const std::string name = siteFile.toStdString();
  if (!site.open(QIODevice::ReadOnly)) {
    out.warning = "no se puede leer " + name + ": " + site.errorString().toStdString() + "; se usa la tabla incorporada";
    return out;
  }
  // Asking for one byte over the limit reveals an oversized file without reading it all: 1048576
  // bytes pass, 1048577 do not.
  const QByteArray bytes = site.read(kMaxTableBytes + 1);
  if (bytes.size() > kMaxTableBytes) {
    out.warning = name + " es demasiado grande para ser una tabla de causas; se usa la tabla incorporada";
    return out;
  }
  const CausesTableOutcome read = ReadCausesTable(bytes.toStdString());
  // One refused row rejects the whole file, and the warning joins all the reasons with "; ".
  if (!read.refusals.empty()) {
    out.warning = name + " no se usa (" + Joined(read.refusals) + "); se usa la tabla incorporada";
    return out;
  }
  out.table = ExtendCausesTable(std::move(out.table), read.table);
  return out;
}

}  // namespace densilab
