#include "record_ui/record_window.h"

// The menus and the toolbar: one table of each command's menu, what it says,
// its object name, what it runs, its shortcut and whether it is one of the
// daily few on the toolbar. A new command is a row here; what it does goes
// beside the others in record_window_commands.cpp.
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include "record/record_store.h"
#include "record_ui/file_picker.h"
#include "record_ui/processor_page.h"
#include "record_ui/strip_detail.h"
#include "strip/message_service.h"

namespace densilab {
namespace {

// The menu a command is in.
enum class Menu { Record, Strips, Reports, Help };

struct Command {
  Menu menu;
  QString text;
  const char* name = nullptr;  // none: a separator in its menu
  std::function<void()> run;
  QKeySequence shortcut = {};
  bool daily = false;  // on the toolbar too
};

}  // namespace

void RecordWindow::CreateActions() {
  // Every command in the menus; the daily few on the toolbar too, the same
  // QAction, so that each runs through RunCommand however it is chosen.
  QMenu* menus[] = {menuBar()->addMenu(QStringLiteral("&Registro")), menuBar()->addMenu(QStringLiteral("&Tiras")),
                    menuBar()->addMenu(QStringLiteral("&Informes")), menuBar()->addMenu(QStringLiteral("A&yuda"))};
  menus[0]->setObjectName(QStringLiteral("menuRegistro"));
  menus[1]->setObjectName(QStringLiteral("menuTiras"));
  menus[2]->setObjectName(QStringLiteral("menuInformes"));
  menus[3]->setObjectName(QStringLiteral("menuAyuda"));
  // The toolbar in the menu bar's row, beside the session's operator: one
  // line for both, so that the charts, the table and the strip keep the height.
  auto* bar = new QToolBar(QStringLiteral("Órdenes"), this);
  bar->setObjectName(QStringLiteral("ordenes"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->setMovable(false);
  const auto separator = [](Menu menu) { return Command{menu, {}, nullptr, {}}; };
  const Command commands[] = {
      {Menu::Record, QStringLiteral("Nueva procesadora…"), "nuevaProcesadora", [this] { NewProcessor(); }},
      {Menu::Record, QStringLiteral("Ajustes…"), "ajustes", [this] { EditProcessor(); }},
      separator(Menu::Record),
      {Menu::Record, QStringLiteral("Re&visión…"), "revision", [this] { ReviewPeriod(); }},
      {Menu::Record, QStringLiteral("Historial de cambios…"), "historial", [this] { ShowChangeLog(); }},
      {Menu::Record, QStringLiteral("Copias automáticas…"), "copiasAutomaticas", [this] { ConfigureCopies(); }},
      {Menu::Record, QStringLiteral("Recargar"), "recargar", [this] { LoadProcessors(history_ ? QString::fromStdString(history_->processor.name) : QString()); },
       QKeySequence::Refresh},
      {Menu::Strips, QStringLiteral("Importar tiras…"), "importarTiras",
       [this] { ImportFiles(services_.picker.StripFiles(this)); }, QKeySequence(QStringLiteral("Ctrl+I")), true},
      {Menu::Strips, QStringLiteral("Importar carpeta…"), "importarCarpeta",
       [this] {
         const auto folder = services_.picker.Folder(this, QStringLiteral("Importar una carpeta de tiras"));
         if (folder) ImportFiles({*folder});
       },
       QKeySequence(QStringLiteral("Ctrl+Shift+I"))},
      {Menu::Strips, QStringLiteral("Nueva tira…"), "nuevaTira", [this] { NewStrip(); }, QKeySequence::New, true},
      {Menu::Strips, QStringLiteral("Buscar en las notas"), "buscarTiras",
       [this] {
         if (!ShowingOverview()) page_->FocusFilter();
       },
       QKeySequence::Find},
      separator(Menu::Strips),
      {Menu::Strips, QStringLiteral("Referencia…"), "referencia", [this] { ChooseBaseline(); }, {}, true},
      {Menu::Strips, QStringLiteral("Sucesos…"), "sucesos", [this] { EditEvents(); }, {}, true},
      {Menu::Reports, QStringLiteral("Informe PDF…"), "informe", [this] { SaveReport(); },
       QKeySequence(QStringLiteral("Ctrl+R")), true},
      {Menu::Reports, QStringLiteral("Informe de todas las procesadoras…"), "informeTodas", [this] { SaveReportOfAll(); }},
      {Menu::Reports, QStringLiteral("Imprimir…"), "imprimir", [this] { PrintReport(); }, QKeySequence::Print},
      separator(Menu::Reports),
      {Menu::Reports, QStringLiteral("Gráficas PNG…"), "graficasPng", [this] { SaveChartsImage(); }},
      {Menu::Reports, QStringLiteral("Exportar CSV…"), "csv", [this] { SaveCsv(); }, QKeySequence(QStringLiteral("Ctrl+E"))},
      {Menu::Help, QStringLiteral("Acerca de Densilab Registro…"), "acercaDe", [this] { ShowAbout(); }},
  };
  for (const Command& command : commands) {
    QMenu* menu = menus[static_cast<int>(command.menu)];
    if (command.name == nullptr) {
      menu->addSeparator();
      continue;
    }
    auto* action = new QAction(command.text, this);
    action->setObjectName(QString::fromLatin1(command.name));
    action->setShortcut(command.shortcut);
    if (!command.shortcut.isEmpty()) action->setToolTip(command.text + QStringLiteral(" (") +
                                                        command.shortcut.toString(QKeySequence::NativeText) + ')');
    connect(action, &QAction::triggered, this, [this, run = command.run] { RunCommand(run); });
    menu->addAction(action);
    addAction(action);  // its shortcut works wherever the focus is in the window
    if (command.daily) bar->addAction(action);
  }
  QAction* quit = new QAction(QStringLiteral("Salir"), this);
  quit->setObjectName(QStringLiteral("salir"));
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);
  menus[0]->addSeparator();
  menus[0]->addAction(quit);
  addAction(quit);
  AddSessionOperator(*bar);
}

void RecordWindow::ShowAbout() {
  services_.messages.Show({"Densilab Registro: el registro del control de calidad diario del procesado por "
                           "sensitometría.\nRegistro: " + services_.store.Address().Describe(),
                           "Acerca de Densilab Registro", MessageIcon::Exclamation});
}

void RecordWindow::RunCommand(const std::function<void()>& command) {
  // Every command starts from the record as the user sees it: the strip's
  // note and operator typed and not yet stored are stored first (a toolbar
  // button takes no focus, so leaving the field would not store them), and
  // when they cannot be the command does not run and the reason shows.
  if (Detail()->SaveEdits()) command();
}

// Who this session's changes are by, when not the one logged in: in the
// menu bar's corner after the toolbar, seen at any width of the window.
void RecordWindow::AddSessionOperator(QToolBar& bar) {
  auto* corner = new QWidget(this);
  auto* layout = new QHBoxLayout(corner);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->addWidget(&bar);
  layout->addWidget(new QLabel(QStringLiteral("Operador:"), corner));
  sessionOperator_ = new QLineEdit(corner);
  sessionOperator_->setObjectName(QStringLiteral("operadorSesion"));
  sessionOperator_->setPlaceholderText(QString::fromStdString(services_.actor));
  sessionOperator_->setFixedWidth(sessionOperator_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 16);
  sessionOperator_->setToolTip(QStringLiteral("Quién hace los cambios de esta sesión, en el historial"));
  layout->addWidget(sessionOperator_);
  menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
  connect(sessionOperator_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const std::string who = text.trimmed().toStdString();
    services_.store.SetActor(who.empty() ? services_.actor : who);
  });
}

}  // namespace densilab
