/*
 * Composes the quality-control reports of film processors, for one or for a list, and returns them
 * as PDF bytes or paints them on the caller's device. The entry points turn their arguments into a
 * layout function, which PaintDocument runs twice, so a layout must take the same space on both
 * passes. Within a layout one ReportPage goes through the Write functions in order, each starting
 * where the previous one stopped. Days are compared as ISO text, whose alphabetical order is the
 * order of the dates. Signatures travel as a pointer, where null and an empty list mean different
 * things.
 */
#include "record_report/pdf_report.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <functional>
#include <optional>

#include "control/method_texts.h"
#include "control/processor_history.h"
#include "control/qc_log.h"
#include "control/strip_causes.h"
#include "record_report/chart_rendering.h"
#include "record_report/control_charts.h"
#include "record_report/pdf_metadata.h"
#include "record_report/processor_summary.h"
#include "record_report/report_dates.h"
#include "record_report/report_legend.h"
#include "record_report/report_page.h"
#include "record_report/report_signatures.h"
#include "record_report/status_colors.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Density(Thousandths t, int decimals = 3) { return Q(ThousandthsToText(t, decimals)); }
QString Signed(Thousandths t) { return Q(SignedThousandthsText(t, 2)); }

// A day with its weekday, "lunes 21/12/2026": the reader checks it against
// the processor's working days.
QString DayWithWeekday(const std::string& day) {
  // The locale is fixed, so the weekday comes out in Spanish whatever the system's language is.
  return QLocale(QLocale::Spanish, QLocale::Spain)
      .toString(QDate::fromString(Q(day), Qt::ISODate), QStringLiteral("dddd dd/MM/yyyy"));
}

// Passes 3 decimals where Signed passes 2: the shifts are printed beside references that Density
// writes with three, and the reader can add them up.
QString SignedDensity(Thousandths t) { return Q(SignedThousandthsText(t, 3)); }

QString References(const ReferenceValues& r) {
  return QStringLiteral("base+velo %1, IV %2, IC %3").arg(Density(r.fog), Density(r.speed), Density(r.contrast));
}

// The status with the run rule that fired on each index and the crossover
// batch it was named in.
QString StatusOf(const StripRecord& strip, const std::optional<StripControl>& c) {
  // The exclusion is tested first, so a strip set aside shows its reason even if it has a control
  // result. The missing result is handled next, because everything after it dereferences c.
  if (strip.Excluded()) return QStringLiteral("apartada: ") + Q(strip.exclusion);
  if (!c) return Q(StatusText(c));
  // The level, then each run rule under the index it fired on.
  QStringList parts{QString::fromUtf8(LevelText(c->Worst()))};
  {
    const std::pair<const char*, const IndexControl*> indices[] = {
        {"base+velo", &c->fog}, {"IV", &c->speed}, {"IC", &c->contrast}};
    // An index with no rule adds no line, so a strip in control outside a crossover shows its
    // level alone.
    for (const auto& [name, index] : indices) {
      if (!index->rule.empty()) parts << QStringLiteral("%1: %2").arg(QLatin1String(name), Q(index->rule));
    }
    // Only the old and the new batch are named; any other value leaves the text as it is.
    if (c->batch == Batch::Old) parts << QStringLiteral("lote antiguo");
    if (c->batch == Batch::New) parts << QStringLiteral("lote nuevo");
  }
  return parts.join(QLatin1Char('\n'));
}

QString PeriodText(QDate from, QDate to) { return QStringLiteral("%1 a %2").arg(ReportDay(from), ReportDay(to)); }

// An invalid date means the caller gave none, and the clock's date is printed instead.
QString Issued(QDate today) { return ReportDay(today.isValid() ? today : QDate::currentDate()); }

// Lays the document out twice on the device, with one painter: once to
// count its pages, then for good with "Página N de M" on each. False when
// the device cannot be painted on or did not take the pages.
bool PaintDocument(QPagedPaintDevice& device, QDate today, const std::function<void(ReportPage&)>& layout) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  int total = 0;
  // Declared outside the loop so that both passes share one memo.
  WrapMemo wraps;
  // The first page object gets a total of 0 and its page count becomes the total of the second: a
  // report of seven pages is laid out with 0, then with 7. A layout that took more pages on one
  // pass than on the other would print a wrong "de M".
  for (int pass = 0; pass < 2; ++pass) {
    painter.save();  // the counting pass leaves no font nor pen behind
    ReportPage page(device, painter, Issued(today), total, wraps);
    layout(page);
    // Finish comes before the count is read, so that the last page is complete by then.
    page.Finish();
    total = page.PageCount();
    painter.restore();
  }
  return painter.end();
}

