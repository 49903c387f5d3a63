#pragma once

#include <QListWidget>
#include <functional>
#include <vector>

namespace densilab {

struct ProcessorOverview;

// The window's list: "Resumen" (the overview of all) first, then each
// processor in the colour of its latest status, marked when today's strip is
// missing; with sites, each site's name above its processors (an entry that
// cannot be chosen). It is never narrower than its longest entry with the
// mark, so that no name is cut ("⚠ Mamografía"). A choice the window cannot
// leave for (the strip's edits could not be stored) is undone.
class ProcessorListWidget : public QListWidget {
  Q_OBJECT
 public:
  explicit ProcessorListWidget(QWidget* parent = nullptr);

  // Asked before another entry is chosen: false keeps the one chosen.
  void SetLeaveCheck(std::function<bool()> mayLeave) { mayLeave_ = std::move(mayLeave); }
  // The list afresh, `select` chosen when listed, else the overview, without
  // a signal: returns the name chosen, empty for the overview. `sites` holds
  // each processor's site in the same order (empty: none shown).
  QString Fill(const std::vector<ProcessorOverview>& overviews, const QString& select,
               const std::vector<QString>& sites = {});
  // The processor's entry as `overview` says.
  void ShowLook(const ProcessorOverview& overview);
  // The processor's entry chosen, or the overview's with an empty name.
  void Choose(const QString& name);

 signals:
  void processorChosen(const QString& name);  // empty: the overview

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The minimum width: the widest entry, marked, in the font drawn with.
  void FitNames();
  void Chosen(QListWidgetItem* current, QListWidgetItem* previous);
  void AddSiteHeading(const QString& site);

  std::function<bool()> mayLeave_;
  bool reverting_ = false;  // a choice being undone
};

}  // namespace densilab
