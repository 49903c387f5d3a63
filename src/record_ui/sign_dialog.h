#pragma once

#include <QDialog>
#include <string>

#include "control/record_types.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace densilab {

// "Firmar": who signs, as the name is to be read, what the signature means
// (revisado, aprobado) and a comment, for the period `what` describes. It
// only asks: the review's rules decide, and a refusal shown by ShowError
// keeps everything typed.
class SignDialog : public QDialog {
  Q_OBJECT
 public:
  SignDialog(const QString& what, QWidget* parent);
  std::string Name() const;
  SignatureMeaning Meaning() const;
  std::string Comment() const;
  void ShowError(const QString& text);

  QLineEdit* NameEdit() const { return name_; }
  QComboBox* MeaningBox() const { return meaning_; }
  QPlainTextEdit* CommentEdit() const { return comment_; }

 private:
  QLineEdit* name_;
  QComboBox* meaning_;
  QPlainTextEdit* comment_;
  QLabel* error_;
};

}  // namespace densilab
