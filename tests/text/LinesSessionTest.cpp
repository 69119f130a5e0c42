/*
 * Applies the same random edits to TLines and to a plain string model and compares the two after
 * each edit. A step draws two positions and a text, replaces in both, and ExpectSame then reads
 * the content back by several routes. One generator feeds edits and checks alike, so a draw added
 * or removed changes the rest of the session. At its end a session saves the lines and compares
 * the file's bytes with the model's encoded text.
 */
#include "TLines.h"
#include "TextCodec.h"
#include "support/Files.h"
#include "support/TTempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace std::string_literals;

namespace {

// The plain model of the lines: one string per line, edited the way Lines states it edits.
class TModel {
public:
    // Split leaves at least one line even for empty text, which Clamp and End count on when they
    // subtract one from the number of lines.
    explicit TModel(std::u16string_view text) { Split(text); }

    std::u16string Text() const { return Between({0, 0}, End()); }
    const std::vector<std::u16string>& LinesOf() const { return FLines; }

    TLines::TPosition Clamp(TLines::TPosition p) const {
        p.Line = std::min(p.Line, FLines.size() - 1);
        p.Column = std::min(p.Column, FLines[p.Line].size());
        return p;
    }
    TLines::TPosition End() const { return {FLines.size() - 1, FLines.back().size()}; }

    // Needs clamped positions in order: with `from` after `to` the unsigned difference would wrap.
    std::u16string Between(TLines::TPosition from, TLines::TPosition to) const {
        return Joined().substr(Offset(from), Offset(to) - Offset(from));
    }

    // Breaks of the inserted text become CR LF and its NULs go, as Lines does with them.
    TLines::TPosition Replace(TLines::TPosition from, TLines::TPosition to,
                              std::u16string_view text) {
        std::u16string joined = Joined();
        const std::u16string inserted = Normalized(text);
        const std::size_t at = Offset(from);
        joined.replace(at, Offset(to) - at, inserted);
        Split(joined);
        // The end is looked up in the new lines, so this must follow Split. Typing "1\n2" at {0,
        // 1} of "ab" gives "a1\r\n2b"; the offset 1 + 4 = 5 is then {1, 1}.
        return Place(at + inserted.size());
    }

private:
    static std::u16string Normalized(std::u16string_view text) {
        std::u16string kept;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The CR of a CR LF is skipped and its LF writes the break, so the pair counts once;
            // "\n\r" writes two.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                continue;
            if (text[i] == u'\r' || text[i] == u'\n')
                kept += u"\r\n";
            else if (text[i] != u'\0')
                kept += text[i];
        }
        return kept;
    }

    std::u16string Joined() const {
        std::u16string joined;
        for (std::size_t i = 0; i < FLines.size(); ++i)
            joined += (i > 0 ? u"\r\n" : u"") + FLines[i];
        return joined;
    }

    void Split(std::u16string_view joined) {
        FLines.clear();
        for (std::size_t at = 0;;) {
            const std::size_t end = joined.find(u"\r\n", at);
            // With no further break `end` is npos, and substr cuts the huge count down to what is
            // left. A break at the very end thus yields a last, empty line.
            FLines.emplace_back(joined.substr(at, end - at));
            if (end == joined.npos)
                return;
            at = end + 2;
        }
    }

    std::size_t Offset(TLines::TPosition p) const {
        std::size_t offset = p.Column;
        for (std::size_t i = 0; i < p.Line; ++i)
            offset += FLines[i].size() + 2;
        return offset;
    }

    TLines::TPosition Place(std::size_t offset) const {
        TLines::TPosition p;
        // The comparison is strict so that an offset at a line's end stays on that line: in
        // "ab\r\ncd" offset 2 is {0, 2} and offset 4 is {1, 0}. An offset between CR and LF must
        // not come in, as the subtraction would wrap.
        while (offset > FLines[p.Line].size()) {
            offset -= FLines[p.Line].size() + 2;
            ++p.Line;
        }
        p.Column = offset;
        return p;
    }

    std::vector<std::u16string> FLines;
};

std::u16string PiecesOf(const TLines& lines, std::size_t line, std::size_t from, std::size_t to) {
    std::u16string text;
    lines.ForEachPiece(line, from, to, [&text](TNarrowOrWideUnits piece) { piece.AppendTo(text); });
    return text;
}

