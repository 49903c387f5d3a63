#pragma once

#include <QStringList>
#include <QWidget>

#include "control/strip_filter.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace densilab {

// What the strips table is narrowed to, over it: "Solo lo que necesita
// atención" in one click; "Filtro", a menu of the other criteria (an
// action needed, without a note, flagged by a rule, set aside, the
// operator who read it); a text to find in the notes; and how many strips
// of the range's the table shows.
class StripFilterBar : public QWidget {
  Q_OBJECT
 public:
  explicit StripFilterBar(QWidget* parent = nullptr);

  StripFilter Filter() const;
  // The operators the history names, to choose from; the one chosen stays
  // chosen (and listed) whatever the list.
  void SetOperators(const QStringList& operators);
  void SetCount(int shown, int total);
  // The text to find, focused with what it holds selected: Ctrl+F.
  void FocusText();

  QCheckBox* AttentionBox() const { return attention_; }
  QToolButton* MenuButton() const { return button_; }
  QLineEdit* TextEdit() const { return text_; }
  QLabel* CountLabel() const { return count_; }

 signals:
  void changed();

 private:
  void CriteriaChanged();

  QCheckBox* attention_ = nullptr;
  QToolButton* button_ = nullptr;
  QMenu* menu_ = nullptr;
  QAction* needsAction_ = nullptr;
  QAction* withoutNote_ = nullptr;
  QAction* flagged_ = nullptr;
  QAction* setAside_ = nullptr;
  QMenu* operators_ = nullptr;
  QActionGroup* operatorGroup_ = nullptr;
  QString operator_;  // the one chosen; empty: anyone
  QLineEdit* text_ = nullptr;
  QLabel* count_ = nullptr;
};

}  // namespace densilab
