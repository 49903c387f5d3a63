/*
 * Collects a name, a meaning and a comment for a signature whose period the caller has already
 * described in words. It stores nothing and checks nothing itself: accepting only ends exec, after
 * which the caller reads the fields. On a refusal the caller shows the reason through ShowError
 * and runs the same dialog again.
 */
#include "record_ui/sign_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "record_ui/dialog_parts.h"

namespace densilab {

SignDialog::SignDialog(const QString& what, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dialogoFirma"));
  setWindowTitle(QStringLiteral("Firmar"));
  auto* layout = new QVBoxLayout(this);
  auto* summary = new QLabel(what, this);
  summary->setObjectName(QStringLiteral("queSeFirma"));
  summary->setWordWrap(true);
  layout->addWidget(summary);
  auto* form = new QFormLayout;
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("nombre"));
  name_->setPlaceholderText(QStringLiteral("nombre y apellidos"));
  form->addRow(QStringLiteral("&Nombre, como ha de leerse:"), name_);
  meaning_ = new QComboBox(this);
  meaning_->setObjectName(QStringLiteral("significado"));
  // The order counts: the tooltips below are set by row, 0 for Reviewed and 1 for Approved.
  for (SignatureMeaning m : {SignatureMeaning::Reviewed, SignatureMeaning::Approved}) {
    // The enum's value travels as the item's data, so Meaning does not depend on the text shown.
    meaning_->addItem(QString::fromUtf8(SignatureMeaningCode(m)), static_cast<int>(m));
  }
  meaning_->setItemData(0, QStringLiteral("He leído el periodo."), Qt::ToolTipRole);
  meaning_->setItemData(1, QStringLiteral("He leído el periodo y lo apruebo."), Qt::ToolTipRole);
  form->addRow(QStringLiteral("&Significado:"), meaning_);
  comment_ = new QPlainTextEdit(this);
  comment_->setObjectName(QStringLiteral("comentario"));
  comment_->setTabChangesFocus(true);
  // Five text lines plus 12 pixels: a font 16 pixels high allows 92.
  comment_->setMaximumHeight(comment_->fontMetrics().height() * 5 + 12);
  comment_->setPlaceholderText(QStringLiteral("Obligatorio para aprobar un periodo con tiras sin acción registrada: "
                                              "diga cuáles y por qué."));
  form->addRow(QStringLiteral("&Comentario:"), comment_);
  layout->addLayout(form);
  auto* kept = new QLabel(QStringLiteral("La firma guarda el nombre, el usuario, la fecha y la hora, el significado, "
                                         "el comentario y lo que tiene el periodo. No se cambia ni se borra: "
                                         "una firma nueva la sustituye."),
                          this);
  kept->setWordWrap(true);
  layout->addWidget(kept);
  error_ = AddErrorLine(this, layout);
  AddConfirmButtons(this, layout, QStringLiteral("Firmar"), [this] { accept(); });
  setMinimumWidth(520);
}

// A name of spaces alone comes back empty, the same as one never typed.
std::string SignDialog::Name() const { return name_->text().trimmed().toStdString(); }

SignatureMeaning SignDialog::Meaning() const { return static_cast<SignatureMeaning>(meaning_->currentData().toInt()); }

std::string SignDialog::Comment() const { return comment_->toPlainText().trimmed().toStdString(); }

// The fields are left untouched, and the line stays visible when the dialog runs again, until
// another text replaces it.
void SignDialog::ShowError(const QString& text) {
  error_->setText(text);
  error_->show();
}

}  // namespace densilab
