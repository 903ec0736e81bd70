// The coloured screen writers: one-colour, class, band and colour-code
// writers, the Enter prompt and centring. Writers set colours and write at
// the cursor; none positions the cursor, and none restores the colour it
// found: the last colour a writer set stays in force for whatever comes next
// (an echoed key, a plain line end). The Ln variants end the line after the
// whole text, in that colour.
//
// Colours are the PC's 0..15; a computed colour (base - 8) is taken mod 256,
// so a negative one blinks (see ConSetTextColor). The class writers colour
// each character by its set and leave any other character (the space,
// { } | ~, control bytes, 0x80..0xFF but 0x9D) in the colour in force:
//   lower        a..z
//   capitals     A..Z
//   digits       0..9
//   punctuation  ` " ' < > , . ] [ : ; \ / ? = - _ + ! @ # $ % ^ & * ( )
//                and 0x9D (the yen sign of code page 437), 29 characters
#pragma once

#include <string>
#include <string_view>

// Sets colour, writes the text.
void ColorWrite(std::string_view text, int colour);
void ColorWriteLn(std::string_view text, int colour);

// Lower -> base - 8, capitals and digits -> base, punctuation -> 15.
void ClassWrite(std::string_view text, int base);
void ClassWriteLn(std::string_view text, int base);

// Lower -> base - 8, capitals -> base, punctuation and digits -> 15.
void LetterClassWrite(std::string_view text, int base);
void LetterClassWriteLn(std::string_view text, int base);

// Lower -> letter - 8, capitals -> letter, punctuation and digits -> sign.
void DualClassWrite(std::string_view text, int letter, int sign);
void DualClassWriteLn(std::string_view text, int letter, int sign);

// Five bands of length / 5 characters: colour - 8, colour, 15, colour,
// colour - 8, the remainder going to the last (8 and 7 for colour 0); every
// band's colour is set even when the band is empty.
void BandWrite(std::string_view text, int colour);
void BandWriteLn(std::string_view text, int colour);

// LORD's backtick codes: base first; a backquote and one of
// "1234567890!@#$%" set colour 1..15 and are not shown, and the character
// after them is written unexamined; a code in last place is shown, in base.
void CodeWrite(std::string_view text, int base);
// The characters CodeWrite shows of text, without its colours.
std::string CodeText(std::string_view text);

// Pipe codes: white first; "|" and one of "123456789ABCDEF" (either case)
// set colour 1..15 and are not shown, and the character after them is
// written unexamined.
void PipeWrite(std::string_view text);

// "@X" codes: "@", "X" or "x", then two hex digits (either case) set the
// background (first digit, low three bits) and the colour (second) and are
// not shown; no colour is set at the start.
void HexCodeWrite(std::string_view text);
void HexCodeWriteLn(std::string_view text);

// On a terminal smaller than 80 x 24: one line in yellow that says so, then
// a key.
void WarnIfTerminalTooSmall();

// PipeWrite of "|F< |9E|An|BT|Ce|DR |F> ": '< EnTeR > ' in its colours.
void EnterPrompt();

// EnterPrompt, then keys until Enter; then, when clear, clears the screen.
// No line end is written.
void WaitForEnter(bool clear);

// Writes nothing: (80 - length) / 2 blanks in front of the text, none when
// it is 80 characters or longer.
std::string CenterText(std::string_view text);
