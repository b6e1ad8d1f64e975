/*
 * Empty class whose header needs Middle.h; Top.cpp adds Leaf.h.
 */
#pragma once
#include "Middle.h"
class Top {};
