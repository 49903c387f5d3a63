/*
 * Colours for drawing on the plot, as red, green and blue components.
 */
#pragma once

#include "plot/plot_canvas.h"

namespace densilab::colors {

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 150, 0};

}  // namespace densilab::colors
