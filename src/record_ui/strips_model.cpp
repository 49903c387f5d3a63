/*
 * Presents a processor's history as a flat table, one row per strip, with texts, colours, tooltips
 * and sort keys worked out on request in data(). The history is not copied: the model keeps the
 * pointer given to SetHistory(), so the history must outlive its use here. Three lists run
 * parallel to its strips and are indexed by the same row: the history's control, and the model's
 * own actions_ and gradient_. SetHistory() rebuilds the last two, and StripChanged() renews the
 * actions alone after an edit.
 */
#include "record_ui/strips_model.h"

#include <QBrush>
#include <QDate>

#include "control/method_texts.h"
#include "record_report/status_colors.h"
#include "record_report/shown_time.h"

namespace densilab {
namespace {

// "0.200 +0.01", as the command line's strips show it.
QString Value(const IndexControl& c) {
  return QStringLiteral("%1 %2")
      .arg(QString::fromStdString(ThousandthsToText(c.value, 3)),
           QString::fromStdString(SignedThousandthsText(c.difference, 2)));
}

// The status as the control names it (the rule that fired included), and
// the crossover batch it was named in.
QString StatusCell(const StripRecord& strip, const std::optional<StripControl>& control) {
  // A strip set aside gives its reason in place of the control's status, but a batch named in its
  // control is still added after it.
  QString text = strip.Excluded() ? QStringLiteral("apartada: %1").arg(QString::fromStdString(strip.exclusion))
                                  : QString::fromStdString(StatusText(control));
  const Batch batch = control ? control->batch : Batch::None;
  if (batch == Batch::Old) text += QStringLiteral("; lote antiguo");
  if (batch == Batch::New) text += QStringLiteral("; lote nuevo");
  return text;
}

// The status in a word or two, as the column shows it whole: the level, or
// "apartada", "sin referencia"; the rule and the batch are on hover.
QString ShortStatus(const StripRecord& strip, const std::optional<StripControl>& control) {
  if (strip.Excluded()) return QStringLiteral("apartada");
  const std::string text = StatusText(control);
  // The level is what comes before the first comma. Without a comma, find() gives npos and
  // substr() keeps the whole text.
  return QString::fromStdString(text.substr(0, text.find(',')));
}

// The corrective action's state in a word, under "Acción"; its sentence on hover.
QString ShortAction(const StripAction& action) {
  if (action.state == ActionState::None) return {};
  // An action without a note reads "sin registrar" whatever its state; the state's own word
  // appears only once it is noted.
  if (!action.noted) return QStringLiteral("sin registrar");
  switch (action.state) {
    case ActionState::Open: return QStringLiteral("abierta");
    case ActionState::Pending: return QStringLiteral("por verificar");
    case ActionState::NotEffective: return QStringLiteral("no eficaz");
    case ActionState::Verified: return QStringLiteral("verificada");
    case ActionState::None: break;
  }
  return {};
}

// The day of a "YYYY-MM-DD..." time as QDate::fromString(Qt::ISODate) reads
// it, without its QString: the range's filter asks it of every strip.
QDate DayOf(const std::string& takenAt) {
  const auto digits = [&](std::size_t from, std::size_t count) {
    // Returns -1 at the first character that is not a digit, which no real number here can be. It
    // reads without a bounds check, so the caller tests the length first.
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (takenAt[i] < '0' || takenAt[i] > '9') return -1;
      value = value * 10 + (takenAt[i] - '0');
    }
    return value;
  };
  // "2024-03-05T10:20" gives 2024, 3 and 5 from positions 0, 5 and 8. An impossible month or day,
  // such as 13 for the month, still yields an invalid QDate from the constructor.
  if (takenAt.size() >= 10 && takenAt[4] == '-' && takenAt[7] == '-') {
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year >= 0 && month >= 0 && day >= 0) return QDate(year, month, day);
  }
  // Any other shape goes to Qt's own parser, which returns an invalid date for what it cannot
  // read. substr() from 0 is valid even on an empty text.
  return QDate::fromString(QString::fromStdString(takenAt.substr(0, 10)), Qt::ISODate);
}

}  // namespace

