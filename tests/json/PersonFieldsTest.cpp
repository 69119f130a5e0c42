#include "PersonFields.h"

#include "TJson.h"
#include "TObjectList.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using namespace PersonFields;

// A person as the document holds it, literally, and its values.
constexpr std::string_view Martin = R"({"nom":"Martin","prenom":"Lea","age":7})";

std::string Narrow(std::u16string_view piece) {
    return std::string(piece.begin(), piece.end());
}

} // namespace

// Each piece derived from the description against the text the format fixes.
TEST(PersonFieldsTest, DerivedPiecesAreTheDocumentsLiterals) {
    const struct {
        const char* Description;
        std::u16string_view Piece;
        std::string_view Narrow;
        std::string_view Literal;
    } rows[] = {
        {"written before nom", WrittenHead<0>, WrittenHead<0>.Narrow(), R"({"nom":")"},
        {"written before prenom", WrittenHead<1>, WrittenHead<1>.Narrow(), R"(","prenom":")"},
        {"written before age", WrittenHead<2>, WrittenHead<2>.Narrow(), R"(","age":)"},
        {"written after the last", WrittenTail, WrittenTail.Narrow(), "}"},
        {"compared before nom", ReadHead<0>, ReadHead<0>.Narrow(), R"({"nom":)"},
        {"compared before prenom", ReadHead<1>, ReadHead<1>.Narrow(), R"(,"prenom":)"},
        {"compared before age", ReadHead<2>, ReadHead<2>.Narrow(), R"(,"age":)"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Narrow(row.Piece), row.Literal) << row.Description;
        EXPECT_EQ(row.Narrow, row.Literal) << row.Description << ", 8-bit";
    }
    EXPECT_EQ(AfterInteger<2>, u'}');
}

// The pieces and the values, joined as each piece joins them, are the literal person.
TEST(PersonFieldsTest, PiecesJoinedWithTheValuesGiveTheLiteralPerson) {
    const std::string written = Narrow(WrittenHead<0>) + "Martin" + Narrow(WrittenHead<1>) + "Lea" +
                                Narrow(WrittenHead<2>) + "7" + Narrow(WrittenTail);
    EXPECT_EQ(written, Martin);
    const std::string compared = Narrow(ReadHead<0>) + "\"Martin\"" + Narrow(ReadHead<1>) +
                                 "\"Lea\"" + Narrow(ReadHead<2>) + "7" +
                                 std::string(1, static_cast<char>(AfterInteger<2>));
    EXPECT_EQ(compared, Martin);
}

// The kinds, and where each field's value waits among the values of its kind.
TEST(PersonFieldsTest, KindsAndTheirPlaces) {
    const struct {
        const char* Description;
        std::size_t Field;
        std::u16string_view Name;
        TKind Kind;
        std::size_t KindIndex;
    } rows[] = {
        {"the last name", 0, u"nom", TKind::Text, 0},
        {"the first name", 1, u"prenom", TKind::Text, 1},
        {"the age", 2, u"age", TKind::Integer, 0},
    };
    ASSERT_EQ(Count, std::size(rows));
    for (const auto& row : rows) {
        EXPECT_EQ(Fields[row.Field].Name, row.Name) << row.Description;
        EXPECT_EQ(Fields[row.Field].Kind, row.Kind) << row.Description;
        EXPECT_EQ(KindIndex(row.Field), row.KindIndex) << row.Description;
    }
    EXPECT_EQ(TextCount, 2u);
    EXPECT_EQ(IntegerCount, 1u);
}

// The writer, the fast reader and the loader's table all go by the description: the literal
// document is what the writer makes, and what either reading gives back.
TEST(PersonFieldsTest, WriterAndBothReadingsAgreeWithTheLiteralDocument) {
    const std::string document =
        R"({"ownsObjects":true,"listHelper":[1],"items":[)" + std::string(Martin) + "]}";
    TObjectList<TPersonne> list(true);
    list.Add(new TPersonne(u"Martin", u"Lea", 7));
    EXPECT_EQ(TJson::ObjectToJsonString(list, DateOptions), document);
    const std::string spaced =
        R"({"ownsObjects":true,"listHelper":[1],"items":[{"nom":"Martin", "prenom":"Lea", "age":7}]})";
    for (const std::string& text : {document, spaced}) {
        const auto read = TJson::JsonToObject<TObjectList<TPersonne>>(
            TNarrowOrWideUnits(std::string_view(text)), DateOptions);
        ASSERT_EQ(read->Count(), 1) << text;
        EXPECT_EQ(read->Items()[0]->Nom(), u"Martin") << text;
        EXPECT_EQ(read->Items()[0]->Prenom(), u"Lea") << text;
        EXPECT_EQ(read->Items()[0]->Age(), 7) << text;
    }
}
