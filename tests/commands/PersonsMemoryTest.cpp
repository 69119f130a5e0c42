#include "TJson.h"
#include "TObjectList.h"
#include "TPersonne.h"
#include "support/ProcessMemory.h"
#include "support/TChildProcess.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr std::size_t Count = 1'000'000;
// A person takes no more than a pointer to its names, the age and a word of form that holds the
// names' lengths.
static_assert(sizeof(TPersonne) <= 16);
// What the process may hold beyond the persons, their slots and their names: the arena's
// liveness bits, what the loader lets go of as it grows its slot arrays, and the partly used
// last pages of the blocks (under 1 MB in all, measured with small pages), which are huge pages
// where the system gives them: a few of 2 MiB, with room to spare for the loader's growth.
constexpr std::size_t Allowance = std::size_t{16} << 20;

// Names as the window's users type them: mostly ASCII, an accented letter in each last name
// (escaped in the document, so read back through decoding), and every tenth first name with a
// letter beyond Latin-1.
std::u16string Nom(std::size_t i) {
    const std::string digits = std::to_string(i);
    return u"Lef\u00E8vre-" + std::u16string(digits.begin(), digits.end());
}

std::u16string_view Prenom(std::size_t i) {
    return i % 10 == 0 ? u"\u015Ctefan" : u"Zo\u00E9";
}

std::string Escaped(std::u16string_view name) {
    std::string out;
    for (const char16_t unit : name)
        out += unit == u'\u00E8'   ? "\\u00E8"
               : unit == u'\u00E9' ? "\\u00E9"
               : unit == u'\u015C' ? "\\u015C"
                                   : std::string(1, static_cast<char>(unit));
    return out;
}

// The document that a window of a million persons writes, made as text: no person exists
// before the load is measured.
std::string Document(std::size_t& nameBytes) {
    std::string document = R"({"ownsObjects":true,"listHelper":[1000000],"items":[)";
    nameBytes = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        const std::u16string nom = Nom(i);
        const std::u16string_view prenom = Prenom(i);
        nameBytes += nom.size() + prenom.size() * (i % 10 == 0 ? 2 : 1);
        document += (i == 0 ? "{\"nom\":\"" : ",{\"nom\":\"") + Escaped(nom) + "\",\"prenom\":\"" +
                    Escaped(prenom) + "\",\"age\":" + std::to_string(i % 151) + "}";
    }
    for (std::size_t slot = Count; slot < (std::size_t{1} << 20); ++slot)
        document += ",null";
    return document + "]}";
}

} // namespace

// A loaded list of a million persons holds the persons at their compact size, their slots, and
// their names at one byte a unit wherever the name allows it.
TEST(PersonsMemoryTest, AMillionLoadedPersonsHoldTheirCompactSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's memory says nothing of the program's";
#endif
    TChildProcess child([] {
        std::size_t nameBytes = 0;
        const std::string document = Document(nameBytes);
        const long before = MemoryKilobytes("self", "VmRSS");
        const auto list = TJson::JsonToObject<TObjectList<TPersonne>>(
            TNarrowOrWideUnits(std::string_view(document)), 20);
        const double held = static_cast<double>(MemoryKilobytes("self", "VmRSS") - before) * 1024;
        if (list->Count() != static_cast<std::int32_t>(Count) ||
            list->Items()[Count - 1]->Nom() != Nom(Count - 1) ||
            list->Items()[Count - 10]->Prenom() != Prenom(Count - 10) ||
            list->Items()[Count - 10]->NomUnits().IsWide)
            return 3;
        const std::size_t slots = list->Items().size() * sizeof(TPersonne*);
        const double bound =
            static_cast<double>(Count * sizeof(TPersonne) + slots + nameBytes + Allowance);
        return held <= bound ? 0 : 4;
    });
    ASSERT_TRUE(child.Started());
    const auto outcome = child.Wait(std::chrono::seconds(120), TChildProcess::NoMemoryLimit);
    EXPECT_EQ(outcome.Status, 0) << TChildProcess::Describe(
        outcome, {{3, "the persons read differ"}, {4, "the list holds too much memory"}});
}