// Everything Lines answers about its content, against the model; `step` names the failure.
void ExpectSame(const TLines& lines, const TModel& model, std::mt19937& random,
                const std::string& step) {
    const std::u16string text = model.Text();
    ASSERT_TRUE(lines.Text() == text) << step;
    ASSERT_EQ(lines.Count(), model.LinesOf().size()) << step;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        ASSERT_EQ(lines.LineLength(i), model.LinesOf()[i].size()) << step << ", line " << i;
        ASSERT_TRUE(lines.Line(i) == model.LinesOf()[i]) << step << ", line " << i;
    }
    EXPECT_EQ(lines.HasWideUnits(), NeedsTwoBytes(text)) << step;
    EXPECT_TRUE(lines.Joined().View().ToU16String() == text) << step;
    const std::size_t line = random() % lines.Count();
    const std::size_t from = random() % (lines.LineLength(line) + 1);
    // May lie far past the line's end: the pieces must stop there, as substr does in the model.
    const std::size_t to = from + random() % 70'000;
    EXPECT_TRUE(PiecesOf(lines, line, from, to) == model.LinesOf()[line].substr(from, to - from))
        << step;
    const TLines::TPosition a{random() % lines.Count(), random() % 70'000};
    const TLines::TPosition b{random() % lines.Count(), random() % 70'000};
    // The model gets the positions clamped and then ordered, while the lines get them raw, so
    // clamping and reversed ranges are checked too.
    const std::u16string between = model.Between(std::min(model.Clamp(a), model.Clamp(b)),
                                                 std::max(model.Clamp(a), model.Clamp(b)));
    EXPECT_TRUE(lines.TextBetween(a, b) == between) << step;
    EXPECT_TRUE(lines.CompactBetween(a, b).View().ToU16String() == between) << step;
}

// What a step inserts: narrow and wide, line breaks of each kind, a surrogate pair's halves
// apart, NULs, nothing (a deletion), and texts longer than the blocks that edits merge.
const std::u16string Inserted[] = {
    u"",
    u"",
    u"x",
    u"abc",
    u"\u00E9t\u00E9",
    u"\u20AC",
    u"\U0001F600",
    u"\xD83D",
    u"\xDE00",
    u"\r\n",
    u"a\nb\rc\r\n",
    u"\n\r",
    u"\r",
    u"x\0y"s,
    std::u16string(20'000, u'n'),
    std::u16string(9'000, u'\u0416'),
    u"\u0416" + std::u16string(40'000, u'q') + u"\r\n" + std::u16string(3, u'\u00FF'),
};

// A position likely to be a line's start or end, or a block's edge, else anywhere.
TLines::TPosition RandomPosition(const TModel& model, std::mt19937& random) {
    const auto& lines = model.LinesOf();
    const std::size_t line = random() % lines.size();
    const std::size_t length = lines[line].size();
    switch (random() % 4) {
    case 0:
        return {line, 0};
    case 1:
        return {line, length};
    case 2:
        // The edges tried are the powers of two from 1,024 to 524,288, plus 0 to 2 units; a
        // shorter line gives its end instead.
        return {line, std::min(length, (std::size_t{1} << (10 + random() % 10)) + random() % 3)};
    default:
        // Up to one column past the end, which has to be clamped.
        return {line, random() % (length + 2)};
    }
}

// Each session starts from a file of one encoding, so that its edited lines are saved in it at
// the end: the bytes must be those of the whole text encoded at once, even where a surrogate
// pair's halves were typed apart or fell in two blocks.
TEST(LinesSessionTest, RandomEditsAgreeWithAPlainModel) {
    const TTempFolder folder;
    const std::u16string narrow = std::u16string(1 << 20, u'a') + u"\r\nshort\r\n";
    const std::u16string wide = narrow + u"\u00E9\u20AC\r\n" + std::u16string(100'000, u'\u0100');
    const struct {
        const char* Description;
        TEncoding Encoding;
        const std::u16string& Start;
    } sessions[] = {
        {"narrow, ANSI", TEncoding::Ansi, narrow},
        {"wide, UTF-8", TEncoding::UTF8, wide},
        {"narrow, UTF-16 LE", TEncoding::UTF16LE, narrow},
        {"wide, UTF-16 BE", TEncoding::UTF16BE, wide},
    };
    unsigned seed = 7;
    for (const auto& s : sessions) {
        std::mt19937 random(seed++);
        // Loading a file that holds no more than the encoding's mark sets the encoding; TakeText
        // then replaces the content, and the save at the end shows whether the encoding outlived
        // it.
        WriteBytes("demo.json", std::string(ByteOrderMark(s.Encoding)));
        TLines lines;
        lines.LoadFromFile("demo.json");
        lines.TakeText(s.Start);
        TModel model(s.Start);
        for (int step = 0; step < 100; ++step) {
            const TLines::TPosition from = RandomPosition(model, random);
            TLines::TPosition to = random() % 3 == 0 ? from : RandomPosition(model, random);
            if (random() % 4 != 0 && to.Line > from.Line + 2)
                to = from;
            const std::u16string& text = Inserted[random() % std::size(Inserted)];
            const TLines::TPosition expected =
                model.Replace(std::min(model.Clamp(from), model.Clamp(to)),
                              std::max(model.Clamp(from), model.Clamp(to)), text);
            const std::string name = std::string(s.Description) + ", step " + std::to_string(step);
            EXPECT_EQ(lines.Replace(from, to, text), expected) << name;
            ExpectSame(lines, model, random, name);
            // A failed assertion in ExpectSame leaves that function alone, so the test has to stop
            // itself here; once the two differ, later steps would tell little.
            if (HasFailure())
                return;
        }
        lines.SaveToFile("demo.json");
        EXPECT_TRUE(ReadBytes("demo.json") ==
                    std::string(ByteOrderMark(s.Encoding)) + EncodeText(model.Text(), s.Encoding))
            << s.Description;
    }
}

} // namespace
