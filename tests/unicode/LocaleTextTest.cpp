#include "LocaleText.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {

// The locale of the C library set while the object lives, then the C locale again, in which
// every test starts.
class TScopedLocale {
public:
    explicit TScopedLocale(const char* name)
        : FSet(std::setlocale(LC_ALL, name) != nullptr) {}
    TScopedLocale(const TScopedLocale&) = delete;
    TScopedLocale& operator=(const TScopedLocale&) = delete;
    ~TScopedLocale() { std::setlocale(LC_ALL, "C"); }

    bool Set() const noexcept { return FSet; }

private:
    bool FSet;
};

// Which conversion a row checks: its bytes read as its text, or its text written as its bytes.
enum class TWay { Read, Written };

// C.UTF-8 is built into the C library; the C locale's encoding is ASCII. A byte the locale
// cannot read is read as U+FFFD; a character it cannot write is written as a question mark.
TEST(LocaleTextTest, TextReadAndWrittenInTheLocalesEncoding) {
    const struct {
        const char* Description;
        TWay Way;
        const char* Locale;
        std::string Bytes;
        std::u16string Text;
    } cases[] = {
        {"UTF-8", TWay::Read, "C.UTF-8", "Zo\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         u"Zo\u00E9 \u20AC \U0001F600"},
        {"a byte UTF-8 refuses", TWay::Read, "C.UTF-8", "a\xFFz", u"a\uFFFDz"},
        {"a character cut at the end", TWay::Read, "C.UTF-8", "a\xE2\x82", u"a\uFFFD"},
        {"a NUL", TWay::Read, "C.UTF-8", std::string("a\0z", 3), std::u16string(u"a\0z", 3)},
        {"ASCII", TWay::Read, "C", "Is a directory", u"Is a directory"},
        {"bytes ASCII lacks", TWay::Read, "C", "d\xE9j\xE0", u"d\uFFFDj\uFFFD"},
        {"UTF-8", TWay::Written, "C.UTF-8", "Zo\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         u"Zo\u00E9 \u20AC \U0001F600"},
        {"an unpaired surrogate", TWay::Written, "C.UTF-8", "a\xEF\xBF\xBDz", u"a\xD83Dz"},
        {"ASCII", TWay::Written, "C", "Is a directory", u"Is a directory"},
        {"characters ASCII lacks", TWay::Written, "C", "d?j? ?", u"d\u00E9j\u00E0 \U0001F600"},
    };
    for (const auto& c : cases) {
        const TScopedLocale locale(c.Locale);
        ASSERT_TRUE(locale.Set()) << c.Locale;
        if (c.Way == TWay::Read)
            EXPECT_EQ(FromLocaleText(c.Bytes), c.Text) << c.Description << ", read";
        else
            EXPECT_EQ(ToLocaleText(c.Text), c.Bytes) << c.Description << ", written";
    }
}

} // namespace
