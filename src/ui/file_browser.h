#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

#include "ui/volume_source.h"

namespace densilab {

// The names in a folder that the file list shows: its strip files (see
// IsStripFileName), in name order.
QStringList StripFileNames(const QString& folder);

// Whether a folder exists and can be listed; a drive whose root cannot be
// listed is not ready.
bool IsListableFolder(const QString& path);

// Drive1: the drive list. `driveChanged` follows the user's choice only.
class DriveList : public QComboBox {
  Q_OBJECT
 public:
  DriveList(const VolumeSource& volumes, QWidget* parent);
  QString CurrentDrive() const { return currentText(); }
  // Reads the drives again and keeps the chosen one chosen.
  void Refresh();
  // Chooses the drive holding `path`, without raising driveChanged.
  void ChooseDriveOf(const QString& path);

 signals:
  void driveChanged(const QString& root);

 private:
  const VolumeSource& volumes_;
  bool refreshing_ = false;
};

// Dir1: the folders on the way to the current folder, then its subfolders.
// Opening one (double-click or Enter) makes it the current folder.
class DirectoryList : public QListWidget {
  Q_OBJECT
 public:
  explicit DirectoryList(QWidget* parent);
  QString Path() const { return path_; }
  // Fails, changing nothing, when the folder cannot be listed.
  bool SetPath(const QString& path);
  void Refresh();

 signals:
  void pathChanged(const QString& path);

 private:
  QString path_;
};

// File1: the names in its folder that match "*.qcw".
class FileList : public QListWidget {
  Q_OBJECT
 public:
  explicit FileList(QWidget* parent);
  QString Path() const { return path_; }
  void SetPath(const QString& path);
  void Refresh();

 signals:
  void fileClicked(const QString& name);
  void fileDoubleClicked(const QString& name);

 private:
  QString path_;
};

}  // namespace densilab
