#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "gui_part.h"
#include "record_cli/exit_code.h"

namespace densilab::registro {

int RunGuiPart(int argc, char** argv) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = program.parent_path();
  std::string why = "no se pudo leer la ruta del programa";
  if (!error) {
    // Beside the program in the build tree; under the library folder once
    // installed (the path from the binaries' folder, set at build time).
    for (const std::filesystem::path& candidate :
         {folder / "densilab-registro-gui.so", folder / DENSILAB_GUI_PART_FROM_BINDIR}) {
      // Never unloaded: Qt's objects live until the process ends.
      void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) {
        why = dlerror();
        continue;
      }
      if (auto* entry = reinterpret_cast<int (*)(int, char**)>(dlsym(module, "DensilabRegistroGui"))) {
        return entry(argc, argv);
      }
      why = dlerror();
    }
  }
  std::cerr << "densilab-registro: falta la parte de la ventana y los informes del programa (" << why << ")\n";
  return kExitUsage;
}

}  // namespace densilab::registro
