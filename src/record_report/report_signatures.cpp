/*
 * Writes who signed the report's period, under a processor's own pages and in the summary's list.
 * Both writers pick the signatures with SignaturesOfPeriod and hand finished sentences to
 * ReportPage, which wraps them and breaks the pages. A null list means different things to them:
 * the block prints only the two lines to sign by hand, while the summary counts it as unsigned.
 */
#include "record_report/report_signatures.h"

#include <QStringList>

#include "record_report/report_dates.h"
#include "record_report/report_page.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

const QColor kChanged(170, 0, 0);

// "Revisado por Dra. Ruiz, 05/01/2027 10:30 (del 01/12/2026 al 31/12/2026)".
QString SignatureText(const SignatureRecord& s) {
  // Any meaning other than Approved reads as "Revisado".
  const QString meaning = s.meaning == SignatureMeaning::Approved ? QStringLiteral("Aprobado") : QStringLiteral("Revisado");
  // The texts go in by a single arg call, so a "%2" inside a name is not taken for a place to
  // fill.
  return QStringLiteral("%1 por %2, %3 (del %4 al %5)")
      .arg(meaning, Q(s.name), ReportMinute(s.signedAt), ReportDay(s.fromDay), ReportDay(s.toDay));
}

void EmptyLines(ReportPage& page) {
  page.Text(QStringLiteral("Realizado por: ________________________________   Fecha: ____________"), 10);
  page.Space(24);
  page.Text(QStringLiteral("Revisado por: _________________________________   Fecha: ____________"), 10);
}

}  // namespace

// The pointers lead into `reviews`, which must outlive the result and stay unchanged meanwhile.
std::vector<const SignatureReview*> SignaturesOfPeriod(const std::vector<SignatureReview>& reviews, QDate from,
                                                       QDate to) {
  const std::string fromDay = from.toString(Qt::ISODate).toStdString();
  const std::string toDay = to.toString(Qt::ISODate).toStdString();
  std::vector<const SignatureReview*> out;
  for (const SignatureReview& r : reviews) {
    // ISO days sort as text in date order. A signature from 2026-12-01 to 2026-12-31 counts for a
    // report starting on 2026-12-31, since both ends are included.
    if (r.signature.fromDay <= toDay && r.signature.toDay >= fromDay) out.push_back(&r);
  }
  return out;
}

void WriteSignatureBlock(ReportPage& page, const std::vector<SignatureReview>* signatures, QDate from, QDate to) {
  page.Space(30);
  if (!signatures) {
    // Need takes device units, hence Points, while Space takes points. Reserving the height at
    // once keeps the two lines on one page, as Text alone could break between them.
    page.Need(page.Points(108));
    EmptyLines(page);
    return;
  }
  const std::vector<const SignatureReview*> shown = SignaturesOfPeriod(*signatures, from, to);
  // The larger height holds the heading, the notice and both empty lines; the smaller keeps the
  // heading with the first signature, and a long list goes on over the next pages.
  page.Need(page.Points(shown.empty() ? 130 : 60));
  page.Text(QStringLiteral("Firmas"), 12, true);
  if (shown.empty()) {
    page.Text(QStringLiteral("Sin firmar."), 10, false, kChanged);
    page.Space(12);
    EmptyLines(page);
    return;
  }
  for (const SignatureReview* r : shown) {
    page.Text(SignatureText(r->signature), 10, true);
    if (!r->signature.comment.empty()) page.Text(QStringLiteral("Comentario: ") + Q(r->signature.comment), 9);
    if (r->Changed()) {
      page.Text(QStringLiteral("Modificado después de la firma: %1 %2 en el historial.")
                    .arg(r->changes.size())
                    .arg(r->changes.size() == 1 ? QStringLiteral("cambio") : QStringLiteral("cambios")),
                9, false, kChanged);
    }
    page.Space(6);
  }
}

void WriteSignedSummary(ReportPage& page,
                        const std::vector<std::pair<QString, const std::vector<SignatureReview>*>>& processors,
                        QDate from, QDate to) {
  page.Space(10);
  page.Text(QStringLiteral("Firmas del periodo"), 12, true);
  for (const auto& [name, signatures] : processors) {
    const std::vector<const SignatureReview*> shown =
        signatures ? SignaturesOfPeriod(*signatures, from, to) : std::vector<const SignatureReview*>{};
    if (shown.empty()) {
      page.Text(QStringLiteral("%1: sin firmar.").arg(name), 9, false, kChanged);
      continue;
    }
    QStringList parts;
    for (const SignatureReview* r : shown) {
      // Only the first letter is lowered, "Revisado por Dra. Ruiz" to "revisado por Dra. Ruiz", so
      // names keep their capitals within the sentence.
      parts << SignatureText(r->signature).toLower().left(1) + SignatureText(r->signature).mid(1) +
                   (r->Changed() ? QStringLiteral(", modificado después de la firma") : QString());
    }
    page.Text(QStringLiteral("%1: %2.").arg(name, parts.join(QStringLiteral("; "))), 9);
  }
}

}  // namespace densilab
