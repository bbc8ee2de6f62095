#include "print/printer_template.h"

#include <array>
#include <cstdint>

#include "print/mul_div_round.h"

namespace print {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kLineFeed = 0x0A;

// Red, green and blue of the colour printers' palette, in percent; indices 8 to 15 repeat 0 to 7.
constexpr std::array<std::array<int, 3>, 8> kPaletteColours = {{
    {90, 88, 85},
    {5, 6, 36},
    {30, 53, 16},
    {12, 39, 73},
    {53, 8, 14},
    {65, 19, 43},
    {89, 85, 19},
    {4, 4, 6},
}};

// Letters count as upper case; other bytes, those above 0x7F included, stay as they are.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::uint8_t lowByte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// The decimal digits of `value`, at least minDigits of them, a minus sign in front if negative.
struct Decimal {
  std::array<char, 16> text{};
  int length = 0;
};

Decimal decimal(int value, int minDigits) {
  std::array<char, 12> digits{};
  int count = 0;
  long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  Decimal out;
  if (value < 0) out.text[out.length++] = '-';
  for (int pad = count; pad < minDigits; ++pad) out.text[out.length++] = '0';
  while (count > 0) out.text[out.length++] = digits[--count];
  return out;
}

void sendDecimal(OutputPath& out, int value, int minDigits) {
  const Decimal d = decimal(value, minDigits);
  for (int i = 0; i < d.length; ++i) out.templateByte(static_cast<std::uint8_t>(d.text[i]));
}

// "<T>": ESC *v r A, ESC *v g B, ESC *v b C, ESC *v i I for each of the 16 colour indices. The
// numbers and their letters take the image data path, the ESC *v in front of them does not.
void sendPalette(OutputPath& out) {
  auto command = [&out](int value, char letter) {
    out.templateByte(kEsc);
    out.templateByte('*');
    out.templateByte('v');
    const Decimal d = decimal(value, 1);
    for (int i = 0; i < d.length; ++i) out.imageByte(static_cast<std::uint8_t>(d.text[i]));
    out.imageByte(static_cast<std::uint8_t>(letter));
  };
  for (int index = 0; index < 16; ++index) {
    const auto& rgb = kPaletteColours[index % kPaletteColours.size()];
    command(rgb[0], 'A');
    command(rgb[1], 'B');
    command(rgb[2], 'C');
    command(index, 'I');
  }
}

// "<Z>": the 18-byte colour configuration: 0, 0, the screen's plane count, three times 8 bits
// per primary, then the white and black reference points as big-endian 16-bit values.
void sendColourConfiguration(OutputPath& out) {
  constexpr std::array<int, 6> kReferences = {90, 88, 85, 4, 4, 6};
  out.templateByte(0x00);
  out.templateByte(0x00);
  out.templateByte(lowByte(out.values.screenPlanes));
  for (int i = 0; i < 3; ++i) out.templateByte(0x08);
  for (int value : kReferences) {
    out.templateByte(lowByte(value >> 8));
    out.templateByte(lowByte(value));
  }
}

// The value a letter stands for; a letter without a meaning stands for its own code. "U" also
// makes the screen's planes the planes the raster dump sends.
int tokenValue(char letter, TemplateValues& values) {
  switch (letter) {
    case 'C':
      return values.columns;
    case 'R':
      return values.horizontalDpi;
    case 'W':
      return values.lineBytes;
    case 'X':
      return values.positionX;
    case 'Y':
      return values.positionY;
    case 'U':
      values.planeCount = values.screenPlanes;
      return values.screenPlanes;
    default:
      return static_cast<std::uint8_t>(letter);
  }
}

bool isFormat(char format) {
  return (format >= '1' && format <= '5') || format == 'C' || format == 'H' || format == 'L' ||
         format == 'F';
}

// Sends the token whose text between "<" and ">" is `body` (not empty). False for an undefined
// format letter, before anything is sent.
bool sendToken(std::string_view body, OutputPath& out) {
  const char letter = upper(body[0]);
  switch (letter) {
    case 'S':
      out.templateByte(out.values.currentPlane == out.values.planeCount ? 'W' : 'V');
      return true;
    case 'T':
      sendPalette(out);
      return true;
    case 'Z':
      sendColourConfiguration(out);
      return true;
    default:
      break;
  }
  if (body.size() == 1) {
    sendDecimal(out, tokenValue(letter, out.values), 1);
    return true;
  }
  const char format = upper(body[1]);
  if (!isFormat(format)) return false;
  const int value = tokenValue(letter, out.values);
  switch (format) {
    case 'C':
      out.templateByte(lowByte(value));
      break;
    case 'H':
      out.templateByte(lowByte(value >> 8));
      out.templateByte(lowByte(value));
      break;
    case 'L':
      out.templateByte(lowByte(value));
      out.templateByte(lowByte(value >> 8));
      break;
    case 'F':
      for (int i = 0; i < value && out.status == 0; ++i) out.templateByte(kLineFeed);
      break;
    default:  // a digit 1 to 5
      sendDecimal(out, value, format - '0');
      break;
  }
  return true;
}

// The value of one positioning segment's text for units prefix `units`: the last token decides.
int segmentValue(std::string_view text, int units, int offsetX, int offsetY, OutputPath& out) {
  int value = units;
  std::size_t at = text.find('<');
  while (at != std::string_view::npos) {
    const char letter = at + 1 < text.size() ? upper(text[at + 1]) : '\0';
    if (letter == 'X') {
      value = mulDivRound(units, offsetX, 100);
      out.values.positionX = value;
    } else if (letter == 'Y') {
      value = mulDivRound(units, offsetY, 100);
      out.values.positionY = value;
    } else {
      value = 0;
    }
    const std::size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos) break;
    at = text.find('<', close + 1);
  }
  return value;
}

