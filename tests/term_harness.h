// A terminal test harness: runs a program in a real terminal emulator
// (tmux, 80x25) and reads back the screen's characters and colours.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ScreenCell {
  std::string ch = " ";  // the character as UTF-8 (a CP437 glyph shows as
                         // its Unicode character)
  int fg = 7;            // PC colour 0..15
  int bg = 0;            // PC background 0..7
  bool blink = false;
};

struct Screen {
  std::vector<std::vector<ScreenCell>> rows;  // 25 rows of 80 cells
  int cursor_row = 0;                         // 0-based
  int cursor_col = 0;                         // 0-based
  // Row text as UTF-8, trailing blanks removed.
  std::string RowText(int row) const;
  // All rows joined with '\n', trailing blanks and empty trailing rows
  // removed.
  std::string Text() const;
  // 0-based row of the first row containing needle, or -1.
  int FindRow(const std::string& needle) const;
  const ScreenCell& At(int row, int col) const { return rows[row][col]; }
  // The foreground of each cell of row from col on, for count cells.
  std::vector<int> Foregrounds(int row, int col, int count) const;
};

class TermSession {
 public:
  // Starts program (with args) in cwd inside a fresh tmux server of its own,
  // 80 columns by 25 rows unless told, with env added to the environment.
  TermSession(const std::string& program, const std::vector<std::string>& args,
              const std::string& cwd,
              const std::map<std::string, std::string>& env = {},
              int columns = 80, int rows = 25);
  ~TermSession();  // kills the session and its server
  TermSession(const TermSession&) = delete;
  TermSession& operator=(const TermSession&) = delete;

  // Types text literally (each byte as typed; use "\r" for Enter).
  void Type(const std::string& text);
  // Sends tmux key names: "Enter", "BSpace", "Escape", "Up", "Down",
  // "Left", "Right", "Home", "End", "F1", "C-c"...
  void SendKey(const std::string& tmux_key_name);

  // Waits until the screen contains needle (or timeout); true when it did.
  // A needle may end in blanks: each row is also searched with its blanks.
  bool WaitForText(const std::string& needle, int timeout_ms = 5000);
  // Waits until the program has ended; true when it did. exit_code() is then
  // its exit status, or 128 + the signal that ended it.
  bool WaitForExit(int timeout_ms = 5000);
  int exit_code() const { return exit_code_; }

  // The screen as it is now.
  Screen Capture();

 private:
  std::string socket_;
  std::string config_file_;  // the session's tmux settings
  std::string status_file_;  // the program's exit status, once it ended
  int exit_code_ = -1;
};
