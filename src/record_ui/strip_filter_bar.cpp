/*
 * Builds the row of controls that narrows the strips table and turns their state into a
 * StripFilter on request. A change the user makes in any of them ends in changed(), which carries
 * no values: a receiver calls Filter() to read them all afresh. The attention box and the search
 * text emit it directly, while the menu's criteria and the operator choice go through
 * CriteriaChanged(), which first updates the number on the button. The chosen operator lives in
 * operator_, apart from the menu entries that SetOperators() throws away and makes again.
 */
#include "record_ui/strip_filter_bar.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace densilab {

StripFilterBar::StripFilterBar(QWidget* parent) : QWidget(parent) {
  attention_ = new QCheckBox(QStringLiteral("Solo lo que necesita &atención"), this);
  attention_->setObjectName(QStringLiteral("soloAtencion"));
  attention_->setToolTip(QStringLiteral("Las tiras que piden una acción y no tienen nota o aún no está verificada, "
                                        "y las que marca una regla de tendencia sin nota"));
  connect(attention_, &QCheckBox::toggled, this, &StripFilterBar::changed);

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("menuFiltro"));
  // Listens to toggled rather than triggered, so a criterion checked from code updates the button
  // and emits changed() just as a click does.
  const auto criterion = [this](const QString& text, const char* name) {
    QAction* action = menu_->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    connect(action, &QAction::toggled, this, &StripFilterBar::CriteriaChanged);
    return action;
  };
  needsAction_ = criterion(QStringLiteral("Piden una acción"), "filtroAccion");
  withoutNote_ = criterion(QStringLiteral("Sin nota"), "filtroSinNota");
  flagged_ = criterion(QStringLiteral("Marcadas por una regla"), "filtroRegla");
  setAside_ = criterion(QStringLiteral("Apartadas"), "filtroApartadas");
  menu_->addSeparator();
  operators_ = menu_->addMenu(QStringLiteral("Operador"));
  operators_->setObjectName(QStringLiteral("filtroOperador"));
  operatorGroup_ = new QActionGroup(this);
  // Called while button_ is still null, which works because filling the menu does not reach
  // CriteriaChanged(). It leaves "Cualquiera" as the one entry, checked.
  SetOperators({});

  button_ = new QToolButton(this);
  button_->setObjectName(QStringLiteral("filtro"));
  button_->setText(QStringLiteral("Filtro"));
  button_->setMenu(menu_);
  button_->setPopupMode(QToolButton::InstantPopup);
  button_->setToolButtonStyle(Qt::ToolButtonTextOnly);

  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("buscarNotas"));
  text_->setPlaceholderText(QStringLiteral("Buscar en las notas"));
  text_->setClearButtonEnabled(true);
  text_->setToolTip(QStringLiteral("Las tiras cuya nota lleva este texto, sin distinguir mayúsculas ni acentos"));
  connect(text_, &QLineEdit::textChanged, this, &StripFilterBar::changed);

  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("cuentaTiras"));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(attention_);
  layout->addWidget(button_);
  layout->addWidget(text_, 1);
  layout->addWidget(count_);
}

StripFilter StripFilterBar::Filter() const {
  StripFilter filter;
  filter.attention = attention_->isChecked();
  filter.needsAction = needsAction_->isChecked();
  filter.withoutNote = withoutNote_->isChecked();
  filter.flagged = flagged_->isChecked();
  filter.setAside = setAside_->isChecked();
  filter.operatorName = operator_.toStdString();
  filter.noteText = text_->text().toStdString();
  return filter;
}

void StripFilterBar::SetOperators(const QStringList& operators) {
  QStringList names = operators;
  // Without this, a chosen operator absent from the new list would leave no entry checked while
  // Filter() still asked for that name. With "MR" chosen and only "AB" given, the menu lists both.
  if (!operator_.isEmpty() && !names.contains(operator_)) names << operator_;
  names.sort(Qt::CaseInsensitive);
  // actions() returns a list of its own, so taking actions out of the group does not disturb the
  // loop.
  for (QAction* action : operatorGroup_->actions()) operatorGroup_->removeAction(action);
  operators_->clear();  // deletes the old ones
  const auto add = [this](const QString& text, const QString& name) {
    QAction* action = operators_->addAction(text);
    action->setCheckable(true);
    action->setChecked(name == operator_);
    action->setData(name);
    operatorGroup_->addAction(action);
    // triggered follows the user's choice and not setChecked(), so rebuilding the menu emits no
    // changed(). The name is captured by value because the action outlives this call.
    connect(action, &QAction::triggered, this, [this, name] {
      operator_ = name;
      CriteriaChanged();
    });
  };
  // The empty name means no restriction, and it is the entry checked while operator_ is empty.
  add(QStringLiteral("Cualquiera"), QString());
  operators_->addSeparator();
  for (const QString& name : names) add(name, name);
}

void StripFilterBar::CriteriaChanged() {
  // The button says how many of its criteria are in force, so none is forgotten.
  int set = !operator_.isEmpty();
  // The operator has already counted as 1 or 0. An operator and two checked criteria give "Filtro
  // (3)"; the attention box and the search text are left out, as they show their own state on the
  // bar.
  for (const QAction* action : {needsAction_, withoutNote_, flagged_, setAside_}) set += action->isChecked();
  button_->setText(set == 0 ? QStringLiteral("Filtro") : QStringLiteral("Filtro (%1)").arg(set));
  emit changed();
}

void StripFilterBar::SetCount(int shown, int total) {
  // The noun follows the total and not the number shown: "1 de 5 tiras", but "1 de 1 tira".
  count_->setText(QStringLiteral("%1 de %2 %3").arg(shown).arg(total).arg(total == 1 ? "tira" : "tiras"));
}

void StripFilterBar::FocusText() {
  text_->setFocus(Qt::ShortcutFocusReason);
  text_->selectAll();
}

}  // namespace densilab
