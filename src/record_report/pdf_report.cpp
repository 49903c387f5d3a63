#include "record_report/pdf_report.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "control/method_texts.h"
#include "control/processor_history.h"
#include "control/qc_log.h"
#include "record_report/chart_rendering.h"
#include "record_report/control_charts.h"
#include "record_report/report_page.h"
#include "record_report/status_colors.h"
#include "record_report/shown_time.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Density(Thousandths t, int decimals = 3) { return Q(ThousandthsToText(t, decimals)); }
QString Signed(Thousandths t) { return Q(SignedThousandthsText(t, 2)); }

// A day with its weekday, "lunes 21/12/2026": the reader checks it against
// the processor's working days.
QString DayWithWeekday(const std::string& day) {
  return QLocale(QLocale::Spanish, QLocale::Spain)
      .toString(QDate::fromString(Q(day), Qt::ISODate), QStringLiteral("dddd dd/MM/yyyy"));
}

QString NoteAndAction(const StripRecord& strip, const StripAction& action) {
  QStringList parts;
  if (!strip.note.empty()) parts << Q(strip.note);
  if (const std::string text = ActionText(action); !text.empty()) parts << Q(text);
  return parts.join(QLatin1Char('\n'));
}

}  // namespace

PeriodItems ItemsOfPeriod(const ProcessorHistory& history, QDate from, QDate to) {
  const std::string fromDay = from.toString(Qt::ISODate).toStdString();
  const std::string toDay = to.toString(Qt::ISODate).toStdString();
  const auto inside = [&](const std::string& day) { return day >= fromDay && day <= toDay; };
  PeriodItems items;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    if (inside(history.strips[i].Day())) items.strips.push_back(i);
  }
  for (std::size_t i = 0; i < history.events.size(); ++i) {
    if (inside(history.events[i].at.substr(0, 10))) items.events.push_back(i);
  }
  return items;
}

