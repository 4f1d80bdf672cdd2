/*
 * Translates script text into demo bytes and demo bytes back into script text, and measures a
 * demo's length in flight. assemble takes the text line by line: tokenize cuts it up, takeRepeat
 * removes a trailing count, parseItem turns the remaining tokens into bytes. A ScriptError gives
 * up its own line and the reading goes on, but a single error empties the result at the end.
 * disassemble and summarize walk the bytes through the same readItem, so they split a demo into
 * the same items. A new item therefore needs a parser and a matching case in readItem that keep
 * bytes unchanged from show to build.
 */
#include "script_language.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/code_page_437.h"
#include "platform/utf8.h"
#include "recording/file_formats.h"

namespace norvane::script {
namespace {

using script_item::kCaption;
using script_item::kExtended;
using script_item::kMark;
using script_item::kWait;

using key::kEsc;
using key::kSpace;

// One table of these serves both directions, name to scan code and scan code to name, so the names
// that show prints are names that build accepts.
struct FunctionKey {
  std::string_view name;
  std::uint8_t scan;
};

constexpr std::array<FunctionKey, kFunctionKeyCount> kFunctionKeys{{{"F1", functionKeyScan(1)},
                                                                    {"F2", functionKeyScan(2)},
                                                                    {"F3", functionKeyScan(3)},
                                                                    {"F4", functionKeyScan(4)},
                                                                    {"F5", functionKeyScan(5)},
                                                                    {"F6", functionKeyScan(6)},
                                                                    {"F7", functionKeyScan(7)},
                                                                    {"F8", functionKeyScan(8)},
                                                                    {"F9", functionKeyScan(9)},
                                                                    {"F10", functionKeyScan(10)},
                                                                    {"F11", functionKeyScan(11)},
                                                                    {"F12", functionKeyScan(12)}}};

// The mark command stores into F1..F8 only.
bool isMarkScan(std::uint8_t scan) {
  // Both parseMark and readItem ask this, so a mark is shown just where build would take it back.
  // The range test needs the codes of F1 to F8 to be consecutive.
  return scan >= kFirstMarkKey && scan <= kLastMarkKey;
}

// Thrown for the first fault on a line; the assembler reports it and goes on with the next line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

char hexDigit(unsigned value) {
  // The mask keeps the low four bits, so hexByte can pass a whole byte: 0xB0 gives B from the
  // shifted value and 0 from the value itself.
  return "0123456789ABCDEF"[value & 15];
}

std::string hexByte(std::uint8_t value) {
  return {hexDigit(value >> 4u), hexDigit(value)};
}

// Takes an unsigned char so that bytes above 127 compare as large numbers and not as negative
// ones; callers holding a char cast it first.
bool isPrintable(unsigned char c) {
  return c >= 32 && c <= 126;
}

// Words as written, but with control and non-ASCII bytes escaped so messages stay readable.
std::string quote(std::string_view word) {
  std::string shown = "'";
  for (const unsigned char c : word) {
    shown += isPrintable(c) ? std::string(1, static_cast<char>(c)) : "\\x" + hexByte(c);
  }
  return shown + "'";
}

bool sameWord(std::string_view written, std::string_view word) {
  // This form of std::equal compares lengths too, so wai does not match wait. Folding A to Z by
  // hand keeps the result independent of the locale.
  return std::equal(written.begin(), written.end(), word.begin(), word.end(), [](char a, char b) {
    const auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    };
    return lower(a) == lower(b);
  });
}

// The overload for a written word. The table above uses the one that takes a key number.
std::optional<std::uint8_t> functionKeyScan(std::string_view word) {
  for (const FunctionKey& key : kFunctionKeys) {
    if (sameWord(word, key.name)) return key.scan;
  }
  return std::nullopt;
}

// The view points at a string literal in the table, so it stays valid for the whole run.
std::optional<std::string_view> functionKeyName(std::uint8_t scan) {
  for (const FunctionKey& key : kFunctionKeys) {
    if (key.scan == scan) return key.name;
  }
  return std::nullopt;
}

// ---- Reading a script ----

struct Token {
  // A view into the script line, so a token must not outlive the text it was cut from.
  std::string_view written;  // quotes included, for messages
  bool quoted = false;
  // Stays empty for a bare word. It is a copy because escapes and UTF-8 make it differ from what
  // was written.
  std::string text;  // the bytes quoted text stands for
};

// Returns -1 for anything that is no hex digit, which readQuoted also uses for a digit past the
// end of the line.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Quoted text starting at line[at]; leaves `at` just past the closing quote.
Token readQuoted(std::string_view line, std::size_t& at) {
  // Remembers the opening quote for the written form, then starts reading after it.
  const std::size_t start = at++;
  Token token;
  token.quoted = true;
  while (true) {
    if (at >= line.size()) throw ScriptError("quoted text has no closing quote");
    const unsigned char c = static_cast<unsigned char>(line[at]);
    if (c == '"') break;
    if (c == '\\') {
      // A backslash that ends the line has no character after it to look at; the text cannot be
      // closed either, so it gets the same message.
      if (at + 1 >= line.size()) throw ScriptError("quoted text has no closing quote");
      const char escaped = line[at + 1];
      if (escaped == '"' || escaped == '\\') {
        token.text += escaped;
        at += 2;
      } else if (escaped == 'x') {
        // The bounds are tested digit by digit, so \x7 at the end of a line is reported and
        // nothing past the line is read.
        const int high = at + 2 < line.size() ? hexValue(line[at + 2]) : -1;
        const int low = at + 3 < line.size() ? hexValue(line[at + 3]) : -1;
        if (high < 0 || low < 0) throw ScriptError("\\x needs two hex digits, as in \\x07");
        // The value goes in as a code page byte with no conversion: \x1B gives 1 * 16 + 11 = 27.
        token.text += static_cast<char>(high * 16 + low);
        at += 4;
      } else {
        throw ScriptError("unknown escape " + quote(line.substr(at, 2)) +
                          " in quoted text; the escapes are \\\" \\\\ and \\xHH");
      }
    } else if (isPrintable(c)) {
      token.text += static_cast<char>(c);
      ++at;
    } else if (c < 0x80) {
      throw ScriptError("byte 0x" + hexByte(c) + " in quoted text; write a control code as \\xHH");
    } else {
      // Caption bytes are code page 437: a character written in UTF-8 becomes its one byte.
      const std::optional<Utf8Character> character = readUtf8(line.substr(at));
      if (!character) {
        throw ScriptError("byte 0x" + hexByte(c) +
                          " in quoted text is not UTF-8; write the script in UTF-8, or the byte "
                          "as \\xHH");
      }
      // The character may span several bytes but adds one to the caption: the degree sign is C2 B0
      // in UTF-8 and the single byte F8 in code page 437. Length limits later count these single
      // bytes.
      const std::string_view written = line.substr(at, character->length);
      const std::optional<std::uint8_t> code = codePage437Code(written);
      if (!code) {
        throw ScriptError("'" + std::string(written) + "' (" + codePointName(character->codePoint) +
                          ") is not in code page 437");
      }
      token.text += static_cast<char>(*code);
      at += character->length;
    }
  }
  // Steps over the closing quote first, so that written holds both quotes.
  ++at;
  token.written = line.substr(start, at - start);
  return token;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// A quote or a # ends a bare word even without a blank before it, so say"Hi" gives two tokens. An
// empty or comment-only line gives none.
std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (isBlank(c)) {
      ++at;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      tokens.push_back(readQuoted(line, at));
    } else {
      const std::size_t start = at;
      // Takes at least one character, because the branches above have ruled out each of these stop
      // characters for the first one. That keeps the outer loop moving.
      while (at < line.size() && !isBlank(line[at]) && line[at] != '#' && line[at] != '"')
        ++at;
      tokens.push_back({line.substr(start, at - start), false, {}});
    }
  }
  return tokens;
}