QByteArray Document(const QString& title, const QString& processors, QDate from, QDate to, QDate today,
                    const std::function<void(ReportPage&)>& layout) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer lives in its own block and is gone before the bytes are returned. It writes to
    // the buffer, which in turn fills the byte array, so the three must be declared in this order.
    QPdfWriter writer(&buffer);
    // The format, page layout and resolution must be in place before PaintDocument begins its
    // painter, since the first page is laid out from them.
    SetUpArchivedPdf(writer, title, processors, PeriodText(from, to));
    PaintDocument(writer, today, layout);
  }
  return bytes;
}

// Either part may be missing. Joining only the parts that exist avoids a blank line in the cell,
// and with neither the cell is empty.
QString NoteAndAction(const StripRecord& strip, const StripAction& action) {
  QStringList parts;
  if (!strip.note.empty()) parts << Q(strip.note);
  if (const std::string text = ActionText(action); !text.empty()) parts << Q(text);
  return parts.join(QLatin1Char('\n'));
}

// The patterns, then the causes numbered one a line: a cell under the
// heading "Posibles causas (a revisar)"; empty when none matches.
QString CausesCell(const LikelyCauses& causes) {
  if (causes.Empty()) return {};
  QStringList lines;
  QStringList patterns;
  for (const std::string& p : causes.patterns) patterns << Q(p);
  // The patterns share one line that ends in a colon and leads into the causes: patterns A and B
  // with two causes give "A; B:", then "1. ..." and "2. ...", three lines in all.
  if (!patterns.isEmpty()) lines << patterns.join(QStringLiteral("; ")) + QLatin1Char(':');
  for (std::size_t i = 0; i < causes.causes.size(); ++i) lines << QStringLiteral("%1. %2").arg(i + 1).arg(Q(causes.causes[i]));
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Returns positions in the history rather than copies, so that a caller can use the same index for
// the strip, its control result and its action. They hold as long as the history's vectors are not
// changed.
PeriodItems ItemsOfPeriod(const ProcessorHistory& history, QDate from, QDate to) {
  const std::string fromDay = from.toString(Qt::ISODate).toStdString();
  const std::string toDay = to.toString(Qt::ISODate).toStdString();
  // Both ends count: a strip of the first or of the last day belongs to the period.
  const auto inside = [&](const std::string& day) { return day >= fromDay && day <= toDay; };
  PeriodItems items;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    if (inside(history.strips[i].Day())) items.strips.push_back(i);
  }
  for (std::size_t i = 0; i < history.events.size(); ++i) {
    // Only the ten characters of the date are compared. With its time attached, an event on the
    // last day, such as "2026-12-21T18:00", would sort after "2026-12-21" and be left out.
    if (inside(history.events[i].at.substr(0, 10))) items.events.push_back(i);
  }
  return items;
}

