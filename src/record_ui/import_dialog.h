#pragma once

#include <QDialog>
#include <map>
#include <string>
#include <vector>

class QLabel;
class QTableWidget;

namespace densilab {

// The strip files about to be imported with the time each will be recorded
// at (its file's, at first), for the user to check and correct before
// confirming, newest first, each path after the folder they share. A time
// that cannot be read keeps the dialog open and says so.
class ImportDialog : public QDialog {
  Q_OBJECT
 public:
  struct File {
    std::string path;
    std::string takenAt;  // "2026-12-22T08:15:00", or empty when unknown
  };
  ImportDialog(const QString& processor, const std::vector<File>& files, QWidget* parent);
  // The corrected times, by path, once accepted.
  const std::map<std::string, std::string>& Times() const { return times_; }
  QTableWidget* Table() const { return table_; }

 private:
  void Check();

  std::vector<File> files_;
  std::map<std::string, std::string> times_;
  QTableWidget* table_;
  QLabel* error_;
};

}  // namespace densilab
