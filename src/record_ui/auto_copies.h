#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <thread>

#include "record/daily_copy.h"
#include "record_ui/copy_settings.h"

class QLabel;
class QWidget;

namespace densilab {

class Clock;
class FilePicker;
class MessageService;
class RecordStore;

// The window's automatic copies of its SQLite record: the day's first write
// starts the day's copy on a thread and connection of its own, so recording
// never waits on it; the status bar's line says when the last one was made
// ("última copia: hoy 07:41"), and the overview's warning says, in red, when
// the last is more than a week old or the folder failed. A failure is never
// a message box: the window goes on recording. Without a settings service
// (or on PostgreSQL, whose server makes the copies) none are made.
class AutoCopies : public QObject {
  Q_OBJECT
 public:
  AutoCopies(RecordStore& store, CopySettingsService* settings, const Clock& clock, QWidget* window);
  ~AutoCopies() override;  // waits for a copy under way: it is never left half-made

  QLabel* StatusLine() const { return status_; }
  QLabel* Warning() const { return warning_; }

  // After each write committed: the day's first makes the day's copy (and
  // after a failed one, the next write tries again).
  void Written();
  // The settings dialog; on PostgreSQL, what makes the copies instead.
  void Configure(FilePicker& picker, MessageService& messages);
  // The status line and the warning afresh (the folder looked at again).
  void Refresh();

 signals:
  // A copy ended, made or failed, and the lines show it.
  void copyEnded();

 private:
  bool Applies() const;
  CopySettings Load() const;
  void Start();
  void Ended(const std::string& folder, const std::string& startedAt, const DailyCopyOutcome& outcome);

  RecordStore& store_;
  CopySettingsService* settings_;
  const Clock& clock_;
  QWidget* window_;
  QLabel* status_;
  QLabel* warning_;
  std::thread worker_;
  bool copying_ = false;
};

}  // namespace densilab
