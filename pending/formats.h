// Stand-in for the Type Specs dialog (declared in styles/formats.h): cancelled.
#pragma once
#include "styles/formats.h"
