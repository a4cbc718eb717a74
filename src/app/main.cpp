#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures of about a screen's size come and go (rasterised pictures before they become
  // textures, scaled copies, the screenshot): in mappings of their own they give their memory
  // back when they go, where in the heap they leave holes that later ones do not fit.
  mallopt(M_MMAP_THRESHOLD, 2 << 20);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string exe;
#ifdef __linux__
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) exe.assign(buf, static_cast<std::size_t>(n));
#endif
  if (exe.empty() && argc > 0) exe = argv[0];
  return hs::runApp(args, exe);
}