namespace {

// The signatures of one processor: null when the caller gave none (the
// empty lines to sign by hand).
const std::vector<SignatureReview>* SignaturesOf(const ReportSignatures* signatures, RecordId processor) {
  // Tells two cases apart: no signatures given at all is null, while signatures given but none for
  // this processor is a pointer to this empty list. It is static because the pointer outlives the
  // call.
  static const std::vector<SignatureReview> none;
  if (!signatures) return nullptr;
  const auto found = signatures->find(processor);
  return found == signatures->end() ? &none : &found->second;
}

// The processor's name, the period, its details and its limits.
void WriteProcessorHead(ReportPage& page, const ProcessorHistory& history, QDate from, QDate to) {
  const QString period = PeriodText(from, to);
  page.SetHead(Q(history.processor.name), period);
  page.Text(QStringLiteral("Control de calidad del procesado: %1").arg(Q(history.processor.name)), 16, true);
  page.Text(QStringLiteral("Periodo: %1").arg(period), 11);
  const Processor& p = history.processor;
  // Details left blank in the processor's record are skipped, and the line itself is dropped when
  // none is filled in.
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

}

// The baselines that apply within the period, each with why it was set and
// the crossovers that shift it.
void WriteBaselines(ReportPage& page, const ProcessorHistory& history, const std::string& fromDay,
                    const std::string& toDay) {
  page.Text(QStringLiteral("Referencias"), 12, true);
  bool anyBaseline = false;
  for (std::size_t i = 0; i < history.periods.size(); ++i) {
    const BaselinePeriod& b = history.periods[i];
    // The last baseline applies to every later day: no sentinel day, which a
    // period in the last year would compare after.
    const bool last = i + 1 == history.periods.size();
    // A baseline holds from its first day until the day before the next one's, which relies on the
    // periods being in order of date. With baselines from 1 January and 10 March, a report from 10
    // March skips the first, since the second already applies on that day; a report from 9 March
    // lists both.
    if (b.baseline.firstDay > toDay || (!last && history.periods[i + 1].baseline.firstDay <= fromDay)) continue;
    anyBaseline = true;
    page.Text(QStringLiteral("Referencia %1, desde el %2: pasos velocidad %3, alto %4, bajo %5; %6")
                  .arg(history.BaselineNumber(b.record.id))
                  .arg(ReportDay(b.baseline.firstDay))
                  .arg(b.baseline.steps.speed)
                  .arg(b.baseline.steps.high)
                  .arg(b.baseline.steps.low)
                  .arg(References(b.baseline.reference)),
              9);
    page.Text(QStringLiteral("  Motivo: %1")
                  .arg(b.record.reason.empty() ? QStringLiteral("no registrado") : Q(b.record.reason)),
              9);
    // Each crossover shifts the reference further: what holds from its day on.
    ReferenceValues inForce = b.baseline.reference;
    // The shifts add up, so they must be taken in their stored order: speed shifts of +10 and then
    // -4 thousandths leave the reference 10 and then 6 above its start. Shifts dated outside the
    // period are listed too, because the later values build on them.
    for (const ControlPeriod::Shift& shift : b.shifts) {
      inForce.fog += shift.by.fog;
      inForce.speed += shift.by.speed;
      inForce.contrast += shift.by.contrast;
      page.Text(QStringLiteral("  cruce de lote del %1: desplaza base+velo %2, IV %3, IC %4; "
                               "referencia desde ese día: %5")
                    .arg(ReportDay(shift.day), SignedDensity(shift.by.fog), SignedDensity(shift.by.speed),
                         SignedDensity(shift.by.contrast), References(inForce)),
                9);
    }
  }
  if (!anyBaseline) page.Text(QStringLiteral("Sin referencia en el periodo."), 9);
  page.Space(6);

}

void WriteCharts(ReportPage& page, const ProcessorHistory& history, QDate from, QDate to) {
  // The charts, as vectors: made only to be painted, the counting pass
  // needs no more than their notes.
  std::optional<ControlCharts> charts;
  // Making the charts is the costly part, so only the drawing pass does it.
  if (page.Drawing()) charts.emplace().SetHistory(&history, from, to);
  // Both sources must yield the same notes, because the notes decide the height of the charts and
  // the number of lines below them, and with that the page count.
  const std::vector<ControlCharts::GuideNote> notes =
      charts ? charts->Notes() : ControlCharts::NotesOf(history, from, to);
  const double notesHeight = double(notes.size()) * page.Points(9);
  const double legendHeight = LegendHeight(page);
  // The charts get what the legend and the notes leave, but the notes can claim at most a third of
  // the space, and the height stops at 0.95 of the width. With 900 units left, a legend of 60 and
  // notes of 400, the notes count as 300 and the charts get 540, if the width allows it.
  const double chartsHeight = std::min(page.Remaining() - legendHeight - std::min(notesHeight, page.Remaining() / 3),
                                       page.Width() * 0.95);
  page.Need(chartsHeight);
  // Y is read after Need, so the rectangle starts where the layout really stands once the space
  // has been asked for.
  if (charts) PaintCharts(*charts, page.Painter(), QRectF(0, page.Y(), page.Width(), chartsHeight));
  // Runs on both passes: the counting pass paints no charts but must use up the same height.
  page.Advance(chartsHeight);
  // The tags over the charts' lines, in full.
  for (const ControlCharts::GuideNote& note : notes) page.Text(note.text, 8, false, kEventColor);
  page.Space(4);
  PaintLegend(page);

}

void WriteStripsTable(ReportPage& page, const ProcessorHistory& history, const PeriodItems& items,
                      const std::vector<StripAction>& actions) {
  // The strips of the period: a strip set aside greyed with its reason, a
  // result that asks for an action with the action's state.
  page.NewPage();
  page.Text(QStringLiteral("Tiras del periodo"), 12, true);
  if (items.strips.empty()) {
    page.Text(QStringLiteral("Ninguna tira en el periodo."), 9);
  } else {
    // Counted from zero, this is the "Estado" column, the one that gets the colour. It has to move
    // along if a column is added before it.
    constexpr int kStatusColumn = 7;
    // Nine headings, nine widths that add up to 1, and nine cells in each row below: the three
    // lists must change together.
    page.StartTable({QStringLiteral("Tira"), QStringLiteral("Fecha"), QStringLiteral("Operador"),
                     QStringLiteral("Base+velo"), QStringLiteral("IV"), QStringLiteral("IC"),
                     QStringLiteral("Grad. medio"), QStringLiteral("Estado"), QStringLiteral("Nota y acción")},
                    {0.04, 0.14, 0.1, 0.1, 0.1, 0.1, 0.06, 0.16, 0.2});
    // One index reads three lists in parallel: the strips, their control results and their
    // actions.
    for (const std::size_t i : items.strips) {
      const StripRecord& s = history.strips[i];
      const std::optional<StripControl>& c = history.control[i];
      const auto value = [&](const IndexControl& index) {
        return QStringLiteral("%1 (%2)").arg(Density(index.value), Signed(index.difference));
      };
      RowLook look;
      look.greyed = s.Excluded();
      // A strip set aside is greyed and gets no status colour, so it cannot be mistaken for a
      // judged one.
      if (!look.greyed) {
        look.fill = StatusColor(c).lighter(170);
        look.filledCell = kStatusColumn;
      }
      // Without a control result the three indices show a dash. The average gradient still
      // appears, because it is worked out from the strip's own readings.
      page.TableRow({QString::number(s.id), ReportMinute(s.takenAt), Q(s.operatorName),
                     c ? value(c->fog) : QStringLiteral("-"), c ? value(c->speed) : QStringLiteral("-"),
                     c ? value(c->contrast) : QStringLiteral("-"),
                     Q(AverageGradientText(ComputeMethodTexts(s.readings)[static_cast<std::size_t>(ResultField::Ic3)])),
                     StatusOf(s, c), NoteAndAction(s, actions[i])},
                    look);
    }
  }
  page.Space(10);

}

void WriteActionList(ReportPage& page, const ProcessorHistory& history, const std::vector<StripAction>& actions,
                     const std::string& fromDay, const std::string& toDay, const CausesTable& causes) {
  // Every action still open by the end of the period, from before it too
  // (each waits for a strip in control with no run rule firing), and every
  // strip of the period that needs an action and has none written down.
  page.Text(QStringLiteral("Acciones abiertas y tiras sin acción registrada"), 12, true);
  // The table is started at the first row that qualifies, so a period with nothing to list shows
  // the closing sentence instead of an empty table.
  bool anyListed = false;
  for (std::size_t i = 0; i < history.strips.size(); ++i) {
    const StripRecord& s = history.strips[i];
    const StripAction& a = actions[i];
    // Strips after the period are dropped here, but earlier ones go on: an old action may still
    // have been open when the period ended.
    if (a.state == ActionState::None || s.Day() > toDay) continue;
    // An action closed after the period counts as open, so the report shows the state at its end:
    // with a period up to 2025-12-31, one closed on 2026-01-05 is still listed.
    const bool openAtEnd = a.closedAt.empty() || a.closedAt.substr(0, 10) > toDay;
    // Unlike the open actions, a missing note only matters for strips within the period.
    const bool unrecorded = !a.noted && s.Day() >= fromDay;
    if (!openAtEnd && !unrecorded) continue;
    if (!anyListed) {
      page.StartTable({QStringLiteral("Tira"), QStringLiteral("Fecha"), QStringLiteral("Estado"),
                       QStringLiteral("Nota y acción"), QString::fromUtf8(kCausesHeading)},
                      {0.06, 0.13, 0.15, 0.3, 0.36});
    }
    anyListed = true;
    // The fill goes to cell 2, counted from zero, which is the status column of this table.
    page.TableRow({QString::number(s.id), ReportMinute(s.takenAt), Q(StatusText(history.control[i])),
                   NoteAndAction(s, a), CausesCell(CausesOf(history, i, causes))},
                  {StatusColor(history.control[i]).lighter(170), 2, false});
  }
  if (!anyListed) page.Text(QStringLiteral("Ninguna acción abierta ni tira sin acción registrada."), 9);
  page.Space(10);

}

void WriteMissingDays(ReportPage& page, const ProcessorHistory& history, const std::string& fromDay,
                      const std::string& toDay, QDate today) {
  // The working days without a counted strip, up to today: a later day is
  // not due yet.
  page.Text(QStringLiteral("Días de trabajo sin tira"), 12, true);
  // The smaller ISO text is the earlier day: for a period up to 31 December seen on 10 December
  // the search ends on the 10th. Without a valid today the whole period is searched.
  const std::string lastDay = today.isValid() ? std::min(toDay, today.toString(Qt::ISODate).toStdString()) : toDay;
  QStringList missing;
  // A period that lies wholly in the future has its last due day before its first day. The search
  // is skipped then and no day is reported missing.
  if (fromDay <= lastDay) {
    for (const std::string& day : MissingDays(history, fromDay, lastDay)) missing << DayWithWeekday(day);
  }
  page.Text(missing.isEmpty() ? QStringLiteral("Ninguno: cada día de trabajo del periodo tiene su tira.")
                              : missing.join(QStringLiteral(", ")) + QLatin1Char('.'),
            9);
  page.Space(10);

}

void WriteEvents(ReportPage& page, const ProcessorHistory& history, const PeriodItems& items) {
  page.Text(QStringLiteral("Sucesos del periodo"), 12, true);
  // The number comes from the history, not from the place in this list, so the first event of a
  // period may well be S5.
  for (const std::size_t i : items.events) {
    const EventRecord& e = history.events[i];
    page.Text(QStringLiteral("S%1  %2  %3%4")
                  .arg(history.EventNumber(e.id))
                  .arg(ReportMinute(e.at),
                       QString::fromUtf8(EventKindText(e.kind)),
                       e.text.empty() ? QString() : QStringLiteral(": ") + Q(e.text)),
              9);
  }
  if (items.events.empty()) page.Text(QStringLiteral("Ningún suceso en el periodo."), 9);
  // The history's problems are written whatever the period is, since they carry no test of their
  // day here.
  for (const std::string& problem : history.problems) page.Text(QStringLiteral("Aviso: ") + Q(problem), 9);

}

// One processor's pages, from the top of the page the layout is on.
void WriteProcessor(ReportPage& page, const ProcessorHistory& history, QDate from, QDate to,
                    QDate today, const CausesTable& causes, const ReportSignatures* signatures) {
  const std::string fromDay = from.toString(Qt::ISODate).toStdString();
  const std::string toDay = to.toString(Qt::ISODate).toStdString();
  WriteProcessorHead(page, history, from, to);
  WriteBaselines(page, history, fromDay, toDay);
  WriteCharts(page, history, from, to);
  // The strips of the period, and the actions' states they are shown with.
  std::vector<StripAction> actions = CorrectiveActions(history);
  // The tables below index this list by strip. The resize guarantees an entry for each one, and
  // any that it adds has the default state.
  actions.resize(history.strips.size());  // one per strip, whatever comes back
  const PeriodItems items = ItemsOfPeriod(history, from, to);
  WriteStripsTable(page, history, items, actions);
  WriteActionList(page, history, actions, fromDay, toDay, causes);
  WriteMissingDays(page, history, fromDay, toDay, today);
  WriteEvents(page, history, items);
  WriteSignatureBlock(page, SignaturesOf(signatures, history.processor.id), from, to);
}

QString SpreadText(const ProcessorSummary::Spread& spread) {
  // No mean leaves a single dash for the whole cell; a mean without a deviation keeps the mean and
  // puts the dash after the slash.
  if (!spread.mean) return QStringLiteral("-");
  return QStringLiteral("%1 / %2").arg(Signed(*spread.mean),
                                       spread.deviation ? Density(*spread.deviation, 2) : QStringLiteral("-"));
}

// The first page of the report of every processor: a line of figures for
// each, then its out-of-control strips with their notes.
void WriteSummary(ReportPage& page, const std::vector<ProcessorHistory>& histories, QDate from, QDate to,
                  QDate today, const CausesTable& causes, const ReportSignatures* signatures) {
  const std::string fromDay = from.toString(Qt::ISODate).toStdString();
  const std::string toDay = to.toString(Qt::ISODate).toStdString();
  // Not cut to the end of the period as in WriteMissingDays: SummaryOf receives the period's last
  // day as well as this one.
  const std::string lastDue = today.isValid() ? today.toString(Qt::ISODate).toStdString() : toDay;
  page.SetHead(QStringLiteral("Resumen de las procesadoras"), PeriodText(from, to));
  page.Text(QStringLiteral("Control de calidad del procesado: resumen de las procesadoras"), 16, true);
  page.Text(QStringLiteral("Periodo: %1").arg(PeriodText(from, to)), 11);
  page.Text(QStringLiteral("Diferencias con la referencia: media / desviación típica."), 9);
  page.Space(6);
  std::vector<ProcessorSummary> summaries;
  // The summaries are built in the order of the histories, and both loops below pair them by
  // index.
  for (const ProcessorHistory& h : histories) summaries.push_back(SummaryOf(h, fromDay, toDay, lastDue, causes));
  page.StartTable({QStringLiteral("Procesadora"), QStringLiteral("Tiras (apartadas)"),
                   QStringLiteral("Días sin tira"), QStringLiteral("En control"), QStringLiteral("Atención"),
                   QStringLiteral("Fuera de control"), QStringLiteral("IV"), QStringLiteral("IC"),
                   QStringLiteral("Base+velo")},
                  {0.17, 0.1, 0.08, 0.08, 0.08, 0.09, 0.14, 0.13, 0.13});
  for (std::size_t i = 0; i < histories.size(); ++i) {
    const ProcessorSummary& s = summaries[i];
    // The cells follow the headings: speed, contrast and then base+fog, not the order used in the
    // other texts.
    page.TableRow({Q(histories[i].processor.name), QStringLiteral("%1 (%2)").arg(s.strips).arg(s.excluded),
                   QString::number(s.missingDays), QString::number(s.inControl), QString::number(s.warning),
                   QString::number(s.outOfControl), SpreadText(s.speed), SpreadText(s.contrast),
                   SpreadText(s.fog)});
  }
  page.Space(10);
  // Every strip beyond the warning or the action limit, with what was done
  // and whether the next strips bore it out.
  page.Text(QStringLiteral("Tiras que necesitan acción"), 12, true);
  for (std::size_t i = 0; i < histories.size(); ++i) {
    const ProcessorSummary& s = summaries[i];
    page.Text(Q(histories[i].processor.name), 10, true);
    if (s.needingAction.empty()) page.Text(QStringLiteral("  Ninguna."), 9);
    for (const ProcessorSummary::ActionStrip& strip : s.needingAction) {
      // A strip with no note is drawn in the out-of-control colour even if it only reached the
      // warning level, so that it stands out. One with a note keeps its own level's colour,
      // darkened further, and shows the note before the action's state.
      const bool unrecorded = strip.note.empty();
      page.Text(QStringLiteral("  %1, tira %2, %3: %4")
                    .arg(ReportMinute(strip.takenAt))
                    .arg(strip.id)
                    .arg(QString::fromUtf8(LevelText(strip.level)),
                         unrecorded ? Q(strip.action) : Q(strip.note) + QStringLiteral("; ") + Q(strip.action)),
                9, false, LevelColor(unrecorded ? Level::OutOfControl : strip.level).darker(unrecorded ? 130 : 160));
      if (!strip.causes.Empty()) {
        QStringList list;
        for (const std::string& cause : strip.causes.causes) list << Q(cause);
        page.Text(QStringLiteral("    %1 %2.").arg(Q(CausesHeading(strip.causes)), list.join(QStringLiteral("; "))), 8);
      }
    }
  }
  // The signature summary appears only when signatures were given. Each processor then gets a
  // list, possibly empty but not null, and the pointers stay valid because they lead to the
  // caller's map or to the static empty list.
  if (signatures) {
    std::vector<std::pair<QString, const std::vector<SignatureReview>*>> signedBy;
    for (const ProcessorHistory& h : histories) {
      signedBy.emplace_back(Q(h.processor.name), SignaturesOf(signatures, h.processor.id));
    }
    WriteSignedSummary(page, signedBy, from, to);
  }
  // Null asks for the empty lines to sign by hand: the reviews belong to single processors, and
  // this page covers all of them.
  WriteSignatureBlock(page, nullptr, from, to);
}

}  // namespace

