#include "DecodeIntoLineRuns.h"

#include "TextCodec.h"
#include "Utf16.h"

#include <gtest/gtest.h>

namespace {

constexpr std::size_t Mebibyte = std::size_t{1} << 20;

// A run's text with every line end written as an LF, which is what a break of inserted text
// comes to.
std::u16string TextOf(const TLineRun& run) {
    std::u16string text;
    std::size_t begin = 0;
    for (const std::uint32_t end : run.Ends()) {
        run.Units(begin, end).AppendTo(text);
        text += u'\n';
        begin = end;
    }
    run.Units(begin, run.Size()).AppendTo(text);
    return text;
}

// The text the filler and what follows it decode to, breaks written as LFs, NULs dropped.
std::u16string Expected(std::u16string_view text) {
    std::u16string expected;
    for (const char16_t unit : text)
        if (unit != u'\0')
            expected += unit == u'\r' ? u'\n' : unit;
    return expected;
}

const struct {
    const char* Description;
    TEncoding Encoding;
    std::u16string Character;
} Characters[] = {
    {"two bytes of UTF-8", TEncoding::UTF8, u"\u00E9"},
    {"three bytes of UTF-8", TEncoding::UTF8, u"\u20AC"},
    {"four bytes of UTF-8", TEncoding::UTF8, u"\U0001F600"},
    {"a surrogate pair in UTF-16 LE", TEncoding::UTF16LE, u"\U0001F600"},
    {"a surrogate pair in UTF-16 BE", TEncoding::UTF16BE, u"\U0001F600"},
};

const struct {
    const char* Description;
    char16_t Unit;
} Fillers[] = {{"NULs", u'\0'}, {"CRs", u'\r'}, {"LFs", u'\n'}};

// A character of several bytes or units right after a long run of one filler, placed so that
// it starts a little before, on and a little after a stretch's edge, the first stretch's or the
// second's (after a megabyte of letters): each stretch ends between two characters, so the
// bytes decode, and no run's last unit is the high half of a pair whose low half starts the
// next run.
TEST(DecodeIntoLineRunsTest, NoStretchEndsInsideACharacterWhateverComesBeforeIt) {
    for (const auto& character : Characters) {
        const std::size_t unitBytes = character.Encoding == TEncoding::UTF8 ? 1 : 2;
        const std::size_t edge = Mebibyte / unitBytes;
        for (const auto& filler : Fillers) {
            for (const std::size_t lettersBefore : {std::size_t{0}, edge}) {
                for (std::size_t length = edge - 4; length <= edge + 2; ++length) {
                    const std::u16string text = std::u16string(lettersBefore, u'a') +
                                                std::u16string(length, filler.Unit) +
                                                character.Character + u"fin";
                    std::string bytes = EncodeText(text, character.Encoding);
                    const std::string row = std::string(character.Description) + " after " +
                                            std::to_string(length) + " " + filler.Description +
                                            " and " + std::to_string(lettersBefore) + " letters";
                    std::vector<TLineRun::TRunOfText> runs;
                    EXPECT_NO_THROW(runs = DecodeIntoLineRuns(bytes, 0, character.Encoding)) << row;
                    std::u16string decoded;
                    for (std::size_t i = 0; i < runs.size(); ++i) {
                        const std::u16string piece = TextOf(*runs[i].Run);
                        EXPECT_FALSE(i > 0 && !piece.empty() && IsLowSurrogate(piece.front()) &&
                                     !decoded.empty() && IsHighSurrogate(decoded.back()))
                            << row << ": a pair cut before run " << i;
                        decoded += piece;
                    }
                    EXPECT_TRUE(decoded == Expected(text)) << row;
                }
            }
        }
    }
}

} // namespace
