#include "app/shell.h"

namespace app {

int runShell() { return 0; }

}  // namespace app