// Decimal, or hexadecimal after 0x. A value too large for any field comes back as the largest
// value there is, so the caller's range check reports it.
std::uint64_t parseNumber(const Token& token) {
  std::string_view digits = token.written;
  int base = 10;
  // The size test leaves a bare 0x to the decimal branch, which stops at the x and refuses it.
  if (!token.quoted && digits.size() > 2 && digits[0] == '0' &&
      (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
    base = 16;
  }
  std::uint64_t value = 0;
  const char* end = digits.data() + digits.size();
  // For an unsigned value from_chars takes neither a sign nor leading blanks, and it stops at the
  // first foreign character. Requiring stop to reach the end refuses 12ab. Digits that overflow
  // are still read to their end, so a huge number passes that test and becomes the largest value.
  const auto [stop, fault] = std::from_chars(digits.data(), end, value, base);
  const bool tooLarge = fault == std::errc::result_out_of_range;
  if (token.quoted || stop != end || (fault != std::errc{} && !tooLarge)) {
    throw ScriptError(quote(token.written) + " is not a number");
  }
  return tooLarge ? std::numeric_limits<std::uint64_t>::max() : value;
}

// The result fits the caller's field, so callers may narrow it with a cast once this returns.
std::uint64_t parseAtMost(const Token& token, std::uint64_t most, std::string_view what) {
  const std::uint64_t value = parseNumber(token);
  if (value > most) {
    throw ScriptError(std::string(what) + " " + std::string(token.written) + " is above " +
                      std::to_string(most));
  }
  return value;
}

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "2.5s" in passes. Hundredths are whole passes at 100 a second; anything finer is refused rather
// than rounded, so a script never waits a little differently from what it says.
std::uint64_t parseSeconds(const Token& token) {
  // Drops the last character without looking at it, so the caller must pass a token that ends in
  // its unit letter. 2.5s leaves whole 2 and fraction 5, which makes 2 * 100 + 50 = 250 passes.
  const std::string_view number = token.written.substr(0, token.written.size() - 1);
  const std::size_t dot = number.find('.');
  const std::string_view whole = number.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? "0" : number.substr(dot + 1);
  // Digits are required on both sides of a written dot, so 2. and .5 are refused.
  if (!allDigits(whole) || !allDigits(fraction)) {
    throw ScriptError(quote(token.written) + " is not a number of seconds");
  }
  // Trailing zeros add no precision: 1.500 shrinks to 1.50 and is accepted, while 1.505 keeps
  // three digits and is refused.
  while (fraction.size() > 2 && fraction.back() == '0')
    fraction.remove_suffix(1);
  if (fraction.size() > 2) {
    throw ScriptError("wait " + std::string(token.written) +
                      " is not a whole number of passes at 100 a second");
  }
  std::uint64_t seconds = 0;
  const auto [stop, fault] = std::from_chars(whole.data(), whole.data() + whole.size(), seconds);
  // Stops before the multiplication below could overflow. The largest value makes the caller's own
  // limit report the fault.
  if (fault != std::errc{} || seconds > kMaxWaitPasses) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  // A single digit counts tenths: 5 gives 50, while 05 gives 5. The sum below adds hundredths as
  // passes, so it holds only at 100 passes a second.
  const std::uint64_t hundredths =
      (fraction[0] - '0') * 10u + (fraction.size() > 1 ? fraction[1] - '0' : 0u);
  return seconds * kPassesPerSecond + hundredths;
}

// count includes the item's own word. A repeat count must be off the tokens by now, or it would be
// named here as unexpected.
void expectEnd(std::span<const Token> tokens, std::size_t count) {
  if (tokens.size() > count) {
    throw ScriptError("unexpected " + quote(tokens[count].written) + "; one item a line");
  }
}

// The reference points into the caller's tokens and lives as long as they do.
const Token& onlyOperand(std::span<const Token> tokens, std::string_view usage) {
  if (tokens.size() < 2) throw ScriptError(std::string(usage));
  expectEnd(tokens, 2);
  return tokens[1];
}

struct Item {
  // The bytes of one occurrence; assemble applies the repeat count.
  std::vector<std::uint8_t> bytes;
  // Holds the bare message; assemble puts the file name and line number in front.
  std::string warning;
};

Item parseWait(std::span<const Token> tokens) {
  const Token& count =
      onlyOperand(tokens, "wait needs a count of passes or seconds, as in wait 300 or wait 2.5s");
  const char last = count.written.empty() ? '\0' : count.written.back();
  const bool inSeconds = !count.quoted && (last == 's' || last == 'S');
  const std::uint64_t passes = inSeconds ? parseSeconds(count) : parseNumber(count);
  // Also catches the largest value that parseSeconds and parseNumber return for numbers too big to
  // hold.
  if (passes > kMaxWaitPasses) {
    throw ScriptError("wait " + std::string(count.written) + " is above " +
                      std::to_string(kMaxWaitPasses) + " passes");
  }
  // 300 is 1 * 256 + 44, so wait 300 gives the bytes 1 and 44 after the wait code.
  return {
      {kWait, static_cast<std::uint8_t>(passes >> 8u), static_cast<std::uint8_t>(passes & 255u)},
      {}};
}

Item parseCaption(std::span<const Token> tokens) {
  const Token& text = onlyOperand(tokens, "say needs quoted text, as in say \"Turn left\"");
  if (!text.quoted) throw ScriptError("say needs quoted text, as in say \"Turn left\"");
  // Counts code page bytes, after escapes and UTF-8 have been converted, not the characters typed
  // in the script. An empty caption is allowed and takes two bytes.
  const std::size_t length = text.text.size();
  if (length > kMaxCaptionBytes) {
    throw ScriptError("caption is " + std::to_string(length) + " bytes long; at most " +
                      std::to_string(kMaxCaptionBytes) + " fit");
  }
  // The parentheses matter: they make a vector of 2 + length bytes, where braces would make a list
  // holding that one number.
  Item item{std::vector<std::uint8_t>(2 + length), {}};
  item.bytes[0] = kCaption;
  item.bytes[1] = static_cast<std::uint8_t>(length);
  std::copy(text.text.begin(), text.text.end(), item.bytes.begin() + 2);
  if (length > kCaptionStripWidth) {
    item.warning = "caption is " + std::to_string(length) + " characters; the strip shows " +
                   std::to_string(kCaptionStripWidth);
  }
  return item;
}

Item parseMark(std::span<const Token> tokens) {
  const Token& key =
      onlyOperand(tokens, "mark needs the function key it stores into, as in mark F3");
  // A quoted name counts as no key, so mark "F3" is refused like an unknown word.
  const std::optional<std::uint8_t> scan = key.quoted ? std::nullopt : functionKeyScan(key.written);
  if (!scan || !isMarkScan(*scan)) {
    throw ScriptError("mark stores into F1 to F8, not " + quote(key.written));
  }
  return {{kMark, kExtended, *scan}, {}};
}

// A wait item that holds the next item back for `passes` passes in all; 0 is no item at all.
std::vector<std::uint8_t> holdFor(std::uint64_t passes, std::string_view what) {
  // No bytes at all, because even a wait of 0 uses up the pass that reads it.
  if (passes == 0) return {};
  if (passes == std::numeric_limits<std::uint64_t>::max() || passes - 1 > kMaxWaitPasses) {
    throw ScriptError(std::string(what) + " needs a wait above " + std::to_string(kMaxWaitPasses) +
                      " passes");
  }
  // The pass that reads the wait is one of those asked for: 250 passes give a count of 249, and a
  // single pass gives wait 0. The longest hold is therefore one pass more than the largest count.
  const std::uint64_t count = passes - 1;
  return {kWait, static_cast<std::uint8_t>(count >> 8u), static_cast<std::uint8_t>(count & 255u)};
}

// "fly 2.5" (or "fly 2.5s"): the next item comes that many seconds of flight later.
Item parseFly(std::span<const Token> tokens) {
  const Token& time = onlyOperand(tokens, "fly needs a number of seconds, as in fly 2.5");
  if (time.quoted) throw ScriptError(quote(time.written) + " is not a number of seconds");
  std::string_view number = time.written;
  // Takes off one unit letter if there is one, so that fly 2.5 and fly 2.5s reach parseSeconds in
  // the same form. A second s stays in the number and is refused there.
  if (number.back() == 's' || number.back() == 'S') number.remove_suffix(1);
  const std::string withUnit = std::string(number) + "s";
  // The token is only a view of withUnit, which therefore has to be a named string that lives
  // through the call.
  const std::uint64_t passes = parseSeconds(Token{withUnit, false, {}});
  const std::string fly = "fly " + std::string(time.written);
  // Refused here because holdFor would answer with no bytes, and the line would vanish from the
  // demo without a word.
  if (passes == 0) throw ScriptError(fly + " flies no pass");
  return {holdFor(passes, fly), {}};
}

// "turn left 45 [at 3]": the keys and the wait that turn the aircraft by exactly that many
// degrees. Each press of 4 or 6 changes the turn by a tenth of a degree a pass and takes its
// own pass, so RATE presses turn 0.1 + 0.2 + ... + RATE/10 degrees; the wait keeps the rate
// until 5, read at the start of its pass, stops the turn.
Item parseTurn(std::span<const Token> tokens) {
  constexpr std::string_view kUsage =
      "turn needs a side and degrees, as in turn left 45 or turn right 180 at 3";
  // Either side and degrees, or both followed by at and a rate; four words would be a rate left
  // out.
  if (tokens.size() != 3 && tokens.size() != 5) throw ScriptError(std::string(kUsage));
  std::uint8_t key = 0;
  if (sameWord(tokens[1].written, "left")) {
    key = '4';
  } else if (sameWord(tokens[1].written, "right")) {
    key = '6';
  } else {
    throw ScriptError("turn goes left or right, not " + quote(tokens[1].written));
  }
  std::uint64_t rate = kDefaultTurnRate;
  if (tokens.size() == 5) {
    if (!sameWord(tokens[3].written, "at")) throw ScriptError(std::string(kUsage));
    rate = parseAtMost(tokens[4], kMaxTurnRate, "turn rate");
    // Must come before the remainder and the division by rate below.
    if (rate == 0) throw ScriptError("turn rate 0 never turns");
  }
  const std::uint64_t degrees = parseAtMost(tokens[2], 3600, "turn of");
  const std::uint64_t tenths = degrees * 10;
  // Tenths of a degree turned during the presses. At rate 3 that is 1 + 2 + 3 = 6, so turn left 45
  // has 450 - 6 = 444 tenths left, which is 148 passes of 3 and a wait of 147.
  const std::uint64_t whilePressing = rate * (rate + 1) / 2;
  const std::string turn = "turn " + std::string(tokens[1].written) + " " +
                           std::string(tokens[2].written) + " at " + std::to_string(rate);
  // The first test keeps the unsigned subtraction from wrapping. turn left 1 at 3 leaves 10 - 6 =
  // 4 tenths, which 3 does not divide, so it is an error; at 4 the presses turn exactly 10.
  if (tenths < whilePressing || (tenths - whilePressing) % rate != 0) {
    throw ScriptError(turn + " is no whole number of passes: the presses turn " +
                      std::to_string(whilePressing / 10) + "." +
                      std::to_string(whilePressing % 10) + " degrees and each pass after them " +
                      std::to_string(rate / 10) + "." + std::to_string(rate % 10));
  }
  // Parentheses again: rate copies of the key, one press for each step of the rate.
  Item item{std::vector<std::uint8_t>(rate, key), {}};
  // When the presses already make the whole turn this is empty, and 5 follows the last press
  // directly.
  const std::vector<std::uint8_t> wait = holdFor((tenths - whilePressing) / rate, turn);
  item.bytes.insert(item.bytes.end(), wait.begin(), wait.end());
  item.bytes.push_back('5');
  return item;
}

Item parseItem(std::span<const Token> tokens) {
  const Token& head = tokens.front();
  const std::string_view word = head.written;
  if (head.quoted)
    throw ScriptError("quoted text needs say in front, as in say " + std::string(word));
  // Comes before the words and compares no case, so n and N stay different keys and 8 is a key,
  // not a number.
  if (word.size() == 1 && isPrintable(static_cast<unsigned char>(word[0]))) {
    expectEnd(tokens, 1);
    return {{static_cast<std::uint8_t>(word[0])}, {}};
  }
  if (sameWord(word, "wait")) return parseWait(tokens);
  if (sameWord(word, "say")) return parseCaption(tokens);
  if (sameWord(word, "mark")) return parseMark(tokens);
  if (sameWord(word, "turn")) return parseTurn(tokens);
  if (sameWord(word, "fly")) return parseFly(tokens);
  if (sameWord(word, "ext")) {
    const Token& scan = onlyOperand(tokens, "ext needs a scan code, as in ext 71");
    return {{kExtended, static_cast<std::uint8_t>(parseAtMost(scan, 255, "scan code"))}, {}};
  }
  if (sameWord(word, "byte")) {
    if (tokens.size() < 2) throw ScriptError("byte needs values from 0 to 255, as in byte 114");
    Item item;
    // Each value is checked on its own, so the message names the one that is out of range.
    for (const Token& value : tokens.subspan(1)) {
      item.bytes.push_back(static_cast<std::uint8_t>(parseAtMost(value, 255, "byte")));
    }
    return item;
  }
  if (sameWord(word, "esc")) {
    expectEnd(tokens, 1);
    return {{kEsc}, {}};
  }
  if (sameWord(word, "space")) {
    expectEnd(tokens, 1);
    return {{kSpace}, {}};
  }
  // The last resort before the error: a function key name stands for the extended code and its
  // scan code.
  if (const std::optional<std::uint8_t> scan = functionKeyScan(word)) {
    expectEnd(tokens, 1);
    return {{kExtended, *scan}, {}};
  }
  throw ScriptError("unknown word " + quote(word));
}

// Takes a trailing "x20" off the tokens. A lone x is the key x, and so is the first word.
std::uint32_t takeRepeat(std::vector<Token>& tokens) {
  // Needs at least one token and must run before parseItem, which would refuse the count as an
  // extra word. x x3 is the key x three times, and a quoted "x20" remains caption text.
  const Token& last = tokens.back();
  if (tokens.size() < 2 || last.quoted || last.written.size() < 2 ||
      (last.written[0] != 'x' && last.written[0] != 'X')) {
    return 1;
  }
  Token count{last.written.substr(1), false, {}};
  std::uint64_t repeat = 0;
  // Caught and thrown again so that the message shows the whole word, such as x2y, and not just
  // the part after the x.
  try {
    repeat = parseNumber(count);
  } catch (const ScriptError&) {
    throw ScriptError(quote(last.written) + " is not a repeat count like x20");
  }
  if (repeat == 0) throw ScriptError("repeat " + std::string(last.written) + " must be at least 1");
  if (repeat > kMaxRepeat) {
    throw ScriptError("repeat " + std::string(last.written) + " is above " +
                      std::to_string(kMaxRepeat));
  }
  // Comes after the last use of last, which refers to the token being removed.
  tokens.pop_back();
  return static_cast<std::uint32_t>(repeat);
}

// ---- Writing a script ----

struct Reading {
  // Bytes this item takes up, at least 1, so the loops that add it to their position move forward.
  std::size_t length = 0;
  std::string text;
  std::string comment;
};

// Passes in the seconds form that assembles to the same count: 250 is "2.5s".
std::string secondsText(unsigned passes) {
  // 250 splits into 2 and 50 and reads 2.5s; 205 splits into 2 and 5 and reads 2.05s, so the zero
  // after the point is kept.
  const unsigned hundredths = passes % kPassesPerSecond;
  std::string text = std::to_string(passes / kPassesPerSecond);
  if (hundredths != 0) {
    text += '.';
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  return text + "s";
}

// Every code page 437 character as itself, in UTF-8; only code 0 and the no-break space, which
// show nothing, are escaped.
std::string quotedText(std::span<const std::uint8_t> text) {
  constexpr std::uint8_t kNoBreakSpace = 255;
  std::string quoted = "\"";
  for (const std::uint8_t c : text) {
    // Without the backslash, readQuoted would end the text at the quote or take the backslash for
    // the start of an escape.
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c == 0 || c == kNoBreakSpace) {
      quoted += "\\x" + hexByte(c);
    } else {
      quoted += codePage437Character(c);
    }
  }
  return quoted + "\"";
}

std::string keyText(std::uint8_t code) {
  if (code == kEsc) return "ESC";
  // A blank written as itself would be lost between tokens, so it needs its word.
  if (code == kSpace) return "SPACE";
  // '#' and '"' would read as a comment and as quoted text.
  if (isPrintable(code) && code != '#' && code != '"')
    return std::string(1, static_cast<char>(code));
  return "byte " + std::to_string(code);
}

// Takes everything that is left as one item, which ends the walk. Plain byte values let build give
// back the same unfinished tail.
Reading cutShort(std::span<const std::uint8_t> rest, const std::string& what) {
  std::string text = "byte";
  for (const std::uint8_t value : rest) {
    text += ' ';
    text += std::to_string(value);
  }
  return {rest.size(), text, "cut short: " + what};
}

// The item at the start of rest, which is never empty.
Reading readItem(std::span<const std::uint8_t> rest) {
  switch (rest[0]) {
    case kWait: {
      if (rest.size() < 3) {
        return cutShort(rest, rest.size() == 1 ? "wait without its count"
                                               : "wait without the low byte of its count");
      }
      // The cast comes first, then the shift, then the low byte: 1 and 44 give 256 + 44 = 300.
      const unsigned passes = static_cast<unsigned>(rest[1]) << 8u | rest[2];
      return {3, "wait " + std::to_string(passes), secondsText(passes)};
    }
    case kCaption: {
      if (rest.size() < 2) return cutShort(rest, "caption without its length");
      const std::size_t length = rest[1];
      // Checked before subspan, which does not check its bounds. A length of 5 with 3 bytes
      // present has 5 bytes in rest where 7 are needed.
      if (rest.size() < 2 + length) {
        return cutShort(rest, "caption of " + std::to_string(length) + " bytes with " +
                                  std::to_string(rest.size() - 2) + " present");
      }
      const std::string comment = length > kCaptionStripWidth
                                      ? std::to_string(length) + " characters, wider than the strip"
                                      : std::string();
      return {2 + length, "say " + quotedText(rest.subspan(2, length)), comment};
    }
    case kExtended: {
      if (rest.size() < 2) return cutShort(rest, "extended key without its scan code");
      // A scan code outside the table still has a form that builds, such as ext 71.
      const std::optional<std::string_view> name = functionKeyName(rest[1]);
      return {2, name ? std::string(*name) : "ext " + std::to_string(rest[1]), {}};
    }
    case kMark:
      // All three bytes must fit. Otherwise the M is a key of its own, and the 0 after it is read
      // next as the start of an extended key.
      if (rest.size() >= 3 && rest[1] == kExtended && isMarkScan(rest[2])) {
        // Used without a test, so each code that isMarkScan accepts must stay in kFunctionKeys.
        return {3, "mark " + std::string(*functionKeyName(rest[2])), {}};
      }
      return {1, keyText(kMark), {}};
    default:
      return {1, keyText(rest[0]), {}};
  }
}

}  // namespace

