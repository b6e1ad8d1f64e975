/*
 * Empty class; its header leads to Bottom.h.
 */
#pragma once
#include "Bottom.h"
class Leaf {};