namespace {

// The pages of one processor's report, and of every processor's: the same
// whether they go to a PDF or to a printer. The layout holds references to
// the caller's arguments: used before they go.
std::function<void(ReportPage&)> OneLayout(const ProcessorHistory& history, QDate from, QDate to, QDate today,
                                           const CausesTable& causes, const ReportSignatures* signatures) {
  return [&history, from, to, today, &causes, signatures](ReportPage& page) {
    WriteProcessor(page, history, from, to, today, causes, signatures);
  };
}

std::function<void(ReportPage&)> AllLayout(const std::vector<ProcessorHistory>& histories, QDate from, QDate to,
                                           QDate today, const CausesTable& causes,
                                           const ReportSignatures* signatures) {
  return [&histories, from, to, today, &causes, signatures](ReportPage& page) {
    WriteSummary(page, histories, from, to, today, causes, signatures);
    for (const ProcessorHistory& h : histories) {
      // Each processor starts on a fresh page, which also keeps the first one off the summary's.
      // With no histories the report is the summary alone.
      page.NewPage();
      WriteProcessor(page, h, from, to, today, causes, signatures);
    }
  };
}

QByteArray OneReport(const ProcessorHistory& history, QDate from, QDate to, QDate today, const CausesTable& causes,
                     const ReportSignatures* signatures) {
  const QString name = Q(history.processor.name);
  // The name serves twice, inside the title and as the list of processors in the metadata.
  return Document(QStringLiteral("Control de calidad: %1").arg(name), name, from, to, today,
                  OneLayout(history, from, to, today, causes, signatures));
}

QByteArray AllReport(const std::vector<ProcessorHistory>& histories, QDate from, QDate to, QDate today,
                     const CausesTable& causes, const ReportSignatures* signatures) {
  QStringList names;
  for (const ProcessorHistory& h : histories) names << Q(h.processor.name);
  return Document(QStringLiteral("Control de calidad de todas las procesadoras"), names.join(QStringLiteral(", ")),
                  from, to, today,
                  AllLayout(histories, from, to, today, causes, signatures));
}

}  // namespace

