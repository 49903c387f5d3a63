#pragma once

#include "record_ui/copy_settings.h"

namespace densilab {

// The automatic copies' settings in the window's QSettings, under the
// record's canonical path: the same file reached by another path (a link,
// `..`) has the same settings.
class QtCopySettings : public CopySettingsService {
 public:
  CopySettings Load(const std::string& recordFile) override;
  void Save(const std::string& recordFile, const CopySettings& settings) override;
};

}  // namespace densilab
