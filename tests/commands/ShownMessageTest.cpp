#include "ShownMessage.h"

#include "EConversionError.h"
#include "EOutOfMemory.h"

#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <stdexcept>

TEST(ShownMessageTest, AppendsAFullStopOnlyAfterCharactersBeyondIt) {
    struct Case {
        std::u16string message;
        std::u16string shown;
    };
    const Case cases[] = {
        {u"La valeur d'entrée n'est pas un objet valide",
         u"La valeur d'entrée n'est pas un objet valide."},
        {u"Déjà fini.", u"Déjà fini."},
        {u"(entre parenthèses)", u"(entre parenthèses)"},
        {u"fin, ", u"fin, "},
        {u"trait-", u"trait-"},
        {u"Quoi ?", u"Quoi ?."},
        {u"Liste :", u"Liste :."},
        {u"âge 42", u"âge 42."},
        {u"", u""},
        {u"Zoé", u"Zoé."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownMessage(EConversionError(c.message)), c.shown);
}

TEST(ShownMessageTest, TakesTheInnermostNonEmptyMessage) {
    auto innermost = std::make_shared<Exception>(u"Cause première");
    auto middle = std::make_shared<Exception>(u"Milieu", innermost);
    EXPECT_EQ(ShownMessage(Exception(u"Dessus", middle)), u"Cause première.");

    auto empty = std::make_shared<Exception>(u"");
    EXPECT_EQ(ShownMessage(Exception(u"Dessus", empty)), u"Dessus.");
    auto emptyBelowText = std::make_shared<Exception>(u"Milieu", empty);
    EXPECT_EQ(ShownMessage(Exception(u"Dessus", emptyBelowText)), u"Milieu.");
}

TEST(ShownMessageTest, StandardErrorsAreShownToo) {
    EXPECT_EQ(ShownMessage(std::bad_alloc()), u"Mémoire insuffisante.");
    EXPECT_EQ(ShownMessage(std::runtime_error("\xC3\xA9tat")), u"état.");
}
