#pragma once

namespace densilab {

class ReportPage;

// The key to the charts and the table, drawn on the page: the status
// colours, the centre, warning and action lines, and the ring of a run rule.
void PaintLegend(ReportPage& page);

}  // namespace densilab
