/*
 * Changes the calling process's own environment, replacing a value that is already there.
 */
#include "tests/support/EnvironmentVariable.h"

#include <cstdlib>

namespace pellamo::testsupport {

void SetOrUnsetVariable(const char* name, const char* value) {
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace pellamo::testsupport
