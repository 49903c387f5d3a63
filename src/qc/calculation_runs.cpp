/*
 * Two ways into the six methods: one checks the densities first and may stop with a message, the
 * other loads a strip and runs them unconditionally.
 */
#include "qc/calculation_runs.h"

#include "qc/quality_methods.h"
#include "strip/message_service.h"
#include "strip/reading_table.h"
#include "strip/strip_file.h"

namespace densilab {

void CalculateAll(const ReadingTable& table, QualityMethods& methods, MessageService& messages) {
  bool complete = true;
  for (int row = 7; row <= 15; ++row) {
    // A single 0 among the nine rows blocks the whole run.
    if (table.Density(row) == 0) complete = false;
  }
  if (!complete) {
    messages.Show({"Introducir/cargar/completar datos", "No hay datos suficientes",
                   MessageIcon::Exclamation});
    return;
  }
  methods.RunAll();
}

void LoadAndCalculate(StripFile& strip, QualityMethods& methods) {
  strip.LoadStrip();
  methods.RunAll();
}

}  // namespace densilab
