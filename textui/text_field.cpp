/*
 * Edits a short text in place and asks one-key questions in a pop-up box. TextField holds the
 * text, the cursor and the insert mode and repaints after each change, while editTextField reads
 * the raw keys, decides which of them end the entry and hands the rest to the field. The field's
 * cursor and the screen cursor have to stay in step, because some edits write from wherever the
 * screen cursor stands.
 */
#include "textui/text_field.h"

#include <algorithm>
#include <cstddef>

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "textui/input.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace textui {

namespace keyboard = platform::keyboard;
namespace scan = keyboard::scan;

namespace {

// The cursor of insert mode: the lower half of the character cell.
constexpr int kInsertCursorStart = 3, kInsertCursorEnd = 7;
constexpr int kMonoInsertCursorStart = 5, kMonoInsertCursorEnd = 13;

constexpr int kAltX = 45;  // empties the field
constexpr int kAltD = 32;  // brings the proposal back

// Extended keys that end the entry, returned as they are.
constexpr int kExitKeys[] = {scan::kHome,    scan::kUp,      scan::kPageUp,
                             scan::kEnd,     scan::kDown,    scan::kPageDown,
                             16 /* Alt-Q */, 18 /* Alt-E */, 35 /* Alt-H */};

// None of these scan codes is 0 or 27, so a caller can tell an exit key from kTextFieldEnter and
// kTextFieldEscape.
bool isExitKey(int scanCode) {
  return std::find(std::begin(kExitKeys), std::end(kExitKeys), scanCode) != std::end(kExitKeys);
}

constexpr int kFirstPrintable = 32, kLastPrintable = 126;

// The message box: rows 11 to 13, single frame.
constexpr int kBoxTop = 11, kBoxBottom = 13;

// Keeps cursor_ between 0 and the text's length, and the length at most width_. The field must fit
// inside its window, since windowSetCursor would pull a position beyond the edge back in.
class TextField {
 public:
  TextField(int window, int row, int column, int width, std::string_view proposed)
      : window_(window),
        row_(row),
        column_(column),
        width_(std::max(width, 0)),
        attribute_(monoAttribute(kTextFieldAttribute)),
        proposed_(proposed.substr(0, static_cast<std::size_t>(width_))) {}

  // The proposed text on the dots, the cursor on the first position.
  void restoreProposal() {
    text_ = proposed_;
    showFromStart();
  }
  // Dots only.
  void empty() {
    text_.clear();
    showFromStart();
  }

  void type(int character) {
    const std::size_t length = text_.size();
    // With a width of 0 this holds for every character, so nothing can be typed.
    if (length == size() && cursor_ == length) {
      alertSound();
    } else if (insert_ && cursor_ < length) {
      text_.insert(cursor_, 1, static_cast<char>(character));
      // In a field of 3, X typed on the b of "abc" gives "aXbc" and then "aXb".
      if (text_.size() > size()) text_.pop_back();
      placeCursor(0);
      putText(text_, attribute_);
      placeCursor(++cursor_);
    } else {
      if (cursor_ < length)
        text_[cursor_] = static_cast<char>(character);
      else
        text_.push_back(static_cast<char>(character));
      // This moves the screen cursor along with cursor_, so no placeCursor is needed.
      putCellAdvance(character, attribute_);
      ++cursor_;
    }
  }

  void backspace() {
    if (text_.empty() || cursor_ != text_.size()) {
      alertSound();
      return;
    }
    text_.pop_back();
    placeCursor(--cursor_);
    putCell(kTextFieldDot, attribute_);
  }

  void deleteUnderCursor() {
    if (cursor_ >= text_.size()) return;
    text_.erase(cursor_, 1);
    // Writes from the screen cursor, which already stands at cursor_. Deleting the b of "abcd"
    // writes "cd" and then a dot over the old d.
    putText(std::string_view(text_).substr(cursor_), attribute_);
    putCell(kTextFieldDot, attribute_);  // where the text ended
    placeCursor(cursor_);
  }

