/*
 * Encodes runs of code units and passes their bytes to a sink in order. Narrow and wide runs take
 * separate paths, but both first settle a high surrogate left over from the previous wide run, as
 * a line break does. Finish must come last, or a trailing high surrogate would be lost.
 */
#include "TTextOutput.h"

#include "TLines.h"
#include "TextCodec.h"
#include "Utf16.h"

#include <algorithm>

TTextOutput::TTextOutput(TEncoding encoding, const TextFile::TPieceSink& put)
    : FEncoding(encoding)
    , FPut(put)
    , FLineBreak(EncodeText(TLines::LineBreak, encoding)) {}

void TTextOutput::Write(TNarrowOrWideUnits units) {
    if (units.IsWide()) {
        WriteWide(units.Wide());
        return;
    }
    std::u16string_view none;
    // Narrow units are below U+0100, so none can be the low half: the held surrogate goes out
    // alone, ahead of them.
    WriteHeldBack(none);
    WriteNarrow(units.Narrow());
}

void TTextOutput::Break() {
    Finish();
    FPut(FLineBreak);
}

void TTextOutput::Finish() {
    std::u16string_view none;
    WriteHeldBack(none);
}

void TTextOutput::WriteNarrow(std::string_view units) {
    if (WritesAsItself(units, FEncoding)) {
        FPut(units);
        return;
    }
    // Each piece is tested again, so a unit needing encoding costs a copy of its own piece only.
    for (std::size_t at = 0; at < units.size(); at += TLines::OutputPiece) {
        const std::string_view piece = units.substr(at, TLines::OutputPiece);
        if (WritesAsItself(piece, FEncoding))
            FPut(piece);
        else
            FPut(EncodeNarrowText(piece, FEncoding));
    }
}

// A piece never ends between the two halves of a surrogate pair, which encode as one character.
void TTextOutput::WriteWide(std::u16string_view units) {
    WriteHeldBack(units);
    if (!units.empty() && IsHighSurrogate(units.back())) {
        FHighSurrogate = units.back();
        units.remove_suffix(1);
    }
    while (!units.empty()) {
        std::size_t size = std::min(TLines::OutputPiece, units.size());
        // A high surrogate at index 65535 makes the piece 65537 units long; the size check keeps
        // that extra unit inside the run.
        if (size < units.size() && IsHighSurrogate(units[size - 1]))
            ++size;
        FPut(EncodeText(units.substr(0, size), FEncoding));
        units.remove_prefix(size);
    }
}

// The held-back high surrogate, with the low one that starts `units` if there is one.
void TTextOutput::WriteHeldBack(std::u16string_view& units) {
    if (FHighSurrogate == 0)
        return;
    std::u16string pair(1, FHighSurrogate);
    FHighSurrogate = 0;
    if (!units.empty() && IsLowSurrogate(units.front())) {
        pair += units.front();
        units.remove_prefix(1);
    }
    FPut(EncodeText(pair, FEncoding));
}
