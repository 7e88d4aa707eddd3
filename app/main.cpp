#include <exception>

#include "app/postprocessor_main.h"
#include "textio/failure.h"

int main() {
  // A failed allocation is reported where it happens and nothing else throws
  // (textio/failure_guards.cpp). Still, no C++ exception may reach the runtime,
  // whose message and exit status would be wrong: one that gets here all the
  // same ends the run as the memory failure, the only cause there could be.
  try {
    postprocessor_main();
  } catch (...) {
    report_failure(failure_memory);
  }
}
