#include "record/thread_arenas.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace densilab {

void PadThreadArenas() {
#if defined(__GLIBC__)
  static const bool once = [] {
    mallopt(M_TOP_PAD, 8 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return true;
  }();
  (void)once;
#endif
}

}  // namespace densilab
