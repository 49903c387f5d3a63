#pragma once

#include <QFont>

namespace densilab {

// The small bold serif of the plot labels: 6 points, weight 700, in the
// Liberation Serif face that the set-up installs.
QFont PlotFont();

}  // namespace densilab