QByteArray ReportPdf(const ProcessorHistory& history, QDate from, QDate to, QDate today) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  writer.setResolution(300);
  writer.setTitle(QStringLiteral("Control de calidad: %1").arg(Q(history.processor.name)));
  writer.setCreator(QStringLiteral("densilab-registro"));
  QPainter painter(&writer);
  ReportPage page(writer, painter);

  const QString period = QStringLiteral("%1 a %2").arg(from.toString(QStringLiteral("dd/MM/yyyy")),
                                                        to.toString(QStringLiteral("dd/MM/yyyy")));
  page.Text(QStringLiteral("Control de calidad del procesado: %1").arg(Q(history.processor.name)), 16, true);
  page.Text(QStringLiteral("Periodo: %1").arg(period), 11);
  const Processor& p = history.processor;
  QStringList about;
  if (!p.location.empty()) about << QStringLiteral("Ubicación: %1").arg(Q(p.location));
  if (!p.film.empty()) about << QStringLiteral("Película: %1").arg(Q(p.film));
  if (!p.chemistry.empty()) about << QStringLiteral("Química: %1").arg(Q(p.chemistry));
  if (!about.isEmpty()) page.Text(about.join(QStringLiteral(" · ")), 10);
  page.Text(QStringLiteral("Límites: atención más allá de ±%1, fuera de control más allá de ±%2; "
                           "base+velo fuera de control más de %3 por encima.")
                .arg(Density(p.settings.warningLimit, 2), Density(p.settings.actionLimit, 2),
                     Density(p.settings.fogLimit, 2)),
            9);
  page.Space(6);

  // The baselines that apply within the period, each with why it was set.
  page.Text(QStringLiteral("Referencias"), 12, true);
  const std::string fromDay = from.toString(Qt::ISODate).toStdString();
  const std::string toDay = to.toString(Qt::ISODate).toStdString();
  bool anyBaseline = false;
  for (std::size_t i = 0; i < history.periods.size(); ++i) {
    const BaselinePeriod& b = history.periods[i];
    const std::string next = i + 1 < history.periods.size() ? history.periods[i + 1].baseline.firstDay : "9999";
    if (b.baseline.firstDay > toDay || next <= fromDay) continue;
    anyBaseline = true;
    page.Text(QStringLiteral("Referencia %1, desde el %2: pasos velocidad %3, alto %4, bajo %5; "
                             "base+velo %6, IV %7, IC %8")
                  .arg(b.record.id)
                  .arg(Q(b.baseline.firstDay))
                  .arg(b.baseline.steps.speed)
                  .arg(b.baseline.steps.high)
                  .arg(b.baseline.steps.low)
                  .arg(Density(b.baseline.reference.fog), Density(b.baseline.reference.speed),
                       Density(b.baseline.reference.contrast)),
              9);
    page.Text(QStringLiteral("  Motivo: %1")
                  .arg(b.record.reason.empty() ? QStringLiteral("no registrado") : Q(b.record.reason)),
              9);
    for (const ControlPeriod::Shift& shift : b.shifts) {
      page.Text(QStringLiteral("  cruce de lote del %1: base+velo %2, IV %3, IC %4")
                    .arg(Q(shift.day), Q(ThousandthsToText(shift.by.fog, 3)),
                         Q(ThousandthsToText(shift.by.speed, 3)), Q(ThousandthsToText(shift.by.contrast, 3))),
                9);
    }
  }
  if (!anyBaseline) page.Text(QStringLiteral("Sin referencia en el periodo."), 9);
  page.Space(6);

  // The charts, as vectors.
  ControlCharts charts;
  charts.SetHistory(&history);
  charts.SetRange(from, to);
  const double notesHeight = double(charts.Notes().size()) * writer.resolution() * 9 / 72.0;
  const double chartsHeight = std::min(page.Remaining() - std::min(notesHeight, page.Remaining() / 3), page.Width() * 0.95);
  page.Need(chartsHeight);
  PaintCharts(charts, page.Painter(), QRectF(0, page.Y(), page.Width(), chartsHeight));
  page.Advance(chartsHeight);
  // The tags over the charts' lines, in full.
  for (const ControlCharts::GuideNote& note : charts.Notes()) page.Text(note.text, 8, false, kEventColor);

  // The strips of the period: a strip set aside greyed with its reason, a
  // result that asks for an action with the action's state.
  std::vector<StripAction> actions = CorrectiveActions(history);
  actions.resize(history.strips.size());  // one per strip, whatever comes back
  page.NewPage();
  page.Text(QStringLiteral("Tiras del periodo"), 12, true);
  const PeriodItems items = ItemsOfPeriod(history, from, to);
  if (items.strips.empty()) {
    page.Text(QStringLiteral("Ninguna tira en el periodo."), 9);
  } else {
    constexpr int kStatusColumn = 7;
    page.StartTable({QStringLiteral("Tira"), QStringLiteral("Fecha"), QStringLiteral("Operador"),
                     QStringLiteral("Base+velo"), QStringLiteral("IV"), QStringLiteral("IC"),
                     QStringLiteral("Grad. medio"), QStringLiteral("Estado"), QStringLiteral("Nota y acción")},
                    {0.04, 0.12, 0.1, 0.1, 0.1, 0.1, 0.06, 0.13, 0.25});
    for (const std::size_t i : items.strips) {
      const StripRecord& s = history.strips[i];
      const std::optional<StripControl>& c = history.control[i];
      const auto value = [&](const IndexControl& index) {
        return QStringLiteral("%1 (%2)").arg(Density(index.value), Signed(index.difference));
      };
      RowLook look;
      look.greyed = s.Excluded();
      if (!look.greyed) {
        look.fill = StatusColor(c).lighter(170);
        look.filledCell = kStatusColumn;
      }
      page.TableRow({QString::number(s.id), ShownMinute(s.takenAt), Q(s.operatorName),
                     c ? value(c->fog) : QStringLiteral("-"), c ? value(c->speed) : QStringLiteral("-"),
                     c ? value(c->contrast) : QStringLiteral("-"),
                     Q(ComputeMethodTexts(s.readings)[static_cast<std::size_t>(ResultField::Ic3)]),
                     s.Excluded() ? QStringLiteral("apartada: ") + Q(s.exclusion) : Q(StatusText(c)),
                     NoteAndAction(s, actions[i])},
                    look);
    }
  }
  page.Space(10);

  // Every action still open by the end of the period, from before it too:
  // each waits for an in-control strip.
  page.Text(QStringLiteral("Acciones abiertas"), 12, true);
  bool anyOpen = false;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    const StripRecord& s = history.strips[i];
    if (actions[i].state != ActionState::Open || s.Day() > toDay) continue;
    if (!anyOpen) {
      page.StartTable({QStringLiteral("Tira"), QStringLiteral("Fecha"), QStringLiteral("Estado"), QStringLiteral("Nota")},
                      {0.07, 0.15, 0.18, 0.6});
    }
    anyOpen = true;
    page.TableRow({QString::number(s.id), ShownMinute(s.takenAt), Q(StatusText(history.control[i])),
                   s.note.empty() ? Q(ActionText(actions[i])) : Q(s.note)},
                  {StatusColor(history.control[i]).lighter(170), 2, false});
  }
  if (!anyOpen) page.Text(QStringLiteral("Ninguna acción abierta."), 9);
  page.Space(10);

  // The working days without a counted strip, up to today: a later day is
  // not due yet.
  page.Text(QStringLiteral("Días de trabajo sin tira"), 12, true);
  const std::string lastDay = today.isValid() ? std::min(toDay, today.toString(Qt::ISODate).toStdString()) : toDay;
  QStringList missing;
  if (fromDay <= lastDay) {
    for (const std::string& day : MissingDays(history, fromDay, lastDay)) missing << DayWithWeekday(day);
  }
  page.Text(missing.isEmpty() ? QStringLiteral("Ninguno: cada día de trabajo del periodo tiene su tira.")
                              : missing.join(QStringLiteral(", ")) + QLatin1Char('.'),
            9);
  page.Space(10);

  page.Text(QStringLiteral("Sucesos del periodo"), 12, true);
  for (const std::size_t i : items.events) {
    const EventRecord& e = history.events[i];
    page.Text(QStringLiteral("%1  %2%3")
                  .arg(ShownMinute(e.at),
                       QString::fromUtf8(EventKindText(e.kind)),
                       e.text.empty() ? QString() : QStringLiteral(": ") + Q(e.text)),
              9);
  }
  if (items.events.empty()) page.Text(QStringLiteral("Ningún suceso en el periodo."), 9);
  for (const std::string& problem : history.problems) page.Text(QStringLiteral("Aviso: ") + Q(problem), 9);

  page.Space(30);
  page.Need(writer.resolution() * 1.5);
  page.Text(QStringLiteral("Realizado por: ________________________________   Fecha: ____________"), 10);
  page.Space(24);
  page.Text(QStringLiteral("Revisado por: _________________________________   Fecha: ____________"), 10);
  painter.end();
  return bytes;
}

}  // namespace densilab
