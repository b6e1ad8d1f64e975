#pragma once
// Colour of a one-stroke cell: empty, or filled by the stroke. Any value but empty counts
// as filled (maps may carry other start colours).
enum OneStrokeColorType : int {
    OneStrokeEmpty = 2,
    OneStrokeAqua = 4,
};