StripsModel::StripsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Null empties the table. Call this again whenever strips are added, removed or reordered or their
// readings change, because the parallel lists and the cached gradients are renewed here.
void StripsModel::SetHistory(const ProcessorHistory* history) {
  beginResetModel();
  history_ = history;
  actions_ = history ? CorrectiveActions(*history) : std::vector<StripAction>{};
  gradient_.assign(history ? history->strips.size() : 0, std::nullopt);
  endResetModel();
}

void StripsModel::StripChanged(int row) {
  if (history_ == nullptr || row < 0 || row >= rowCount()) return;
  actions_ = CorrectiveActions(*history_);  // a note is what makes an action "registrada"
  // The actions of all the strips were worked out again, so every row is announced and not just
  // the edited one. The range runs from the Action column to Note; the status and the cached
  // gradients are taken as unchanged.
  emit dataChanged(index(0, Action), index(rowCount() - 1, Note));
}

// A valid parent is a cell, and cells have no children in a flat table.
int StripsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || history_ == nullptr ? 0 : static_cast<int>(history_->strips.size());
}

int StripsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

// Runs the methods on a strip the first time its gradient is asked for and keeps the text, so
// later painting and sorting reuse it. The row must be valid: data() has checked it before
// calling.
const std::string& StripsModel::GradientText(int row) const {
  auto& cached = gradient_[static_cast<std::size_t>(row)];
  if (!cached) {
    cached = AverageGradientText(ComputeMethodTexts(history_->strips[static_cast<std::size_t>(row)].readings)
                                     [static_cast<std::size_t>(ResultField::Ic3)]);
  }
  return *cached;
}

QVariant StripsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || history_ == nullptr || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const StripRecord& strip = history_->strips[row];
  // Asked of every strip by the range's filter: nothing else worked out.
  if (role == DayRole) return DayOf(strip.takenAt);
  const std::optional<StripControl>& control = history_->control[row];
  const auto column = static_cast<Column>(index.column());
  const StripAction& action = actions_[row];
  // True for a strip that counts, needs an action and has none noted. It turns the action's text
  // to the warning colour and shifts its sort key.
  const bool unrecorded = action.state != ActionState::None && !action.noted && !strip.Excluded();
  // Points at the index this column shows; null for the other columns and for a strip without
  // control, which then displays "-".
  const IndexControl* value = !control                ? nullptr
                              : column == Fog         ? &control->fog
                              : column == Speed       ? &control->speed
                              : column == Contrast    ? &control->contrast
                                                      : nullptr;
  if (role == IdRole) return static_cast<qlonglong>(strip.id);
  if (role == Qt::DisplayRole) {
    switch (column) {
      case Date: return ShortMinute(strip.takenAt);
      case Fog:
      case Speed:
      case Contrast: return value ? Value(*value) : QStringLiteral("-");
      case Gradient: return QString::fromStdString(GradientText(index.row()));
      case Status: return ShortStatus(strip, control);
      case Action: return strip.Excluded() ? QString() : ShortAction(action);
      case Note: return QString::fromStdString(strip.note);
      case kColumns: break;
    }
  } else if (role == Qt::UserRole) {  // for sorting
    switch (column) {
      case Date: return index.row();  // the record's own order: time, then file
      case Fog:
      case Speed:
      // The strip without control gets a difference far below real ones, so it gathers at one end
      // of the sort. Both branches are qlonglong, so the column's keys compare as one type.
      case Contrast: return value ? static_cast<qlonglong>(value->difference) : qlonglong(-1'000'000'000'000);
      case Gradient: return QString::fromStdString(GradientText(index.row())).toDouble();
      // Strips set aside get -2 and those without control -1; the others take the number of their
      // worst level.
      case Status: return strip.Excluded() ? -2 : control ? static_cast<int>(control->Worst()) : -1;
      // Doubling leaves room for the extra 1 between two states: state 2 gives 4 when noted and 5
      // when not, still below the 6 of state 3.
      case Action: return static_cast<int>(action.state) * 2 + (unrecorded ? 1 : 0);
      case Note: return QString::fromStdString(strip.note);
      case kColumns: break;
    }
  } else if (strip.Excluded() && (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
    // Set aside: grey across the row, so no colour reads as a result.
    return role == Qt::BackgroundRole ? QBrush(QColor(232, 232, 232)) : QBrush(QColor(128, 128, 128));
  } else if (role == Qt::ForegroundRole && column == Action && unrecorded) {
    // This branch has to come after the grey of strips set aside and before the general colour
    // branches, since the first match in the chain wins.
    return QBrush(LevelColor(Level::OutOfControl).darker(130));
  } else if (role == Qt::BackgroundRole) {
    if (column == Status) return QBrush(StatusColor(control).lighter(170));
    // A value in control keeps the table's plain background, so only the deviating indices stand
    // out.
    if (value && value->level != Level::InControl) return QBrush(LevelColor(value->level).lighter(180));
  } else if (role == Qt::ForegroundRole && column == Status) {
    return QBrush(StatusColor(control).darker(150));
  } else if (role == Qt::ToolTipRole && column == Date) {
    if (strip.operatorName.empty()) return QString::fromStdString(strip.sourceFile);
    // Both texts go in with one arg() call, so a "%2" inside a file name is not taken for the
    // operator's place.
    return QStringLiteral("%1\nOperador: %2").arg(QString::fromStdString(strip.sourceFile),
                                                  QString::fromStdString(strip.operatorName));
  } else if (role == Qt::ToolTipRole && column == Status) {
    return StatusCell(strip, control);
  } else if (role == Qt::ToolTipRole && column == Action) {
    return strip.Excluded() ? QString() : QString::fromStdString(ActionText(action));
  } else if (role == Qt::ToolTipRole && column == Note) {
    return data(index, Qt::DisplayRole);  // the whole text: the column elides it
  }
  return {};
}

