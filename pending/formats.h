// Stand-ins for the character formats, their dialog and the tab-stop insert (declared in styles/): the dialog is
// cancelled, nothing is set.
#pragma once
#include "styles/formats.h"
#include "styles/tabs.h"
