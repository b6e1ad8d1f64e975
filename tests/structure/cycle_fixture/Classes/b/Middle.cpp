#include "Middle.h"
#include "Bottom.h"
