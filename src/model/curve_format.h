// The values of mode, the curve format, for every folder: the formulas take
// it as a plain number, the box stores it as a char. Pure.
#pragma once

// Curve points carry a curve value beside x and y and their segments bend;
// Linear points are straight segments. The setter stores only these two.
enum { ENVEL_MODE_LINEAR = 0, ENVEL_MODE_CURVE = 1 };
