#include "prefs/tests/shell_fixture.h"
