#include "record_ui/signatures_view.h"

#include <QHeaderView>
#include <algorithm>
#include <set>

#include "control/review_period.h"
#include "control/review_texts.h"
#include "control/signed_changes.h"
#include "record/history_load.h"
#include "record/review_load.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

const QColor kChanged(170, 0, 0);

}  // namespace

SignaturesView::SignaturesView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("firmas"));
  setColumnCount(kColumns);
  // What says whether it still holds comes before the details: seen without scrolling.
  setHeaderLabels({QStringLiteral("Firmado"), QStringLiteral("Procesadora"), QStringLiteral("Nombre"),
                   QStringLiteral("Significado"), QStringLiteral("Estado"), QStringLiteral("Periodo"),
                   QStringLiteral("Lo que tenía"), QStringLiteral("Usuario"), QStringLiteral("Comentario")});
  setRootIsDecorated(true);
  setWordWrap(false);
  setUniformRowHeights(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  header()->setStretchLastSection(true);
}

std::string SignaturesView::Fill(RecordStore& store, const std::vector<Processor>& processors) {
  clear();
  std::string failure;
  struct Row {
    std::string at;
    RecordId changeId;
    QTreeWidgetItem* item;
  };
  std::vector<Row> rows;
  for (const Processor& p : processors) {
    HistoryLoad history = LoadHistory(store, p);
    if (!history.history) {
      failure = history.error;
      continue;
    }
    const ReviewLoad review = LoadReview(store, *history.history);
    if (!review.error.empty()) {
      failure = review.error;
      continue;
    }
    std::set<RecordId> standing;
    for (const SignatureReview& r : StandingChanges(review.reviews)) standing.insert(r.signature.changeId);
    for (const SignatureReview& r : review.reviews) {
      const SignatureRecord& s = r.signature;
      const std::string login = s.login + (s.role.empty() ? "" : (s.login.empty() ? "rol " : ", rol ") + s.role);
      QString state;
      if (r.Changed()) {
        state = QString::fromUtf8(kChangedAfterSigning) +
                (standing.count(s.changeId) ? QString() : QStringLiteral("; firmado de nuevo después"));
      }
      auto* item = new QTreeWidgetItem(
          QStringList{Q(DayAndMinute(s.signedAt)), Q(p.name), Q(s.name), Q(SignatureMeaningCode(s.meaning)), state,
                            Q("del " + ShownDay(s.fromDay) + " al " + ShownDay(s.toDay)), Q(SignatureCountsText(s)),
                            Q(login), Q(s.comment)});
      item->setToolTip(Comment, Q(s.comment));  // a long one, whole
      rows.push_back({s.signedAt, s.changeId, item});
      if (!r.Changed()) continue;
      item->setForeground(State, kChanged);
      // Under it, the rows of the change log that changed its period.
      for (const ChangeRecord& c : r.changes) {
        auto* row = new QTreeWidgetItem(item, QStringList{Q(ChangeLine(c))});
        row->setForeground(0, kChanged);
      }
    }
  }
  // Every processor's signatures in the order signed.
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.at != b.at ? a.at < b.at : a.changeId < b.changeId; });
  for (const Row& row : rows) {
    addTopLevelItem(row.item);
    // Only an item in the tree spans: a change-log row as wide as the view.
    for (int i = 0; i < row.item->childCount(); ++i) row.item->child(i)->setFirstColumnSpanned(true);
  }
  // Fitted to the signatures alone, collapsed: a change-log row under one
  // spans the columns and would widen the first.
  for (int column = 0; column < Comment; ++column) resizeColumnToContents(column);
  expandAll();
  return failure;
}

}  // namespace densilab
