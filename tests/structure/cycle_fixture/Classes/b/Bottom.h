/*
 * Includes nothing; Bottom.cpp closes the circle through a/Top.h.
 */
#pragma once
class Bottom {};
