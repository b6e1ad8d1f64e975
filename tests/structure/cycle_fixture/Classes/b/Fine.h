#pragma once
#include "a/Top.h"
// Leans on the circle from outside: not part of it.
class Fine {};
