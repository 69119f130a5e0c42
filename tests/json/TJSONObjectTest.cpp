/*
 * Checks that a JSON text becomes the right tree, or no tree at all, by parsing literal texts and
 * comparing the results with expected ones. A small printer flattens a tree into one line, so a
 * row states a whole tree as a string instead of a chain of lookups. Texts that have an 8-bit form
 * go through the parser a second time and must give the same tree. The last test goes a million
 * levels deep and walks its tree with a loop, because the printer recurses.
 */
#include "TJSONObject.h"

#include "support/NarrowText.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using TKind = TJSONValue::TKind;

// The tree as one line: objects and arrays with their kinds' brackets, names before a colon,
// strings in double quotes, numbers as written and the literals by name.
std::u16string Show(const TJSONValue& value) {
    switch (value.Kind()) {
    case TKind::Object:
    case TKind::Array: {
        const bool object = value.Kind() == TKind::Object;
        std::u16string text = object ? u"{" : u"[";
        for (std::size_t i = 0; i < value.Count(); ++i) {
            if (i != 0)
                text += u',';
            // Only objects are asked for names; an array's items are shown bare, so
            // {"a":{},"b":[]} comes out as {a:{},b:[]}.
            if (object)
                text += value.Name(i) + u':';
            text += Show(value.Item(i));
        }
        return text + (object ? u"}" : u"]");
    }
    case TKind::String:
        return u'"' + value.Value() + u'"';
    case TKind::Number:
        return value.Value();
    case TKind::True:
        return u"true";
    case TKind::False:
        return u"false";
    case TKind::Null:
        return u"null";
    }
    return u"?";
}

} // namespace

TEST(TJSONObjectTest, BuildsTheTreeOfTheText) {
    struct TCase {
        const char* Description;
        std::u16string Text;
        std::u16string Tree;
    };
    const TCase rows[] = {
        {"document",
         u"{\"ownsObjects\":true,\"listHelper\":[2],\"items\":[{\"nom\":\"Zo\\u00E9\",\"age\":7},"
         u"null]}",
         u"{ownsObjects:true,listHelper:[2],items:[{nom:\"Zo\u00E9\",age:7},null]}"},
        {"repeated names in order", u"{\"nom\":\"Martin\",\"nom\":\"Durand\"}",
         u"{nom:\"Martin\",nom:\"Durand\"}"},
        {"numbers as written", u"[-0,1.50,2E+3,-2.5e-3]", u"[-0,1.50,2E+3,-2.5e-3]"},
        {"scalar root", u" \"Martin\" ", u"\"Martin\""},
        {"empty containers", u"{\"a\":{},\"b\":[]}", u"{a:{},b:[]}"},
        {"escaped name", u"{\"a\\tb\":false}", u"{a\tb:false}"},
        {"raw letters, and an escape above U+00FF", u"{\"Zo\u00E9\":\"L\u00E9a \\u20AC\"}",
         u"{Zo\u00E9:\"L\u00E9a \u20AC\"}"},
    };
    for (const auto& row : rows) {
        const auto tree = TJSONObject::ParseJSONValue(row.Text);
        ASSERT_NE(tree, nullptr) << row.Description;
        EXPECT_EQ(Show(*tree), row.Tree) << row.Description;
        // Texts for which NarrowText gives no value are checked in their 16-bit form alone.
        if (const std::optional<std::string> narrow = NarrowText(row.Text)) {
            const auto narrowTree = TJSONObject::ParseJSONValue(std::string_view(*narrow));
            ASSERT_NE(narrowTree, nullptr) << row.Description << ", 8-bit";
            EXPECT_EQ(Show(*narrowTree), row.Tree) << row.Description << ", 8-bit";
        }
    }
}

TEST(TJSONObjectTest, TellsTrueFalseAndNullApart) {
    const auto tree = TJSONObject::ParseJSONValue(u"[true,false,null,\"true\"]");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->Count(), 4u);
    EXPECT_EQ(tree->Item(0).Kind(), TKind::True);
    EXPECT_EQ(tree->Item(1).Kind(), TKind::False);
    EXPECT_EQ(tree->Item(2).Kind(), TKind::Null);
    EXPECT_EQ(tree->Item(3).Kind(), TKind::String);
    EXPECT_EQ(TJSONObject::ParseJSONValue(u"true", true)->Kind(), TKind::True);
}

TEST(TJSONObjectTest, GivesNothingForARefusedText) {
    // In order: an empty text, a comma before the closing brace, containers left open, and a
    // letter after the root. The sizes 0, 17, 13 and 4 tell the rows apart in a failure message.
    for (const std::u16string text : {u"", u"{\"nom\":\"Martin\",}", u"[1,[2,{\"a\":3}", u"[1]x"})
        EXPECT_EQ(TJSONObject::ParseJSONValue(text), nullptr) << text.size();
}

TEST(TJSONObjectTest, BuildsAndReleasesAnyDepth) {
    constexpr std::size_t Depth = 1'000'000;
    EXPECT_EQ(TJSONObject::ParseJSONValue(std::u16string(Depth, u'[')), nullptr);

    auto arrays =
        TJSONObject::ParseJSONValue(std::u16string(Depth, u'[') + std::u16string(Depth, u']'));
    ASSERT_NE(arrays, nullptr);
    const TJSONValue* innermost = arrays.get();
    // The root is already the first level, so Depth - 1 steps reach the last array, which must be
    // empty.
    for (std::size_t i = 1; i < Depth; ++i)
        innermost = &innermost->Item(0);
    EXPECT_EQ(innermost->Count(), 0u);
    // Releases the whole chain here; a release that recursed once a level could exhaust the stack
    // at this depth.
    arrays.reset();

    std::u16string objects;
    // Each turn opens an object and an array, so the text nests two million containers around the
    // 1.
    for (std::size_t i = 0; i < Depth; ++i)
        objects += u"{\"a\":[";
    objects += u"1";
    for (std::size_t i = 0; i < Depth; ++i)
        objects += u"]}";
    // The temporary tree is destroyed at the end of this statement, so its release is exercised
    // too.
    EXPECT_NE(TJSONObject::ParseJSONValue(objects), nullptr);
}
