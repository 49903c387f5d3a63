/*
 * Runs the desktop's file dialogs, each starting in the home folder, and converts the chosen paths
 * from QString to std::string. A cancelled dialog gives an empty list from StripFiles and nullopt
 * from the other two.
 */
#include "platform/qt_file_picker.h"

#include <QDir>
#include <QFileDialog>

namespace densilab {

std::vector<std::string> QtFilePicker::StripFiles(QWidget* parent) {
  std::vector<std::string> paths;
  // Both cases of the extension are listed, for systems that match names by case.
  for (const QString& file : QFileDialog::getOpenFileNames(parent, QStringLiteral("Importar tiras"), QDir::homePath(),
                                                           QStringLiteral("Tiras (*.qcw *.QCW);;Todos (*)"))) {
    paths.push_back(file.toStdString());
  }
  return paths;
}

std::optional<std::string> QtFilePicker::Folder(QWidget* parent, const QString& title) {
  const QString folder = QFileDialog::getExistingDirectory(parent, title, QDir::homePath());
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

std::optional<std::string> QtFilePicker::SaveFile(QWidget* parent, const QString& title, const QString& filter,
                                                  const QString& suggestedName) {
  // Joining the suggested name to the home folder sets both where the dialog opens and the name
  // filled in.
  const QString file = QFileDialog::getSaveFileName(parent, title, QDir::home().filePath(suggestedName), filter);
  if (file.isEmpty()) return std::nullopt;
  return file.toStdString();
}

}  // namespace densilab
