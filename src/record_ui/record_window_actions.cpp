#include "record_ui/record_window.h"

// The toolbar: one table of what each command says, its object name and what
// it runs. A new command is a row here; what it does goes beside the others
// in record_window_commands.cpp.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include "record/record_store.h"
#include "record_ui/file_picker.h"
#include "record_ui/strip_detail.h"

namespace densilab {
namespace {

struct ToolbarCommand {
  QString text;
  const char* name = nullptr;  // none: a separator
  std::function<void()> run;
};

}  // namespace

void RecordWindow::CreateActions() {
  QToolBar* bar = addToolBar(QStringLiteral("Órdenes"));
  bar->setObjectName(QStringLiteral("ordenes"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const ToolbarCommand separator;
  const ToolbarCommand commands[] = {
      {QStringLiteral("Nueva procesadora…"), "nuevaProcesadora", [this] { NewProcessor(); }},
      {QStringLiteral("Ajustes…"), "ajustes", [this] { EditProcessor(); }},
      separator,
      {QStringLiteral("Importar tiras…"), "importarTiras", [this] { ImportFiles(services_.picker.StripFiles(this)); }},
      {QStringLiteral("Importar carpeta…"), "importarCarpeta",
       [this] {
         const auto folder = services_.picker.Folder(this, QStringLiteral("Importar una carpeta de tiras"));
         if (folder) ImportFiles({*folder});
       }},
      {QStringLiteral("Nueva tira…"), "nuevaTira", [this] { NewStrip(); }},
      {QStringLiteral("Referencia…"), "referencia", [this] { ChooseBaseline(); }},
      {QStringLiteral("Sucesos…"), "sucesos", [this] { EditEvents(); }},
      separator,
      {QStringLiteral("Informe PDF…"), "informe", [this] { SaveReport(); }},
      {QStringLiteral("Informe de todas las procesadoras…"), "informeTodas", [this] { SaveReportOfAll(); }},
      {QStringLiteral("Gráficas PNG…"), "graficasPng", [this] { SaveChartsImage(); }},
      {QStringLiteral("Exportar CSV…"), "csv", [this] { SaveCsv(); }},
      separator,
      {QStringLiteral("Historial de cambios…"), "historial", [this] { ShowChangeLog(); }},
  };
  for (const ToolbarCommand& command : commands) {
    if (command.name == nullptr) {
      bar->addSeparator();
      continue;
    }
    QAction* action = bar->addAction(command.text);
    action->setObjectName(QString::fromLatin1(command.name));
    connect(action, &QAction::triggered, this, [this, run = command.run] { RunCommand(run); });
  }
  AddSessionOperator(*bar);
  QAction* quit = new QAction(QStringLiteral("Salir"), this);
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);
  addAction(quit);
}

void RecordWindow::RunCommand(const std::function<void()>& command) {
  // Every command starts from the record as the user sees it: the strip's
  // note and operator typed and not yet stored are stored first (a toolbar
  // button takes no focus, so leaving the field would not store them), and
  // when they cannot be the command does not run and the reason shows.
  if (Detail()->SaveEdits()) command();
}

// Who this session's changes are by, when not the one logged in.
void RecordWindow::AddSessionOperator(QToolBar& bar) {
  bar.addSeparator();
  bar.addWidget(new QLabel(QStringLiteral(" Operador: "), this));
  sessionOperator_ = new QLineEdit(this);
  sessionOperator_->setObjectName(QStringLiteral("operadorSesion"));
  sessionOperator_->setPlaceholderText(QString::fromStdString(services_.actor));
  sessionOperator_->setMaximumWidth(sessionOperator_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 16);
  sessionOperator_->setToolTip(QStringLiteral("Quién hace los cambios de esta sesión, en el historial"));
  bar.addWidget(sessionOperator_);
  connect(sessionOperator_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const std::string who = text.trimmed().toStdString();
    services_.store.SetActor(who.empty() ? services_.actor : who);
  });
}

}  // namespace densilab
