// Problems told to whoever started the program, for a scheduler's log: one
// line each on standard error, "program: what went wrong". When standard
// error is the very terminal the screen is drawn on, the lines wait for the
// end of the program, after the screen is restored, so no screen is
// disturbed.
#pragma once

#include <string>
#include <string_view>

// The name the lines start with; StartProgram sets it.
void SetProblemProgramName(const char* name);
const char* ProblemProgramName();

// text as the line it is told in: "program: text".
std::string ProblemLine(std::string_view text);

// One line on standard error (now, or at the program's end).
void TellProblem(std::string_view text);

// Writes the lines that wait; the end of the program does it too.
void FlushProblems();
// The lines waiting dropped, as a new process starts.
void ForgetProblems();