Assembly assemble(std::string_view text, std::string_view fileName) {
  Assembly result;
  bool tooLarge = false;
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    // find gives npos on a last line without a line break, and min turns that into the end of the
    // text, so that line is read too.
    const std::size_t newline = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, newline - start);
    start = newline + 1;
    ++lineNumber;
    // Scripts with Windows line ends would otherwise carry a carriage return in the last word of
    // each line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto where = [&] {
      return std::string(fileName) + ":" + std::to_string(lineNumber) + ": ";
    };
    try {
      std::vector<Token> tokens = tokenize(line);
      // The line has been counted already, so later messages keep the right number.
      if (tokens.empty()) continue;
      const std::uint32_t repeat = takeRepeat(tokens);
      const Item item = parseItem(tokens);
      if (!item.warning.empty()) result.warnings.push_back(where() + "warning: " + item.warning);
      // Once the demo is too large, the lines after it are still parsed for their own errors and
      // warnings, but nothing is added and the size is reported once.
      if (tooLarge) continue;
      // Compares with the room left. The subtraction cannot wrap, because bytes are added only
      // after this test and so stay within the limit.
      if (item.bytes.size() * repeat > kMaxDemoBytes - result.bytes.size()) {
        tooLarge = true;
        throw ScriptError("the demo would grow past " + std::to_string(kMaxDemoBytes >> 20) +
                          " MiB");
      }
      for (std::uint32_t i = 0; i < repeat; ++i) {
        result.bytes.insert(result.bytes.end(), item.bytes.begin(), item.bytes.end());
      }
    } catch (const ScriptError& error) {
      // Catches script faults alone; something like running out of memory leaves assemble.
      result.errors.push_back(where() + error.what());
    }
  }
  // One bad line empties everything, so a caller never gets a demo with items missing.
  if (!result.ok()) result.bytes.clear();
  return result;
}

