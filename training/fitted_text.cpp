/*
 * Shortens in rounds: each finds the words with a slash afresh, drops one leading folder from the
 * longest that gets shorter by it, and measures the line again.
 */
#include "training/fitted_text.h"

#include <algorithm>
#include <vector>

namespace norvane::training {

namespace {

constexpr std::string_view kCutFolders = ".../";

struct Word {
  std::size_t start;
  std::size_t length;
};

std::vector<Word> pathWords(std::string_view text) {
  std::vector<Word> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    // After the last word find gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (text.substr(start, end - start).find('/') != std::string_view::npos)
      words.push_back({start, end - start});
    at = end;
  }
  return words;
}

// The path `word` one folder shorter from its start; itself when no folder is left to drop.
std::string shorterPath(std::string_view word) {
  const bool cut = word.starts_with(kCutFolders);
  std::string_view rest = cut ? word.substr(kCutFolders.size()) : word;
  // A leading '/' ends no folder, so "/home/ann/x.txt" becomes ".../ann/x.txt", then ".../x.txt",
  // which stays as it is.
  const std::size_t slash = rest.find('/', rest.starts_with('/') ? 1 : 0);
  if (slash == std::string_view::npos || slash + 1 >= rest.size()) return std::string(word);
  return std::string(kCutFolders) + std::string(rest.substr(slash + 1));
}

}  // namespace

std::string fitToColumns(std::string_view text, std::size_t columns) {
  std::string line(text);
  while (line.size() > columns) {
    // The longest path that can still lose a folder.
    bool shortened = false;
    std::vector<Word> words = pathWords(line);
    std::sort(words.begin(), words.end(),
              [](const Word& a, const Word& b) { return a.length > b.length; });
    for (const Word& word : words) {
      const std::string shorter =
          shorterPath(std::string_view(line).substr(word.start, word.length));
      // The mark costs four characters: "a/b.txt" would grow to ".../b.txt". Taking only shorter
      // results also guarantees that the loop ends.
      if (shorter.size() >= word.length) continue;
      line.replace(word.start, word.length, shorter);
      shortened = true;
      // The replacement moves the text behind it, so the other words' offsets no longer hold.
      break;
    }
    if (!shortened) break;
  }
  if (line.size() > columns) line.resize(columns);
  return line;
}

}  // namespace norvane::training
