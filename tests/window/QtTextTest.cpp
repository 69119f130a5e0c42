#include "QtText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;

// Each crossing keeps every code unit, including those Qt's UTF-16 import would touch.
TEST(QtTextTest, BothWaysKeepEveryCodeUnit) {
    const struct {
        const char* name;
        std::u16string text;
    } cases[] = {
        {"empty", u""},
        {"accented", u"Zo\u00E9 Lef\u00E8vre"},
        {"a leading U+FEFF, not a byte-order mark here", u"\uFEFFDurand"},
        {"two leading U+FEFF", u"\uFEFF\uFEFFx"},
        {"a byte-swapped mark", u"\uFFFEx"},
        {"a surrogate pair", u"\U0001F600"},
        {"unpaired surrogates", u"\xDE00x\xD83D"},
        {"NULs", u"a\0b\0"s},
    };
    for (const auto& c : cases) {
        const QString shown = ToQString(c.text);
        ASSERT_EQ(static_cast<std::size_t>(shown.size()), c.text.size()) << c.name;
        for (std::size_t i = 0; i < c.text.size(); ++i)
            EXPECT_EQ(shown.at(static_cast<qsizetype>(i)).unicode(), c.text[i]) << c.name << i;
        EXPECT_EQ(ToU16String(shown), c.text) << c.name;
    }
}

TEST(QtTextTest, TakesAViewOfPartOfAString) {
    const QString text = QStringLiteral("\uFEFFabc");
    EXPECT_EQ(ToU16String(QStringView(text).sliced(0, 2)), u"\uFEFFa");
    EXPECT_EQ(ToU16String(QStringView(text).sliced(2)), u"bc");
}

} // namespace
