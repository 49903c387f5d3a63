#pragma once

#include <QDialog>
#include <functional>

#include "control/processor_history.h"

class QListWidget;

namespace densilab {

class MessageService;
class RecordStore;

// The processor's events: add, edit and delete. Each change is stored at
// once, in one transaction; a refused one says why and loses nothing typed.
class EventsDialog : public QDialog {
  Q_OBJECT
 public:
  // `reload` reads the history again after a change and returns it.
  EventsDialog(RecordStore& store, MessageService& messages,
               std::function<const ProcessorHistory*()> reload, QWidget* parent);
  QListWidget* List() const { return list_; }
  void Add();
  void Edit();
  void Delete();

 private:
  void Fill();
  // Edits `event` until it is stored or the user gives up.
  void Store(EventRecord event, bool replace);

  RecordStore& store_;
  MessageService& messages_;
  std::function<const ProcessorHistory*()> reload_;
  const ProcessorHistory* history_;
  QListWidget* list_;
};

}  // namespace densilab
