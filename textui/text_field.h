// A short text typed into a fixed-width field of a window, and the one-line message box with
// which the location dialogs ask their questions.
//
// The field shows dots in its empty positions. The first printable key (or Backspace) replaces
// the proposed text, so the user either accepts the proposal with Enter or simply starts typing;
// a first arrow or Insert keeps the proposal for editing.
#pragma once

#include <string>
#include <string_view>

namespace textui {

inline constexpr int kTextFieldAttribute = 0x4E;  // yellow on red: the dots and the characters
inline constexpr char kTextFieldDot = '.';

// Results of editTextField besides the scan code of an exit key.
inline constexpr int kTextFieldEnter = 0;
inline constexpr int kTextFieldEscape = 27;

// Edits a field of `width` characters at inner (row, column) of the window, starting from
// `proposed` (at most `width` of it is used). Keys are read straight from the keyboard, so the
// mouse does nothing here.
//
//   32..126      replaces the character under the cursor or, in insert mode, goes in before it
//                (the last character falls off a full field); at the end of a full field: beep
//   Backspace    at the end of the text deletes its last character; elsewhere: beep
//   Left, Right  move within the text
//   Delete       removes the character under the cursor
//   Insert       toggles insert mode (a half-block cursor) and overwrite mode (the underline)
//   Alt-X        empties the field;  Alt-D  brings the proposed text back
//   Enter, Esc   end the entry;  Home, Up, PgUp, End, Down, PgDn, Alt-Q, Alt-E, Alt-H  too
//   other keys   an ordinary one beeps, an extended one is ignored
//
// Returns kTextFieldEnter, kTextFieldEscape or the scan code of the exit key; `result` receives
// the field's text in every case.
int editTextField(int window, int row, int column, int width, std::string_view proposed,
                  std::string& result);

// showMessageBox's answer for an extended key: its scan code plus this, so that no scan code
// reads as a letter (F7 arrives as 65, the code of 'A').
inline constexpr int kExtendedAnswer = 0x100;

// Shows the message in a shadowed box on rows 11 to 13, centred on the screen, and waits for one
// key (the left mouse button is Enter, the right one Esc; motion does nothing). Returns the key:
// an ordinary one as its code, an extended one as kExtendedAnswer + its scan code.
int showMessageBox(std::string_view message);

}  // namespace textui
