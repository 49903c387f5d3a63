#pragma once

#include "plot/graph_export.h"

namespace densilab {

// The graph as a BMP file, written whole through the atomic file writer, and
// the clipboard of the running application.
class QtGraphOutput : public GraphOutput {
 public:
  std::string WriteBmp(const QImage& image, const std::string& path) override;
  std::string CopyToClipboard(const QImage& image) override;
};

}  // namespace densilab
