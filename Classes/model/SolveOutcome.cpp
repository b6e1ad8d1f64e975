/*
 * Gives each solver outcome a fixed text, with "?" for other values.
 */
#include "SolveOutcome.h"

const char* toString(SolveOutcome outcome) {
    switch (outcome) {
    case SolveOutcome::Solved: return "solved";
    case SolveOutcome::Unsolvable: return "unsolvable";
    case SolveOutcome::GaveUp: return "gave up";
    }
    return "?";
}
