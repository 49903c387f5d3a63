#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "strip/method_buttons.h"
#include "strip/reading_table.h"
#include "strip/result_fields.h"
#include "strip/strip_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace densilab {

class CanvasCurvePlot;
class DirectoryList;
class DriveList;
class FileList;
class FileService;
class GraphExport;
class GraphOutput;
class ImageCanvas;
class MessageService;
class PlotArea;
class PlotMarkers;
class QualityMethods;
class StripFile;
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

// The one window. Its boxes are views of the reading table and the result
// fields; every command calls a routine of the lower layers.
class Form1 : public QWidget, public StripWindow {
 public:
  explicit Form1(Form1Services services = {});
  ~Form1() override;

  std::string FileName() const override;
  void SetFileName(const std::string& name) override;
  std::string Directory() const override;
  void SetTitle(const std::string& title) override;
  void RefreshLists() override;

  const ReadingTable& Table() const { return table_; }
  const ResultFields& Results() const { return results_; }
  const ImageCanvas& Canvas() const { return *canvas_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void CreateReadingColumn();
  void CreatePlotArea();
  void CreateResultGrid();
  void CreateCommandColumn();
  void CreateFileArea();
  void CreateLogic();
  void BindModel();
  void ConnectCommands();
  void SetFocusOrder();
  void DriveChanged(const QString& root);

  QLabel* NewLabel(const char* name, const QString& caption, int left, int top, int width,
                   int height, Qt::Alignment alignment, const QFont& font);
  QLabel* NewLabel(const char* name, const QString& caption, int left, int top, int width,
                   int height, Qt::Alignment alignment);
  QPushButton* NewButton(const char* name, const QString& caption, int left, int top, int width,
                         int height, const QFont& font);

  Form1Services services_;

  ReadingTable table_;
  ResultFields results_;
  MethodButtons methodButtons_;
  std::unique_ptr<ImageCanvas> canvas_;
  std::unique_ptr<PlotMarkers> markers_;
  std::unique_ptr<QualityMethods> methods_;
  std::unique_ptr<CanvasCurvePlot> curvePlot_;
  std::unique_ptr<StripFile> strip_;
  std::unique_ptr<GraphExport> graphExport_;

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
