#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "strip/reading_table.h"
#include "strip/result_fields.h"
#include "strip/strip_window.h"
#include "workspace/strip_workspace.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace densilab {

class DirectoryList;
class DriveList;
class FileList;
class FileService;
class GraphOutput;
class ImageCanvas;
class MessageService;
class PlotArea;
class VolumeSource;

// The services the window calls, all required; the program's entry point
// hands in the platform's, a test its fakes.
struct Form1Services {
  MessageService* messages = nullptr;
  FileService* files = nullptr;
  GraphOutput* graph = nullptr;
  const VolumeSource* volumes = nullptr;
  QString startFolder;  // the current folder when empty
};

// The one window. It builds the widgets and hands the workspace its
// services; its boxes are views of the workspace's readings and results,
// and every button runs one of the workspace's commands.
class Form1 : public QWidget, public StripWindow {
 public:
  explicit Form1(Form1Services services = {});
  ~Form1() override;

  std::string FileName() const override;
  void SetFileName(const std::string& name) override;
  std::string Directory() const override;
  void SetTitle(const std::string& title) override;
  void RefreshLists() override;

  const ReadingTable& Table() const { return workspace_->Table(); }
  const ResultFields& Results() const { return workspace_->Results(); }
  const ImageCanvas& Canvas() const { return workspace_->Canvas(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void CreateReadingColumn();
  void CreatePlotArea();
  void CreateResultGrid();
  void CreateButtons();
  void CreateFileArea();
  void CreateWorkspace();
  void BindModel();
  void ConnectLists();
  void SetFocusOrder();
  void DriveChanged(const QString& root);

  QLabel* NewLabel(const char* name, const QString& caption, int left, int top, int width,
                   int height, Qt::Alignment alignment, const QFont& font);
  QLabel* NewLabel(const char* name, const QString& caption, int left, int top, int width,
                   int height, Qt::Alignment alignment);

  Form1Services services_;
  std::unique_ptr<StripWorkspace> workspace_;

  std::array<QLineEdit*, ReadingTable::kRows> valor_{};
  std::array<QLineEdit*, kResultFieldCount> resultBoxes_{};
  std::array<QPushButton*, 6> methodButtonWidgets_{};
  PlotArea* grafica_ = nullptr;
  DriveList* drive1_ = nullptr;
  DirectoryList* dir1_ = nullptr;
  FileList* file1_ = nullptr;
  QLineEdit* text1_ = nullptr;
};

}  // namespace densilab
