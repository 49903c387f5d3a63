#pragma once

#include <QTreeWidget>
#include <vector>

#include "control/record_types.h"

namespace densilab {

class RecordStore;

// "Firmas", beside the change log: every signature of the processors given,
// in the order signed, with who signed (printed name, login and database
// role), when, its meaning, its period, what the period held, the comment,
// and "modificado después de la firma" with the change-log rows that did it
// under it (and whether the period has been signed again since). It only
// reads.
class SignaturesView : public QTreeWidget {
  Q_OBJECT
 public:
  enum Column { At, ProcessorName, Name, Meaning, State, Period, Held, Login, Comment, kColumns };
  explicit SignaturesView(QWidget* parent = nullptr);
  // Read afresh; the reason of a failure, else empty.
  std::string Fill(RecordStore& store, const std::vector<Processor>& processors);
};

}  // namespace densilab