  void left() {
    if (cursor_ > 0) placeCursor(--cursor_);
  }
  void right() {
    if (cursor_ < text_.size()) placeCursor(++cursor_);
  }

  // The mode belongs to the field, not to its text, so emptying the field or bringing the proposal
  // back leaves it on.
  void toggleInsert() {
    insert_ = !insert_;
    if (!insert_) {
      showCursor();
    } else if (getVideoMode() == platform::kMonochromeTextMode) {
      setCursorShape(kMonoInsertCursorStart, kMonoInsertCursorEnd);
    } else {
      setCursorShape(kInsertCursorStart, kInsertCursorEnd);
    }
  }

  const std::string& text() const { return text_; }

 private:
  std::size_t size() const { return static_cast<std::size_t>(width_); }
  void placeCursor(std::size_t position) {
    windowSetCursor(window_, row_, column_ + static_cast<int>(position));
  }
  // The dots cover the full width first, so that nothing of a longer earlier text remains. Writing
  // the text moves the cursor, hence the second placement.
  void showFromStart() {
    cursor_ = 0;
    placeCursor(0);
    putCellRepeated(kTextFieldDot, attribute_, width_);
    putText(text_, attribute_);
    placeCursor(0);
  }

  // The declaration order matters: proposed_ is cut to width_ in the constructor, so width_ has to
  // be initialised before it.
  int window_, row_, column_, width_, attribute_;
  std::string proposed_;
  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
};

}  // namespace

int editTextField(int window, int row, int column, int width, std::string_view proposed,
                  std::string& result) {
  // The field copies the proposal, so the caller may pass the same string as `proposed` and
  // `result`.
  TextField field(window, row, column, width, proposed);
  showCursor();  // overwrite mode
  field.restoreProposal();

  int outcome = kTextFieldEscape;
  // The continue statements pass through the loop's step as well, so even a refused or ignored
  // first key means that later typing no longer replaces the proposal.
  for (bool firstKey = true;; firstKey = false) {
    int code = keyboard::readByte();
    const bool extended = code == 0;
    // An extended key arrives as a 0 and then its scan code; both are read here, or the scan code
    // would be taken for the next key.
    if (extended) code = keyboard::readByte();

    if (!extended) {
      if (code == keyboard::kEscape) {
        outcome = kTextFieldEscape;
        break;
      }
      if (code == keyboard::kEnter) {
        outcome = kTextFieldEnter;
        break;
      }
      const bool printable = code >= kFirstPrintable && code <= kLastPrintable;
      if (!printable && code != keyboard::kBackspace) {
        alertSound();
        continue;
      }
      if (firstKey) field.empty();
      if (printable)
        field.type(code);
      else
        field.backspace();
      continue;
    }

    if (isExitKey(code)) {
      outcome = code;
      break;
    }
    switch (code) {
      case kAltX:
        field.empty();
        break;
      case kAltD:
        field.restoreProposal();
        break;
      case scan::kInsert:
        field.toggleInsert();
        break;
      case scan::kLeft:
        field.left();
        break;
      case scan::kRight:
        field.right();
        break;
      case scan::kDelete:
        field.deleteUnderCursor();
        break;
      default:
        break;
    }
  }
  showCursor();  // insert mode's cursor does not outlive the field
  result = field.text();
  return outcome;
}

int showMessageBox(std::string_view message) {
  const int length = static_cast<int>(message.size());
  // The inside is one column wider than the message: 20 characters give columns 28 to 50 with 21
  // inside. Without that spare column the last character would make windowWrite start a new line
  // and scroll the only row away. This holds up to 76 characters.
  const int box =
      openShadowedWindow(kBoxTop, (76 - length) / 2, kBoxBottom, (length + 80) / 2, kSingleFrame);
  windowWrite(box, message);
  int key = 0;
  readKey(key, false);
  // Asked before anything else can read a key, as it describes the last one.
  const bool extended = lastKeyExtended();
  closeShadowedWindow(box);
  return extended ? kExtendedAnswer + key : key;
}

}  // namespace textui