// Without signatures the null pointer leaves the lines to be signed by hand.
QByteArray ReportPdf(const ProcessorHistory& history, QDate from, QDate to, QDate today,
                     const CausesTable& causes) {
  return OneReport(history, from, to, today, causes, nullptr);
}

QByteArray ReportPdf(const ProcessorHistory& history, const std::vector<SignatureReview>& signatures, QDate from,
                     QDate to, QDate today, const CausesTable& causes) {
  // Wraps the one list in a map, the form the layouts expect. An empty list still counts as given,
  // so it does not bring back the lines for signing by hand. The map is local, which is enough
  // because the report is finished before this returns.
  const ReportSignatures byProcessor{{history.processor.id, signatures}};
  return OneReport(history, from, to, today, causes, &byProcessor);
}

QByteArray ReportPdfAll(const std::vector<ProcessorHistory>& histories, QDate from, QDate to, QDate today,
                        const CausesTable& causes) {
  return AllReport(histories, from, to, today, causes, nullptr);
}

QByteArray ReportPdfAll(const std::vector<ProcessorHistory>& histories, const ReportSignatures& signatures,
                        QDate from, QDate to, QDate today, const CausesTable& causes) {
  return AllReport(histories, from, to, today, causes, &signatures);
}

// Paints the same pages as the PDF of one processor, but on a device the caller has already set
// up: the page size, the resolution and the title are not touched here.
bool PaintReport(QPagedPaintDevice& device, const ProcessorHistory& history,
                 const std::vector<SignatureReview>& signatures, QDate from, QDate to, QDate today,
                 const CausesTable& causes) {
  const ReportSignatures byProcessor{{history.processor.id, signatures}};
  return PaintDocument(device, today, OneLayout(history, from, to, today, causes, &byProcessor));
}

bool PaintReportAll(QPagedPaintDevice& device, const std::vector<ProcessorHistory>& histories,
                    const ReportSignatures& signatures, QDate from, QDate to, QDate today,
                    const CausesTable& causes) {
  return PaintDocument(device, today, AllLayout(histories, from, to, today, causes, &signatures));
}

// The margins of 15 mm leave 180 by 267 mm of the 210 by 297 mm sheet for the report.
QPageLayout ReportPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                     QPageLayout::Millimeter);
}

}  // namespace densilab
