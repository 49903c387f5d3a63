#pragma once

// densilab-registro's window and report, with Qt's widgets, charts and PDF
// writer, live in a module of their own (densilab-registro-gui.so) that the
// program loads only for them: the other commands start without Qt's GUI
// libraries, which would take most of their start.

// The module's one entry: runs the window (a display is known to be there)
// or the report command, as main would, and returns the exit code.
extern "C" int DensilabRegistroGui(int argc, char** argv);

namespace densilab::registro {

// Loads the module from beside the program (the build tree) or from the
// installed library folder, and runs its entry; a module that cannot be
// loaded is said on one Spanish line, exit 4.
int RunGuiPart(int argc, char** argv);

}  // namespace densilab::registro
