// The book the trainer ships, built into the program from data/book.txt so that the program
// always has its course; the same file is installed for instructors to copy and change.
#pragma once

#include <string_view>

namespace norvane::grading {

// The text of data/book.txt.
std::string_view defaultBookText();

// The name its messages give it.
inline constexpr std::string_view kDefaultBookName = "book.txt";

}  // namespace norvane::grading