std::string disassemble(std::span<const std::uint8_t> bytes) {
  std::string script;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Reading item = readItem(bytes.subspan(at));
    // A view of the first occurrence, which stays valid while at moves past the copies.
    const std::span<const std::uint8_t> itemBytes = bytes.subspan(at, item.length);
    at += item.length;
    // Folds only items that read the same way: the bytes M M 0 61 are M and then mark F3, and
    // must not show as M x2 and F3.
    std::uint32_t repeat = 1;
    // N N N becomes N x3. A run beyond kMaxRepeat starts another line, since build refuses a
    // larger count. The length is compared before the bytes, which keeps std::equal inside the
    // demo.
    while (repeat < kMaxRepeat && at < bytes.size() &&
           readItem(bytes.subspan(at)).length == item.length &&
           std::equal(itemBytes.begin(), itemBytes.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at))) {
      ++repeat;
      at += item.length;
    }
    script += item.text;
    if (repeat > 1) script += " x" + std::to_string(repeat);
    // Describes one occurrence: the seconds after a repeated wait are not multiplied.
    if (!item.comment.empty()) script += "  # " + item.comment;
    script += '\n';
  }
  return script;
}

Summary summarize(std::span<const std::uint8_t> bytes) {
  Summary summary;
  summary.bytes = bytes.size();
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::span<const std::uint8_t> rest = bytes.subspan(at);
    const Reading item = readItem(rest);
    // The player reads one item a pass; a wait holds the next one back for its count more.
    summary.passes += 1;
    // A wait of 249 adds 249 to the pass counted above, 250 in all. The length test leaves out a
    // wait that is cut short, which has no full count to add.
    if (rest[0] == kWait && item.length == 3) {
      summary.passes += static_cast<std::uint64_t>(rest[1]) << 8u | rest[2];
    }
    // A caption that is cut short is shorter than its length byte says and is not counted. The
    // first length test keeps rest[1] from being read when there is just one byte.
    if (rest[0] == kCaption && item.length >= 2 && item.length == 2u + rest[1]) {
      ++summary.captions;
      summary.longestCaption = std::max<std::size_t>(summary.longestCaption, rest[1]);
    }
    at += item.length;
  }
  return summary;
}