// Gives sample texts for each column without looking at any strip. They have to follow what data()
// displays: a new word in ShortStatus() or ShortAction(), or another number format, needs its
// counterpart here.
QStringList StripsModel::WidestTexts(Column column) {
  switch (column) {
    case Date: return {QStringLiteral("00/00/00 00:00")};
    case Fog:
    case Speed:
    // Both signs are listed because "+" and "-" can differ in width in a proportional font.
    case Contrast: return {QStringLiteral("0.000 +0.00"), QStringLiteral("0.000 -0.00")};
    case Gradient: return {QStringLiteral("0.00")};
    case Status: {
      QStringList texts{QStringLiteral("apartada"), QString::fromStdString(StatusText(std::nullopt))};
      for (Level level : {Level::InControl, Level::Warning, Level::OutOfControl}) texts << QString::fromUtf8(LevelText(level));
      return texts;
    }
    case Action: {
      QStringList texts;
      // Asks ShortAction() itself for every state, with and without a note, so its words are not
      // written twice. "sin registrar" comes up four times among the eight.
      for (ActionState state : {ActionState::Open, ActionState::Pending, ActionState::NotEffective, ActionState::Verified}) {
        for (bool noted : {false, true}) {
          StripAction action;
          action.state = state;
          action.noted = noted;
          texts << ShortAction(action);
        }
      }
      return texts;
    }
    // The note is free text with no widest form, so the list is empty.
    case Note:
    case kColumns: break;
  }
  return {};
}

QVariant StripsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::ToolTipRole && section == Gradient) return QStringLiteral("Gradiente medio");
  if (role != Qt::DisplayRole) return {};
  // The names stand in the order of the Column values, which index them directly. A column added
  // or moved in the enum must be added or moved here too.
  static const char* const names[] = {"Fecha", "Base + velo", "IV", "IC", "Grad.", "Estado", "Acción", "Nota"};
  return section >= 0 && section < kColumns ? QString::fromUtf8(names[section]) : QVariant();
}

}  // namespace densilab
