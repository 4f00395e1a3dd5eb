// Must not compile: a Status dropped without a word. The build's test
// compiles it and expects the compiler to refuse it.
#include "base/status.h"

namespace {

pelko::Status Fails() {
  return pelko::Status::Failed(EIO, "x: failed");
}

}  // namespace

int main() {
  Fails();
  Fails().IgnoreError();  // the one way to go on whatever happened
  return 0;
}