int sendSegment(std::string_view segment, int offsetX, int offsetY, OutputPath& out) {
  std::size_t at = 0;
  while (at < segment.size() && segment[at] == ' ') ++at;
  // The units prefix: digits and a colon. Without one the segment's value stays 0.
  int units = 0;
  std::size_t digitsEnd = at;
  int digitsValue = 0;
  while (digitsEnd < segment.size() && segment[digitsEnd] >= '0' && segment[digitsEnd] <= '9') {
    digitsValue = digitsValue * 10 + (segment[digitsEnd] - '0');
    if (digitsValue > 32767) digitsValue = 32767;
    ++digitsEnd;
  }
  if (digitsEnd > at && digitsEnd < segment.size() && segment[digitsEnd] == ':') {
    units = digitsValue;
    at = digitsEnd + 1;
  }
  const std::string_view text = segment.substr(at);
  if (segmentValue(text, units, offsetX, offsetY, out) != 0) expandTemplate(text, out);
  return out.status;
}

}  // namespace

int expandTemplate(std::string_view field, OutputPath& out) {
  std::size_t at = 0;
  while (at < field.size()) {
    if (field[at] != '<') {
      out.templateByte(static_cast<std::uint8_t>(field[at]));
      ++at;
      continue;
    }
    const std::size_t close = field.find('>', at + 1);
    if (close == std::string_view::npos || close == at + 1 ||
        !sendToken(field.substr(at + 1, close - at - 1), out)) {
      out.fail(kStatusBadToken);
      return out.status;
    }
    at = close + 1;
  }
  return out.status;
}

int expandPositioning(std::string_view field, int offsetX, int offsetY, OutputPath& out) {
  if (offsetX + offsetY == 0) return out.status;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = field.find("||", start);
    const std::string_view segment =
        field.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    if (sendSegment(segment, offsetX, offsetY, out) != 0) return out.status;
    if (bar == std::string_view::npos) return out.status;
    start = bar + 2;
  }
}

}  // namespace print
