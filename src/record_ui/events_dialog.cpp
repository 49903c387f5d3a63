/*
 * Lists a processor's events and lets the user add, edit or delete them, writing each change to
 * the record straight away. The rows are built from history_. Add and Edit both go through Store,
 * while Delete writes by itself after a question. A successful write is followed by reload_ and
 * then Fill, in that order, so that history_ and the rows show what was stored.
 */
#include "record_ui/events_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "record/record_store.h"
#include "record/record_writes.h"
#include "record_ui/event_dialog.h"
#include "record_report/shown_time.h"
#include "strip/message_service.h"

namespace densilab {

// history_ is read through reload_ and not through the parameter, which has been moved from by
// then. This relies on reload_ being declared before history_ in the class.
EventsDialog::EventsDialog(RecordStore& store, MessageService& messages,
                           std::function<const ProcessorHistory*()> reload, QWidget* parent)
    : QDialog(parent), store_(store), messages_(messages), reload_(std::move(reload)), history_(reload_()) {
  setWindowTitle(QStringLiteral("Sucesos"));
  resize(560, 380);
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("sucesos"));
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  const auto button = [&](const QString& text, const char* name, void (EventsDialog::*action)()) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, action);
    buttons->addWidget(b);
  };
  button(QStringLiteral("Añadir…"), "anadir", &EventsDialog::Add);
  button(QStringLiteral("Editar…"), "editar", &EventsDialog::Edit);
  button(QStringLiteral("Borrar"), "borrar", &EventsDialog::Delete);
  buttons->addStretch();
  button(QStringLiteral("Cerrar"), "cerrar", &QDialog::accept);
  layout->addLayout(buttons);
  connect(list_, &QListWidget::itemDoubleClicked, this, &EventsDialog::Edit);
  Fill();
}

void EventsDialog::Fill() {
  // Cleared before the null check, so a reload that returns no history leaves an empty list and
  // not stale rows.
  list_->clear();
  if (history_ == nullptr) return;
  for (const EventRecord& e : history_->events) {
    auto* item = new QListWidgetItem(
        QStringLiteral("%1  %2%3")
            .arg(ShownMinute(e.at),
                 QString::fromUtf8(EventKindText(e.kind)),
                 e.text.empty() ? QString() : QStringLiteral(": ") + QString::fromStdString(e.text)),
        list_);
    // The id travels with the row, so Edit and Delete find the event by it and not by its position
    // or text.
    item->setData(Qt::UserRole, static_cast<qlonglong>(e.id));
  }
}

// Takes the event by value: Edit passes one that lives in history_->events, and reload_ may
// replace that history while this runs.
void EventsDialog::Store(EventRecord event, bool replace) {
  EventDialog dialog(*history_, event, this);
  // The same dialog is shown again after a refused write, so what was typed is still in it.
  // Cancelling is the other way out, with nothing stored.
  while (dialog.exec() == QDialog::Accepted) {
    EventRecord result = dialog.Result();
    // An edit replaces the event, pairs and all, in one transaction.
    const WriteOutcome saved =
        SaveEvent(store_, result, replace ? std::optional<RecordId>(event.id) : std::nullopt);
    if (saved) {
      history_ = reload_();
      Fill();
      return;
    }
    messages_.Show({"No se pudo guardar el suceso: " + saved.reason, "Error en la base de datos",
                    MessageIcon::Exclamation});
  }
}

void EventsDialog::Add() {
  if (history_ == nullptr) return;
  EventRecord e;
  e.processorId = history_->processor.id;
  e.at = store_.Now();  // the record's clock, as every time it writes
  Store(e, false);
}

void EventsDialog::Edit() {
  if (history_ == nullptr || list_->currentItem() == nullptr) return;
  const RecordId id = list_->currentItem()->data(Qt::UserRole).toLongLong();
  for (const EventRecord& e : history_->events) {
    if (e.id == id) return Store(e, true);
  }
}

void EventsDialog::Delete() {
  if (history_ == nullptr || list_->currentItem() == nullptr) return;
  const RecordId id = list_->currentItem()->data(Qt::UserRole).toLongLong();
  const Message question{"¿Borrar el suceso «" + list_->currentItem()->text().toStdString() + "»?",
                         "Borrar suceso", MessageIcon::Question};
  if (messages_.Show(question) != MessageAnswer::Yes) return;
  if (const WriteOutcome deleted = DeleteEvent(store_, id); !deleted) {
    messages_.Show({"No se pudo borrar el suceso: " + deleted.reason, "Error en la base de datos",
                    MessageIcon::Exclamation});
    return;
  }
  history_ = reload_();
  Fill();
}

}  // namespace densilab
