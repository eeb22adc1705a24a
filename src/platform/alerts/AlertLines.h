// An alert's text broken into lines a message box can show: the box of the X library does not
// wrap, and a line wider than the screen (a long path in an error) runs off it.
#pragma once

#include <cstddef>
#include <string>

// theText (UTF-8) with every line longer than theColumns characters broken: at its last space
// within them, else after its last '/' (a path), else at theColumns; a character is never split.
// Lines that fit, and the line breaks already there, are kept.
std::string WrapAlertLines(const std::string& theText, size_t theColumns);
