/*
 * Provides the drive, folder and file lists and the folder tests behind them. A DirectoryList
 * holds the current folder and announces a new one through pathChanged; a FileList shows the strip
 * files of the folder it is given; a DriveList reports the user's choice of a root. The three do
 * not know each other, so their owner connects them. Each Refresh re-reads its source and keeps
 * the current path or drive.
 */
#include "ui/file_browser.h"

#include <QDir>
#include <QFileInfo>

#include "strip/strip_file_names.h"

namespace densilab {

QStringList StripFileNames(const QString& folder) {
  // Names that start with a dot are strip files like any other.
  QStringList names;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System,
                                                    QDir::Name | QDir::IgnoreCase)) {
    if (IsStripFileName(name.toStdString())) names << name;
  }
  return names;
}

bool IsListableFolder(const QString& path) {
  const QFileInfo info(path);
  // Reading lists the names, and the execute right lets the program reach what is inside.
  return info.isDir() && info.isReadable() && info.isExecutable();
}

DriveList::DriveList(const VolumeSource& volumes, QWidget* parent)
    : QComboBox(parent), volumes_(volumes) {
  Refresh();
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!refreshing_ && index >= 0) emit driveChanged(itemText(index));
  });
}

void DriveList::Refresh() {
  const QString chosen = currentText();
  // clear and addItems move the current index, and this flag keeps the handler from reporting
  // those moves as a choice.
  refreshing_ = true;
  clear();
  addItems(volumes_.Roots());
  if (!chosen.isEmpty()) {
    // A chosen volume that has gone is put back, so the choice survives.
    if (findText(chosen) < 0) addItem(chosen);
    setCurrentIndex(findText(chosen));
  }
  refreshing_ = false;
}

void DriveList::ChooseDriveOf(const QString& path) {
  // The volume whose root is the longest leading part of the path.
  QString best;
  for (int i = 0; i < count(); ++i) {
    const QString root = itemText(i);
    // The added slash keeps "/media/usb" from matching "/media/usb2/x".
    const QString prefix = root.endsWith('/') ? root : root + '/';
    if ((path == root || path.startsWith(prefix)) && root.size() > best.size()) best = root;
  }
  refreshing_ = true;
  // No match gives index -1, which leaves no drive chosen.
  setCurrentIndex(findText(best));
  refreshing_ = false;
}

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The path is copied out first, because SetPath clears the list and deletes this item.
    if (item != nullptr) SetPath(item->data(Qt::UserRole).toString());
  });
}

bool DirectoryList::SetPath(const QString& path) {
  if (!IsListableFolder(path)) return false;
  // Links and ".." are resolved, so Refresh can split the path into real folders.
  path_ = QDir(path).canonicalPath();
  Refresh();
  emit pathChanged(path_);
  return true;
}

void DirectoryList::Refresh() {
  clear();
  if (path_.isEmpty()) return;
  // The way down from the root, each folder indented one step more.
  QStringList parts = path_.split('/', Qt::SkipEmptyParts);
  QString folder = QStringLiteral("/");
  auto add = [this](const QString& text, const QString& target, int depth) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + text, this);
    item->setData(Qt::UserRole, target);
    return item;
  };
  // For "/srv/tiras" the rows are "/", "srv" and "tiras", indented 0, 2 and 4 blanks, and the
  // subfolders by 6.
  QListWidgetItem* current = add(QStringLiteral("/"), folder, 0);
  for (int i = 0; i < parts.size(); ++i) {
    folder = QDir(folder).filePath(parts[i]);
    current = add(parts[i], folder, i + 1);
  }
  setCurrentItem(current);
  const QStringList subfolders =
      QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& sub : subfolders) add(sub, QDir(path_).filePath(sub), parts.size() + 1);
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit fileClicked(item->text()); });
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { emit fileDoubleClicked(item->text()); });
}

void FileList::SetPath(const QString& path) {
  path_ = path;
  Refresh();
}

void FileList::Refresh() {
  clear();
  if (path_.isEmpty()) return;
  addItems(StripFileNames(path_));
}

}  // namespace densilab
