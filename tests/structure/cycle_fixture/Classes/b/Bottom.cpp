#include "Bottom.h"
#include "a/Top.h"
