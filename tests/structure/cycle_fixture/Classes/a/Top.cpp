#include "Top.h"
#include "Leaf.h"
