// Writes COUNT strip files into FOLDER for the whole-process benchmarks:
// "NNNNN.qcw", the worked example with a day's noise and a unique top step,
// each file dated 08:00 local time of its own day from 2000-01-01 on, so an
// import without --date gives every strip its own day. With "acciones", the
// speed step spreads three times as far (a week's cycle up to +0.12 on a
// baseline of the first five days), so strips reach "atención", rules flag
// runs and the report lists actions with their likely causes.
// Usage: bench_strip_files FOLDER COUNT [acciones]
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "ten_years.h"

int main(int argc, char** argv) {
  const bool actions = argc == 4 && std::string(argv[3]) == "acciones";
  if (argc != 3 && !actions) {
    std::fprintf(stderr, "uso: %s CARPETA CANTIDAD [acciones]\n", argv[0]);
    return 4;
  }
  const std::string folder = argv[1];
  const int count = std::atoi(argv[2]);
  for (int day = 0; day < count; ++day) {
    char name[32];
    std::snprintf(name, sizeof name, "/%05d.qcw", day);
    const std::string path = folder + name;
    const QByteArray bytes = densilab::bench::StripBytes(day, actions ? 0.03 : 0.01);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file) != std::size_t(bytes.size()) ||
        std::fclose(file) != 0) {
      std::perror(path.c_str());
      return 6;
    }
    std::tm when{};
    when.tm_year = 100;
    when.tm_mday = 1 + day;  // mktime carries the days into months and years
    when.tm_hour = 8;
    when.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&when);
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
      std::perror(path.c_str());
      return 6;
    }
  }
  return 0;
}
