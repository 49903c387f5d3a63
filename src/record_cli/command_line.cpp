/*
 * Holds the table of commands, the general help built from it and the way from a command line to
 * the command that runs it. RunRecordCommand parses the line and passes it to RunRecordInvocation,
 * which lets Dispatch choose by mode and name and then checks that the output was really written.
 * The table serves both the help and the dispatch, so a command added to it appears in both.
 */
#include "record_cli/command_line.h"

#include <ostream>

#include "record_cli/command_support.h"
#include "record_cli/commands.h"
#include "record_cli/invocation.h"
#include "record_cli/one_line_text.h"

namespace densilab {

const std::vector<std::unique_ptr<Command>>& RecordCommands() {
  // Built on the first call and kept for the rest of the program, so references into it stay
  // valid. The vector is filled by push_back because a unique_ptr cannot be copied out of an
  // initializer list. The order here is the order of the help.
  static const std::vector<std::unique_ptr<Command>> commands = [] {
    std::vector<std::unique_ptr<Command>> all;
    all.push_back(MakeImportCommand());
    all.push_back(MakeStripsCommand());
    all.push_back(MakeBaselineCommand());
    all.push_back(MakeStatusCommand());
    all.push_back(MakeExportCommand());
    all.push_back(MakeEventsCommand());
    all.push_back(MakeReportCommand());
    all.push_back(MakeProcessorsCommand());
    all.push_back(MakeSitesCommand());
    all.push_back(MakeRolesCommand());
    all.push_back(MakeLogCommand());
    all.push_back(MakeReviewCommand());
    all.push_back(MakeBackupCommand());
    all.push_back(MakeCheckCommand());
    all.push_back(MakeRestoreCommand());
    all.push_back(MakeCopyCommand());
    return all;
  }();
  return commands;
}

std::string RecordUsage() {
  std::string usage = R"(Uso: densilab-registro [--db ARCHIVO|DIRECCIÓN] [ORDEN [OPCIONES]]

Sin orden abre la ventana del registro, que necesita una pantalla; con
--site CENTRO, solo las procesadoras de ese centro. Las opciones pueden ir
en cualquier orden, cada una una sola vez.
densilab-registro ORDEN --help: la ayuda de esa orden.
densilab-registro --version: la versión del programa.

El registro de control de calidad de las procesadoras: las tiras de cada día,
las referencias, los límites y las tendencias, calculados como en Densilab.

Órdenes:
)";
  // The commands' own lines go between the two fixed blocks; each must end in a line break, or the
  // next command would start on the same line.
  for (const auto& command : RecordCommands()) usage += command->Usage();
  usage += R"(
Fechas: años 1900 a 9999. En los listados, un salto de línea o una barra
inversa de un nombre, una nota o un motivo se muestran como \n y \\.
Notas, operadores y motivos: hasta 2000 caracteres.

Quién hace cada cambio, para el historial (log): --operator NOMBRE en las
órdenes que escriben, y si no, el usuario del sistema.

Base de datos: por omisión un archivo SQLite en la carpeta de datos del
usuario; --db ARCHIVO otro archivo SQLite; --db postgresql://usuario@servidor:puerto/base
un registro PostgreSQL compartido, con ?sslmode=verify-full&sslrootcert=CA.crt
para una conexión cifrada que comprueba el certificado del servidor;
--db postgresql://?service=NOMBRE, una entrada de pg_service.conf. La
contraseña nunca va en la dirección: PostgreSQL la toma de PGPASSWORD o de
~/.pgpass.

Códigos de salida:
  0  en control (una tendencia se muestra, pero no cambia el código)
  1  atención
  2  fuera de control
  3  alguna procesadora sin referencia, sin tiras o sin la tira de hoy
     (un día que trabaja, según --working-days; con varias decide la peor:
     fuera de control, atención, y después sin referencia o sin tira)
  4  orden u opciones no válidas
  5  la base de datos no se pudo abrir, leer o escribir
  6  algo se rechazó: un archivo, una referencia, un suceso, un ajuste, un
     cambio de una tira, una procesadora o una tira que no existe, o un
     archivo o la salida estándar que no se pudo grabar
)";
  return usage;
}

int RunRecordCommand(const std::vector<std::string>& arguments, RecordServices& services) {
  return RunRecordInvocation(ParseInvocation(arguments), services);
}

namespace {

int Dispatch(const Invocation& invocation, RecordServices& services) {
  switch (invocation.mode) {
    case Invocation::Mode::UsageError: return Fail(services.err, {kExitUsage, invocation.error});
    case Invocation::Mode::Window:  // the program opens the window; here there is no command
      // The help goes to the error stream with the usage code here, unlike --help below, which was
      // asked for and goes to standard output with success.
      services.err << RecordUsage();
      return kExitUsage;
    case Invocation::Mode::Command:
    case Invocation::Mode::Report: break;
  }
  // An invocation may arrive in command mode without a name, so this comes before the search,
  // which would report an unknown command with an empty name.
  if (invocation.command.empty()) {  // --help alone
    services.out << RecordUsage();
    return kExitInControl;
  }
  // Names are compared whole: an abbreviation such as "base" matches nothing and ends as an
  // unknown command.
  for (const auto& command : RecordCommands()) {
    if (command->Name() == invocation.command) return command->Run(invocation, services);
  }
  return Fail(services.err,
              {kExitUsage, "orden desconocida: " + ShownValue(invocation.command) + " (vea densilab-registro --help)"});
}

}  // namespace

// What a command printed counts only when every byte of it was written: a
// closed or full standard output is a failure, whatever the command found.
int RunRecordInvocation(const Invocation& invocation, RecordServices& services) {
  const int code = Dispatch(invocation, services);
  // A stream that failed earlier stays failed, so this one test also catches writes that went
  // wrong in the middle of the command. The command's own code is then replaced: a status of 1 or
  // 2 would claim that its report had arrived.
  if (!services.out.flush()) {
    return Fail(services.err, {kExitRefused, "no se pudo escribir la salida estándar (cerrada o sin espacio)"});
  }
  return code;
}

}  // namespace densilab
