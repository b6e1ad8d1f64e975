/*
 * Includes nothing; Middle.cpp carries the circle on to Bottom.h.
 */
#pragma once
class Middle {};
