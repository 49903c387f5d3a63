#pragma once

namespace densilab {

// Histories read side by side on threads each take their memory from an
// arena of the C library's own per thread, which by default grows and trims
// by a few pages at a time, each time under the process's single lock on its
// address space: the threads queued there, and faulted their pages in
// afresh for every processor. Once called (before the threads begin), an
// arena grows and keeps 8 MB beyond what it holds, and blocks up to 32 MB (a
// history of many years) come from the arenas rather than a mapping of their
// own. The arenas then keep somewhat more than they hold (some 14 MB over
// ten histories), for a start a third faster. Nothing where the C library
// is not glibc.
void PadThreadArenas();

}  // namespace densilab
