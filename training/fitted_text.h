// A line of text made to fit the screen's width by shortening the paths in it, never the words
// around them: "Result not kept: .../norvane/results.jsonl: cannot sync: No space left on device".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace norvane::training {

// `text` in at most `columns` characters: each word holding a '/' (a path) loses folders from
// its start, shown as ".../", the longest first, until the line fits; only a line whose words
// alone are too long is then cut at its end.
std::string fitToColumns(std::string_view text, std::size_t columns);

}  // namespace norvane::training
