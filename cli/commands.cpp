#include "cli/commands.h"

#include <cstdio>

namespace cli {

int run(int argc, char** argv) {
  (void)argc;
  std::fprintf(stderr, "biteline: unknown command '%s'\n", argv[1]);
  return 2;
}

}  // namespace cli
