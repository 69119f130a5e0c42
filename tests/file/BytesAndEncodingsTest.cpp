// The document's bytes: saved and loaded in every encoding, whole or a piece at a time, and a
// failed write that leaves the old file whole.

#include "EEncodingError.h"
#include "EWriteError.h"
#include "TLines.h"
#include "TextCodec.h"
#include "TextFile.h"
#include "Utf.h"
#include "file/TDocumentFileTest.h"
#include "support/Files.h"
#include "support/TChildProcess.h"
#include "support/TScopedVariable.h"
#include "support/TTempFolder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>

using namespace std::string_literals;

namespace {

// Kept in UTF-16 and passed through ToUtf8 where it is compared with the message of the caught
// error.
const std::u16string NoMapping =
    u"Aucun mappage pour le caractère Unicode n'existe dans la page de code multi-octet cible";

// Reads the text as blank-separated hexadecimal numbers, so "7B 22" gives the two bytes 0x7B and
// 0x22. Reading stops at the first token that is not hexadecimal, and a mistyped table then comes
// out short rather than raising an error.
std::string Hex(const std::string& spaced) {
    std::istringstream in(spaced);
    std::string bytes;
    for (unsigned byte; in >> std::hex >> byte;)
        bytes += static_cast<char>(byte);
    return bytes;
}

// The é is spelled as the six ASCII characters of a JSON escape, so the expected bytes are 5C 75
// 30 30 45 39 and the document holds nothing outside ASCII.
const char16_t OnePerson[] = u"{\"ownsObjects\":true,\"listHelper\":[1],\"items\":[{\"nom\":"
                             u"\"Durand\",\"prenom\":\"Zo\\u00E9\",\"age\":7}]}";

TEST_F(TDocumentFileTest, FirstSaveWritesTheDocumentsBytesAndNothingElse) {
    const struct {
        const char16_t* Document;
        std::string Bytes;
    } cases[] = {
        {EmptyList, Hex("7B 22 6F 77 6E 73 4F 62 6A 65 63 74 73 22 3A 74 72 75 65 2C 22 6C 69 73 "
                        "74 48 65 6C 70 65 72 22 3A 5B 30 5D 2C 22 69 74 65 6D 73 22 3A 5B 5D 7D")},
        {OnePerson, Hex("7B 22 6F 77 6E 73 4F 62 6A 65 63 74 73 22 3A 74 72 75 65 2C 22 6C 69 73 "
                        "74 48 65 6C 70 65 72 22 3A 5B 31 5D 2C 22 69 74 65 6D 73 22 3A 5B 7B 22 "
                        "6E 6F 6D 22 3A 22 44 75 72 61 6E 64 22 2C 22 70 72 65 6E 6F 6D 22 3A 22 "
                        "5A 6F 5C 75 30 30 45 39 22 2C 22 61 67 65 22 3A 37 7D 5D 7D")},
    };
    // Guards the hand-typed tables: Hex stops silently at a bad token, and a short table would
    // otherwise look like a fault of the save.
    ASSERT_EQ(cases[0].Bytes.size(), 48u);
    ASSERT_EQ(cases[1].Bytes.size(), 92u);
    for (const auto& c : cases) {
        // These lines have loaded no file, so no encoding is remembered and the bytes must come
        // out without a byte order mark.
        TLines lines;
        lines.Clear();
        lines.SetText(c.Document);
        lines.SaveToFile("demo.json");
        EXPECT_EQ(ReadBytes("demo.json"), c.Bytes);

        TLines loaded;
        loaded.LoadFromFile("demo.json");
        EXPECT_EQ(loaded.Text(), c.Document);
        EXPECT_EQ(loaded.Encoding(), TEncoding::Ansi);
    }
}

// A long document is encoded and written a piece at a time: whatever the pieces, the file must
// hold the very bytes of the whole text encoded at once. Surrogate pairs sit across every
// boundary a power of two could draw, and thousands of short lines follow the long one.
TEST_F(TDocumentFileTest, ALongTextIsSavedAsTheWholeTextEncoded) {
    // The single leading unit shifts the pairs: high surrogates stand at 1, 4, 7 and so on. With
    // pieces of 16 units the cut at 32 falls between the high surrogate at 31 and its low one.
    std::u16string text = u"a";
    for (int i = 0; i < 1'500'000; ++i)
        text += u"\U0001F600\u00E9";
    // A high surrogate with no partner, followed by a carriage return. An encoder working in
    // pieces must settle it exactly as EncodeText does on the whole text.
    text += u"\xD800";
    for (int i = 0; i < 20'000; ++i)
        text += u"\r\nline\u20AC";
    const TEncoding encodings[] = {TEncoding::Ansi, TEncoding::UTF8, TEncoding::UTF16LE,
                                   TEncoding::UTF16BE};
    for (const TEncoding encoding : encodings) {
        // A file holding just the mark is how the test makes the lines remember an encoding;
        // SetText then changes the text and leaves that encoding in place.
        WriteBytes("demo.json", std::string(ByteOrderMark(encoding)));
        TLines lines;
        lines.LoadFromFile("demo.json");
        lines.SetText(text);
        lines.SaveToFile("demo.json");
        // Compared inside EXPECT_TRUE so that a mismatch prints the encoding's number and not
        // megabytes of text.
        EXPECT_TRUE(ReadBytes("demo.json") ==
                    std::string(ByteOrderMark(encoding)) + EncodeText(text, encoding))
            << "encoding " << static_cast<int>(encoding);
    }
}

// A one-line text of one byte a unit, handed over a piece at a time as a writer makes it, is
// saved as the same text held whole would be: in every remembered encoding, wherever the pieces
// are cut (a long text crosses the save's buffer and its steps of write-back), and whether the
// file is replaced or written where it stands, which asks for the text twice.
TEST_F(TDocumentFileTest, ATextSavedAsItIsMadeGivesTheBytesOfTheTextHeldWhole) {
    // The state folder is pointed at a temporary one apart from the test's own, so that whatever a
    // save puts there can be inspected below and does not show up in Names().
    const TTempFolder state(TTempFolder::TUse::Aside);
    const TScopedVariable stateFolder("XDG_STATE_HOME", state.Path().string());
    // E9 and FF lie outside ASCII, so each takes one byte in the ANSI file and two in UTF-8.
    const std::string shortText = "{\"nom\":\"Zo\xE9 \xFF\"}";
    std::string longText = "[";
    // The literal is cut after E9 because a hexadecimal escape takes in every hexadecimal digit
    // that follows, and the "a" would be read as part of it.
    for (int i = 0; longText.size() < 9'000'000; ++i)
        longText += "{\"nom\":\"L\xE9"
                    "a " +
                    std::to_string(i) + "\"},";
    // As a piece size this gives exactly one piece: substr takes everything from 0, and adding it
    // to 0 puts the position past the end, which stops the loop.
    constexpr std::size_t Whole = std::string::npos;
    const struct {
        const char* Description;
        const std::string& Text;
        // Units handed over per call. With 200'003 the long text goes in 45 pieces, the last one
        // shorter, and no cut falls on a round number.
        std::size_t Piece;
    } texts[] = {{"short, a unit a piece", shortText, 1},
                 {"short, whole", shortText, Whole},
                 {"long, in odd pieces", longText, 200'003},
                 {"long, whole", longText, Whole}};
    const TEncoding encodings[] = {TEncoding::Ansi, TEncoding::UTF8, TEncoding::UTF16LE,
                                   TEncoding::UTF16BE};
    for (const auto& t : texts)
        for (const TEncoding encoding : encodings)
            for (const bool inPlace : {false, true}) {
                SCOPED_TRACE(std::string(t.Description) + ", encoding " +
                             std::to_string(static_cast<int>(encoding)) +
                             (inPlace ? ", in place" : ", replaced"));
                WriteBytes("demo.json", std::string(ByteOrderMark(encoding)));
                // Produces the reference bytes by the ordinary save under another name, with the
                // encoding learned from the same mark. The file is removed at once so that the
                // listings below stay exact.
                TLines held;
                held.LoadFromFile("demo.json");
                held.TakeNarrowText(t.Text);
                held.SaveToFile("held.json");
                const std::string expected = ReadBytes("held.json");
                fs::remove("held.json");
                TLines lines;
                lines.LoadFromFile("demo.json");
                // A second hard link is what makes the save write into the existing file instead
                // of putting a new one in its place.
                if (inPlace)
                    fs::create_hard_link("demo.json", "link.json");
                // The callback begins at position 0 on every call and keeps no state between
                // calls, which it must do because a save may ask for the text more than once.
                lines.SaveNarrowToFile("demo.json", [&t](const TextFile::TPieceSink& put) {
                    for (std::size_t at = 0; at < t.Text.size(); at += t.Piece)
                        put(std::string_view(t.Text).substr(at, t.Piece));
                });
                EXPECT_TRUE(ReadBytes("demo.json") == expected);
                if (inPlace) {
                    EXPECT_TRUE(ReadBytes("link.json") == expected);
                    EXPECT_EQ(Names(), (TListing{"demo.json", "link.json"}));
                    // After a completed save in place nothing may be left in this folder; it may
                    // also never have been created.
                    const fs::path journals = state.Path() / "demo-json";
                    EXPECT_TRUE(!fs::exists(journals) || fs::is_empty(journals));
                    // Without this the next round would start with a file that still has two
                    // links: its plain case would be written in place, and creating the link again
                    // would fail.
                    fs::remove("link.json");
                } else {
                    EXPECT_EQ(Names(), TListing{"demo.json"});
                }
            }
}

// One load followed by a save without any edit: Bytes go to disk, Text and Encoding are what
// loading must give, and SavedBack is what the file must hold afterwards.
struct TCase {
    const char* Description;
    std::string Bytes;
    std::u16string Text;
    TEncoding Encoding;
    std::string SavedBack;
};

TEST_F(TDocumentFileTest, LoadFindsTheEncodingAndSaveWritesItBack) {
    // Entries containing NUL bytes carry the s suffix, since a plain literal would end at the
    // first NUL. SavedBack differs from Bytes where loading drops or normalizes something: 41 00
    // 42 after the mark keeps the whole unit 41 00 and loses the odd byte.
    const TCase cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF{\xC3\xA9}", u"{\u00E9}", TEncoding::UTF8,
         "\xEF\xBB\xBF{\xC3\xA9}"},
        {"UTF-8 without mark is ANSI", "{\xC3\xA9}", u"{\u00C3\u00A9}", TEncoding::Ansi,
         "{\xC3\xA9}"},
        {"UTF-16 LE with mark", "\xFF\xFE{\0\xE9\0}\0"s, u"{\u00E9}", TEncoding::UTF16LE,
         "\xFF\xFE{\0\xE9\0}\0"s},
        {"UTF-16 BE with mark", "\xFE\xFF\0{\0\xE9\0}"s, u"{\u00E9}", TEncoding::UTF16BE,
         "\xFE\xFF\0{\0\xE9\0}"s},
        {"UTF-16 LE without mark loses its NULs", "{\0}\0"s, u"{}", TEncoding::Ansi, "{}"},
        {"UTF-16 LE mark and three bytes",
         "\xFF\xFE"
         "A\0B"s,
         u"A", TEncoding::UTF16LE,
         "\xFF\xFE"
         "A\0"s},
        {"FF FE 00 00 is UTF-16 LE", "\xFF\xFE\0\0"s, u"", TEncoding::UTF16LE, "\xFF\xFE"},
        {"empty file", "", u"", TEncoding::Ansi, ""},
        {"UTF-8 mark only", "\xEF\xBB\xBF", u"", TEncoding::UTF8, "\xEF\xBB\xBF"},
        {"UTF-16 BE mark only", "\xFE\xFF", u"", TEncoding::UTF16BE, "\xFE\xFF"},
        {"shorter than a mark", "\xEF\xBB", u"\u00EF\u00BB", TEncoding::Ansi, "\xEF\xBB"},
        {"final LF lost", "{\n}\n", u"{\r\n}", TEncoding::Ansi, "{\r\n}"},
        {"final CR LF kept", "{\r\n}\r\n", u"{\r\n}\r\n", TEncoding::Ansi, "{\r\n}\r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes("demo.json", c.Bytes);
        TLines lines;
        lines.LoadFromFile("demo.json");
        EXPECT_EQ(lines.Text(), c.Text) << c.Description;
        EXPECT_EQ(lines.Encoding(), c.Encoding) << c.Description;
        lines.SaveToFile("demo.json");
        EXPECT_EQ(ReadBytes("demo.json"), c.SavedBack) << c.Description;
    }
}

// The last CR LF opens a third line, so the lines are "{", "}" and an empty one.
TEST_F(TDocumentFileTest, FinalCrLfShowsAsAnEmptyLastLine) {
    WriteBytes("demo.json", "{\r\n}\r\n");
    TLines lines;
    lines.LoadFromFile("demo.json");
    EXPECT_EQ(lines.Count(), 3u);
    EXPECT_EQ(lines.Line(2), u"");
}

TEST_F(TDocumentFileTest, TheRememberedEncodingOutlivesClearAndSetText) {
    WriteBytes("demo.json", "\xEF\xBB\xBF{}");
    TLines lines;
    lines.LoadFromFile("demo.json");
    lines.Clear();
    lines.SetText(EmptyList);
    lines.SaveToFile("demo.json");
    EXPECT_EQ(ReadBytes("demo.json"), "\xEF\xBB\xBF" + ToUtf8(EmptyList));

    // The same object is loaded again, to show that a load replaces the encoding remembered from
    // the previous file.
    WriteBytes("demo.json", "{}");
    lines.LoadFromFile("demo.json");
    EXPECT_EQ(lines.Encoding(), TEncoding::Ansi) << "a file without mark sets the ANSI code page";
}

// A mark alone decides the encoding, before the rest is decoded. When decoding then fails, the
// text stays and no change is announced, yet the new encoding is kept for the next save.
TEST_F(TDocumentFileTest, UndecodableBytesKeepTheLinesButSwitchTheEncoding) {
    const struct {
        const char* Description;
        std::string Bytes;
        TEncoding Encoding;
    } cases[] = {
        {"invalid UTF-8", Hex("EF BB BF 7B FF 7D"), TEncoding::UTF8},
        {"encoded surrogate", Hex("EF BB BF ED A0 80"), TEncoding::UTF8},
        {"one byte after FF FE", Hex("FF FE 41"), TEncoding::UTF16LE},
        {"one byte after FE FF", Hex("FE FF 41"), TEncoding::UTF16BE},
    };
    for (const auto& c : cases) {
        WriteBytes("demo.json", c.Bytes);
        TLines lines;
        lines.SetText(u"before");
        int changes = 0;
        // Set after the first SetText, so that the count starts at zero and covers the failed load
        // alone.
        lines.SetOnChange([&changes] { ++changes; });
        EXPECT_EQ(MessageOf<EEncodingError>([&] { lines.LoadFromFile("demo.json"); }),
                  ToUtf8(NoMapping))
            << c.Description;
        EXPECT_EQ(lines.Text(), u"before") << c.Description;
        EXPECT_EQ(changes, 0) << c.Description;
        EXPECT_EQ(lines.Encoding(), c.Encoding) << c.Description;
    }
    TLines lines;
    WriteBytes("demo.json", Hex("EF BB BF 7B FF 7D"));
    EXPECT_THROW(lines.LoadFromFile("demo.json"), EEncodingError);
    lines.SetText(u"{}");
    lines.SaveToFile("demo.json");
    EXPECT_EQ(ReadBytes("demo.json"), "\xEF\xBB\xBF{}") << "the next save writes UTF-8 with mark";
}

TEST_F(TDocumentFileTest, AShortWriteLeavesTheOldFileWhole) {
    const std::string old = "{\"old\":" + std::string(1000, '1') + "}";
    WriteBytes("demo.json", old);
    TLines lines;
    // The old file has 1,008 bytes and fits under the limit of 4,096 set below; this text of
    // 100,000 units does not.
    lines.SetText(std::u16string(100000, u'n'));
    const std::string message = TChildProcess::Answer([&lines] {
        // The file size limit makes the system accept fewer bytes than asked.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit is set in the child process, so the tests that follow are free of it. Ignoring
        // the signal turns a write past the limit into an error the save can report, instead of
        // the death of the child.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        return MessageOf<EWriteError>([&lines] { lines.SaveToFile("demo.json"); });
    });
    EXPECT_EQ(message, "Erreur d'écriture dans le flux");
    EXPECT_EQ(ReadBytes("demo.json"), old);
    EXPECT_EQ(Names(), TListing{"demo.json"});
}

} // namespace
