// Tests that try the game's code under a player's settings set the process's
// own environment, where the code reads them.
#pragma once

namespace pellamo::testsupport {

// Sets the variable `name` to `value`, or removes it where `value` is null,
// so a table of cases can say "not set" as plainly as a value.
void SetOrUnsetVariable(const char* name, const char* value);

}  // namespace pellamo::testsupport
