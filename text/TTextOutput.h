#pragma once

#include "TEncoding.h"
#include "TNarrowOrWideUnits.h"
#include "TextFile.h"

#include <string>

// The text area's content on its way to the file: pieces of units, narrow or wide, encoded and
// handed on in order. A narrow piece that the encoding writes byte for byte (ASCII in UTF-8,
// most of Latin-1 in the ANSI code page) is handed on as it stands, never copied; other text
// goes a bounded piece at a time. The bytes are those of the whole text encoded at once: the
// two halves of a surrogate pair that fall in two pieces are encoded together.
class TTextOutput {
public:
    TTextOutput(TEncoding encoding, const TextFile::TPieceSink& put);

    void Write(TNarrowOrWideUnits units);
    // The line break, CR LF.
    void Break();
    // Writes what is held back; call once, after the last piece.
    void Finish();

private:
    void WriteNarrow(std::string_view units);
    void WriteWide(std::u16string_view units);
    void WriteHeldBack(std::u16string_view& units);

    TEncoding FEncoding;
    const TextFile::TPieceSink& FPut;
    const std::string FLineBreak;
    // A high surrogate that ended the last piece, whose low half may start the next.
    char16_t FHighSurrogate = 0;
};
