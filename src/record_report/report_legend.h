#pragma once

namespace densilab {

class ReportPage;

// The key to the charts and the table, drawn on the page: the status
// colours, the centre, warning and action lines, and every mark the charts
// use (the ring of a run rule, the hollow circle of a strip set aside, the
// hollow square of the old batch, the star of a note, the tags of a new
// baseline and of an event), its entries flowing over as many lines as the
// width asks.
void PaintLegend(ReportPage& page);
// The height PaintLegend takes on the page.
double LegendHeight(ReportPage& page);

}  // namespace densilab
