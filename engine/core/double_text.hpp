#pragma once

#include <charconv>

namespace engine {

// Doubles to and from text exactly as std::to_chars and std::from_chars do: the shortest digits that read
// back as the same double, plain or scientific. A standard library without their floating-point forms (the
// browser build's libc++) gets the same digits from printf and strtod.
std::to_chars_result writeShortest(char* first, char* last, double value);
std::to_chars_result writeShortestScientific(char* first, char* last, double value);
std::from_chars_result readDouble(const char* first, const char* last, double& value);

}  // namespace engine
