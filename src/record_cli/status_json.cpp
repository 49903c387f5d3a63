/*
 * Builds the JSON array for monitoring scripts and supplies the two status phrases that the text
 * output of `status` uses too, so both forms say the same. StatusJson walks the overviews by index
 * and takes the code and site of the same position. Where a processor has no counting strip or no
 * baseline, its key stays and holds null.
 */
#include "record_cli/status_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace densilab {

// A last strip without a control is passed on as it is, and StatusText words that case.
std::string OverviewStatusText(const ProcessorOverview& o) {
  if (o.lastStrip) return StatusText(o.lastControl);
  return o.hasStrips ? "sin tiras que cuenten" : "sin tiras";  // every one set aside
}

// A day without work is tested first, so todaysStripMissing has no say on such a day.
const char* TodaysStripText(const ProcessorOverview& o) {
  return !o.worksToday ? "no trabaja hoy" : o.todaysStripMissing ? "no" : "sí";
}

std::string StatusJson(const std::vector<ProcessorOverview>& overviews, const std::vector<int>& codes,
                       const std::vector<std::string>& sites) {
  const auto text = [](const std::string& s) { return QJsonValue(QString::fromStdString(s)); };
  QJsonArray all;
  for (std::size_t i = 0; i < overviews.size(); ++i) {
    const ProcessorOverview& o = overviews[i];
    QJsonObject last;
    if (o.lastStrip) {
      last = {{"numero", static_cast<qint64>(o.lastStrip->id)},
              {"fecha", text(o.lastStrip->takenAt)},
              {"archivo", text(o.lastStrip->sourceFile)}};
    }
    // QJsonObject keeps its keys sorted, so the printed order is not the order written here. The
    // `at` throws if there are fewer codes than overviews.
    QJsonObject one{{"procesadora", text(o.name)},
                    {"ultima_tira", o.lastStrip ? QJsonValue(last) : QJsonValue(QJsonValue::Null)},
                    {"estado", text(OverviewStatusText(o))},
                    {"codigo", codes.at(i)},
                    {"tira_de_hoy", TodaysStripText(o)},
                    {"acciones_abiertas", o.openActions},
                    {"sin_accion", o.withoutNote},
                    {"este_mes", QJsonObject{{"necesitan_accion", o.month.needingAction},
                                             {"sin_nota", o.month.withoutNote},
                                             {"no_eficaces", o.month.notEffective},
                                             {"tendencias", o.month.flagged},
                                             {"dias_sin_tira", o.month.missingDays}}},
                    {"referencia", o.baselineDay.empty()
                                       ? QJsonValue(QJsonValue::Null)
                                       : QJsonValue(QJsonObject{{"numero", o.baselineNumber},
                                                                {"desde", text(o.baselineDay)},
                                                                {"dias", o.baselineAgeDays}})},
                    {"pendiente_de_revision", QJsonObject{{"tiras", o.pendingStrips},
                                                          {"sin_accion", o.pendingWithoutAction}}}};
    // Unlike the codes, the sites may be fewer or absent: with {"Centro Norte", ""} only the first
    // object gets the key.
    if (i < sites.size() && !sites[i].empty()) one.insert(QStringLiteral("centro"), text(sites[i]));
    all.append(one);
  }
  return QJsonDocument(all).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace densilab
