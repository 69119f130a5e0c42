#include "JsonReader.h"
#include "TJSONObject.h"
#include "Utf.h"
#include "support/Files.h"
#include "support/TConformanceSuiteTest.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Counts the events only; the suite is about which texts are accepted.
struct TNoTree {
    void StartObject() {}
    void EndObject() {}
    void StartArray() {}
    void EndArray() {}
    void Key(TNarrowOrWideUnits) {}
    void String(TNarrowOrWideUnits) {}
    void Number(TNarrowOrWideUnits) {}
    void True() {}
    void False() {}
    void Null() {}
};

// The suite's files that RFC 8259 refuses but this reader accepts, each by one of its stated
// differences: raw control characters in strings, non-hexadecimal characters counting as 0 in
// a \u escape, one leading byte-order mark skipped; and ill-formed UTF-8 inside a string,
// which decoding has already made U+FFFD.
struct TAcceptedDifference {
    const char* File;
    const char* Reason;
};

const TAcceptedDifference AcceptedDifferences[] = {
    {"n_string_unescaped_ctrl_char.json", "raw U+0000 in a string"},
    {"n_string_unescaped_newline.json", "raw line feed in a string"},
    {"n_string_unescaped_tab.json", "raw tab in a string"},
    {"n_string_invalid_unicode_escape.json", "\\uqqqq: non-hexadecimal characters count as 0"},
    {"n_string_escaped_emoji.json",
     "backslash then a non-ASCII character: an escaped backslash and the rest of its escape"},
    {"n_string_invalid_utf8_after_escape.json",
     "ill-formed UTF-8 after a backslash is U+FFFD: an escaped backslash and uFFFD"},
    {"n_string_invalid-utf-8-in-escape.json",
     "ill-formed UTF-8 after \\u is U+FFFD, whose escape lends \\uFF (0x00FF) to the digits"},
};

std::vector<std::filesystem::path> SuiteFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(ConformanceSuiteFolder()))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::u16string TextOf(const std::filesystem::path& file) {
    return FromUtf8(ReadBytes(file));
}

bool Accepts(TNarrowOrWideUnits text) {
    TNoTree handler;
    return ReadJson(text, handler);
}

bool Accepts(const std::u16string& text) {
    return Accepts(TNarrowOrWideUnits(std::u16string_view(text)));
}

bool Accepts(const std::filesystem::path& file) {
    return Accepts(TextOf(file));
}

// The file's bytes as 8-bit code units, each byte the unit of the same value.
bool AcceptsBytes(const std::filesystem::path& file) {
    const std::string bytes = ReadBytes(file);
    return Accepts(TNarrowOrWideUnits(std::string_view(bytes)));
}

bool IsAscii(const std::string& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

bool IsAcceptedDifference(const std::string& name) {
    return std::any_of(std::begin(AcceptedDifferences), std::end(AcceptedDifferences),
                       [&](const TAcceptedDifference& row) { return name == row.File; });
}

} // namespace

class TJsonConformanceTest : public TConformanceSuiteTest {};

TEST_F(TJsonConformanceTest, SuiteIsThere) {
    ASSERT_GT(SuiteFiles().size(), 300u);
}

TEST_F(TJsonConformanceTest, AcceptsEveryValidText) {
    for (const auto& file : SuiteFiles())
        if (file.filename().string().starts_with("y_")) {
            EXPECT_TRUE(Accepts(file)) << file.filename();
        }
}

TEST_F(TJsonConformanceTest, RefusesEveryInvalidTextButItsStatedDifferences) {
    for (const auto& file : SuiteFiles()) {
        const std::string name = file.filename().string();
        if (name.starts_with("n_")) {
            EXPECT_EQ(Accepts(file), IsAcceptedDifference(name)) << name;
        }
    }
}

TEST_F(TJsonConformanceTest, AcceptsTheListedDifferences) {
    for (const auto& row : AcceptedDifferences) {
        const auto file = ConformanceSuiteFolder() / row.File;
        ASSERT_TRUE(std::filesystem::exists(file)) << row.File;
        EXPECT_TRUE(Accepts(file)) << row.File << ": " << row.Reason;
    }
}

// A file of ASCII bytes is the same text read as 8-bit units as read as UTF-8: every verdict,
// accepted or refused, is the same at both widths.
TEST_F(TJsonConformanceTest, ReadsEveryAsciiFileTheSameAsEightBitText) {
    int read = 0;
    for (const auto& file : SuiteFiles()) {
        if (!IsAscii(ReadBytes(file)))
            continue;
        EXPECT_EQ(AcceptsBytes(file), Accepts(file)) << file.filename();
        ++read;
    }
    EXPECT_GT(read, 250);
}

// A valid text holds bytes above 0x7F inside its strings only, where they stand for themselves
// whatever they are: read as 8-bit units, each valid file is accepted too.
TEST_F(TJsonConformanceTest, AcceptsEveryValidTextReadAsEightBitUnits) {
    for (const auto& file : SuiteFiles())
        if (file.filename().string().starts_with("y_")) {
            EXPECT_TRUE(AcceptsBytes(file)) << file.filename();
        }
}

// The suite leaves these texts to the reader: each must come out accepted or refused, without
// an error of any other kind, the same at every reading, and the same through the value tree
// as through the events.
TEST_F(TJsonConformanceTest, ReadsImplementationDefinedTextsEitherWayAndAlwaysTheSame) {
    int read = 0;
    for (const auto& file : SuiteFiles()) {
        const std::string name = file.filename().string();
        if (!name.starts_with("i_"))
            continue;
        const std::u16string text = TextOf(file);
        bool first = false;
        ASSERT_NO_THROW(first = Accepts(text)) << name;
        EXPECT_EQ(Accepts(text), first) << name << ": a second reading";
        EXPECT_EQ(TJSONObject::ParseJSONValue(text) != nullptr, first) << name << ": the tree";
        ++read;
    }
    EXPECT_GT(read, 30);
}
