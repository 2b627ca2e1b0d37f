// Stand-ins for the paragraph and character formats and their dialogs (declared in styles/): the dialogs are
// cancelled, nothing is set.
#pragma once
#include "styles/formats.h"
#include "styles/tabs.h"
