// The anchor of the import benchmark: what any program must do with a folder
// of strip files, with plain system calls. Lists the folder, keeps the names
// ending in ".qcw" (any case), sorts them, and for each file stats it once,
// converts its time to local wall-clock, reads it once and parses its 21
// lines as numbers. Prints the count and a checksum so nothing is left out.
// Usage: read_parse_anchor FOLDER
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 4;
  DIR* dir = opendir(argv[1]);
  if (!dir) return 6;
  std::vector<std::string> names;
  for (dirent* e; (e = readdir(dir));) {
    const std::size_t n = std::strlen(e->d_name);
    if (n >= 4 && strcasecmp(e->d_name + n - 4, ".qcw") == 0) names.emplace_back(e->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  double sum = 0;
  std::size_t parsed = 0;
  static char bytes[65536];
  char when[32];
  for (const std::string& name : names) {
    const std::string path = std::string(argv[1]) + "/" + name;
    const int fd = open(path.c_str(), O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return 6;
    std::tm local;
    localtime_r(&st.st_mtime, &local);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    const ssize_t got = read(fd, bytes, sizeof bytes - 1);
    close(fd);
    if (got < 0) return 6;
    bytes[got] = '\0';
    char* p = bytes;
    int rows = 0;
    for (; rows < 21 && *p; ++rows) {
      char* end;
      sum += std::strtod(p, &end);
      p = end + std::strspn(end, "\r\n");
    }
    if (rows == 21) ++parsed;
    sum += when[3] - '0';
  }
  std::printf("%zu %.2f\n", parsed, sum);
  return 0;
}
