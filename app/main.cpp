#include <exception>
#include <new>

#include "app/postprocessor_main.h"
#include "textio/failure.h"

int main() {
  // No C++ exception may reach the runtime: its message and exit status would be
  // wrong. Storage exhaustion is the memory failure; nothing else throws.
  try {
    postprocessor_main();
  } catch (const std::bad_alloc&) {
    report_failure(failure_memory);
  } catch (...) {
    report_failure(failure_memory);
  }
}
