// Every test process, and what it starts, runs in a UTF-8 locale whatever
// the environment the tests were started from says: the terminal backend
// draws in the locale's character set, and the tests draw UTF-8 unless one
// names another set for a child of its own.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool kUtf8Locale = setenv("LC_ALL", "C.UTF-8", 1) == 0;

}  // namespace