std::string summaryLine(const Summary& summary) {
  // Multiplying before dividing keeps the fraction. At 100 passes a second, 7530 passes are 7530
  // hundredths: 1 minute of 6000, then 1530, printed as 1 min 15.30 s.
  const std::uint64_t hundredths = summary.passes * 100 / kPassesPerSecond;
  const std::uint64_t minutes = hundredths / 6000;
  const std::uint64_t rest = hundredths % 6000;
  // The two digits are written one by one so that 5 hundredths read .05 and not .5.
  std::string seconds = std::to_string(rest / 100) + "." + std::to_string(rest % 100 / 10) +
                        std::to_string(rest % 10);
  std::string time =
      (minutes > 0 ? std::to_string(minutes) + " min " : std::string()) + seconds + " s";
  std::string captions = "no captions";
  if (summary.captions > 0) {
    captions = std::to_string(summary.captions) +
               (summary.captions == 1 ? " caption" : " captions") + ", the longest " +
               std::to_string(summary.longestCaption) + " characters";
  }
  return std::to_string(summary.bytes) + " bytes, " + time + " of flight at " +
         std::to_string(kPassesPerSecond) + " passes a second, " + captions;
}

bool looksLikeScriptText(std::span<const std::uint8_t> bytes) {
  // Every demo that does anything holds a wait or an extended key, whose bytes are no text.
  const bool allText = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t c) {
    return isPrintable(c) || c == '\n' || c == '\r' || c == '\t';
  });
  // The line break is required because a short demo of plain keys, such as 8N+, is all text too.
  // Empty input has none and gives false.
  return allText && std::find(bytes.begin(), bytes.end(), '\n') != bytes.end();
}

}  // namespace norvane::script
