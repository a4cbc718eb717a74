/*
 * Passes the arguments and the program's own path to runApp and returns its result as the exit
 * status.
 */
#include <unistd.h>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string exe;
#ifdef __linux__
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink writes no terminator, so the length comes from its count.
  if (n > 0) exe.assign(buf, static_cast<std::size_t>(n));
#endif
  if (exe.empty() && argc > 0) exe = argv[0];
  return hs::runApp(args, exe);
}
