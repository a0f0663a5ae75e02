#pragma once

// The managed runtime's default rounding (Math.Round): to the nearest integer, ties to the even one.
// Infinities and NaN come back unchanged; the sign of a zero result follows the argument.
namespace Runtime {

double RoundHalfToEven(double value);
float RoundHalfToEven(float value);

}  // namespace Runtime
