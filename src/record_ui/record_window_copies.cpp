#include "record_ui/auto_copies.h"
#include "record_ui/record_window.h"

// The window's automatic copies: its command; the copies themselves are
// AutoCopies', which follows the store's writes.
namespace densilab {

void RecordWindow::ConfigureCopies() { copies_->Configure(services_.picker, services_.messages); }

}  // namespace densilab
