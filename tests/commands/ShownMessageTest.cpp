/*
 * Checks the text ShownMessage makes of an error in two steps: which message of a chain of inner
 * errors is chosen, and whether a full stop is added to it. The chains are built by Chain from a
 * list of messages; standard exceptions are covered at the end.
 */
#include "ShownMessage.h"

#include "EConversionError.h"
#include "EOutOfMemory.h"

#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

TEST(ShownMessageTest, AppendsAFullStopOnlyAfterCharactersBeyondIt) {
    struct TCase {
        std::u16string Message;
        std::u16string Shown;
    };
    // The last character decides, by its code compared with that of the full stop, 0x2E. A closing
    // parenthesis (0x29) or a hyphen (0x2D) gets nothing added, while "?" (0x3F) does, hence "Quoi
    // ?.".
    const TCase cases[] = {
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
    for (const TCase& c : cases)
        EXPECT_EQ(ShownMessage(EConversionError(c.Message)), c.Shown);
}

// An error made of the messages from the outermost to the innermost of its chain.
Exception Chain(const std::vector<std::u16string>& messages) {
    std::shared_ptr<const Exception> inner;
    // Builds from the innermost error outwards and stops before the first message, which the
    // returned error carries. A single message leaves inner null; an empty list is not allowed, as
    // front() needs an element.
    for (auto message = messages.rbegin(); message + 1 != messages.rend(); ++message)
        inner = std::make_shared<Exception>(*message, inner);
    return Exception(messages.front(), inner);
}

TEST(ShownMessageTest, ShowsItsOwnMessageOrTheInnermostOneWhenThatIsNotEmpty) {
    struct TCase {
        const char* Description;
        std::vector<std::u16string> Chain; // the outermost first
        std::u16string Shown;
    };
    // When the innermost message is empty the outermost is shown, not the nearest one that has
    // text: "Dessus", "Milieu", "" gives "Dessus.".
    const TCase cases[] = {
        {"no inner error", {u"Dessus"}, u"Dessus."},
        {"the innermost of three", {u"Dessus", u"Milieu", u"Cause première"}, u"Cause première."},
        {"an empty inner error", {u"Dessus", u""}, u"Dessus."},
        {"an empty innermost below a message", {u"Dessus", u"Milieu", u""}, u"Dessus."},
        {"an empty error between two", {u"Dessus", u"", u"Dessous"}, u"Dessous."},
        {"an empty outer error", {u"", u"Dessous"}, u"Dessous."},
        {"all empty", {u"", u""}, u""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Description);
        EXPECT_EQ(ShownMessage(Chain(c.Chain)), c.Shown);
    }
}

TEST(ShownMessageTest, StandardErrorsAreShownToo) {
    EXPECT_EQ(ShownMessage(std::bad_alloc()), u"Mémoire insuffisante.");
    EXPECT_EQ(ShownMessage(std::runtime_error("\xC3\xA9tat")), u"état.");
}
