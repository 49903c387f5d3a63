#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "control/record_types.h"
#include "control/strip_causes.h"
#include "record_ui/strip_plot.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace densilab {


// One strip: its 21 readings, the six methods' results as the Densilab
// window shows them after loading it and calculating, and its
// characteristic curve drawn by the same code, in a plot of the same size;
// its operator and note, edited here and saved with "Guardar nota" or on
// leaving the field, and the buttons that set it aside or bring it back.
// A strip that needs an action or that a run rule flagged shows the likely
// causes of its pattern, to check, never as a diagnosis; "Usar causas"
// offers them to the note as a text to edit.
class StripDetail : public QWidget {
  Q_OBJECT
 public:
  // Stores the strip's note and operator; returns why not, empty once stored.
  using Saver = std::function<std::string(const StripRecord& strip, const std::string& note,
                                          const std::string& operatorName)>;

  explicit StripDetail(QWidget* parent = nullptr);
  ~StripDetail() override;

  void SetSaver(Saver saver) { saver_ = std::move(saver); }
  // A strip shown again with edits not yet stored keeps them. `causes`:
  // those of its pattern (CausesOf), none for a strip that needs none.
  void Show(const StripRecord* strip, LikelyCauses causes = {});
  // Stores the edits not yet stored: false, with the reason shown and the
  // text kept, when they could not be.
  bool SaveEdits();
  bool HasUnsavedEdits() const;
  const ResultFields& Results() const { return plot_.Results(); }
  const ImageCanvas& Canvas() const { return plot_.Canvas(); }
  QLineEdit* OperatorEdit() const { return operator_; }
  QPlainTextEdit* NoteEdit() const { return note_; }
  QLabel* EditError() const { return editError_; }
  QLabel* CausesLabel() const { return causesLabel_; }
  QPushButton* UseCausesButton() const { return useCauses_; }

 signals:
  void excludeRequested(RecordId strip);
  void restoreRequested(RecordId strip);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The parts of the detail, made in the order the focus passes them.
  QWidget* CreateLogBox();
  QGroupBox* CreateReadingsBox();
  QGroupBox* CreateResultsBox();

  void UseCauses();
  void MakeValuesSelectable();

  StripPlot plot_;
  Saver saver_;
  std::optional<StripRecord> shown_;
  std::string savedNote_;
  std::string savedOperator_;
  LikelyCauses causes_;
  QLabel* title_ = nullptr;
  QLabel* exclusion_ = nullptr;
  QLabel* causesLabel_ = nullptr;
  QPushButton* useCauses_ = nullptr;
  QLineEdit* operator_ = nullptr;
  QPlainTextEdit* note_ = nullptr;
  QPushButton* saveNote_ = nullptr;
  QPushButton* exclude_ = nullptr;
  QPushButton* restore_ = nullptr;
  QLabel* editError_ = nullptr;
  std::array<QLabel*, ReadingTable::kRows> readings_{};
  std::array<QLabel*, kResultFieldCount> results_labels_{};
  bool valuesSelectable_ = false;  // the readings' and results' labels, from the first frame or the pointer
};

}  // namespace densilab
