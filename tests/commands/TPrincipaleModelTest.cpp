/*
 * Runs the window's commands on controls held in memory and checks what they do to the person
 * list, the list box, the JSON text area and demo.json in the current folder. Saving goes from the
 * list to the text area and then to the file; loading goes from the file to the text area and then
 * to a new list, and ChargerTexte does that last leg alone. The failure tests depend on this
 * order, because whatever was done before the error stays done.
 */
#include "TPrincipaleModel.h"

#include "EConversionError.h"
#include "EEncodingError.h"
#include "EFCreateError.h"
#include "support/Files.h"
#include "support/NarrowText.h"
#include "support/RoundTrip.h"
#include "support/TMemoryWindow.h"
#include "support/TTempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using TDisplay = std::vector<std::u16string>;

namespace {

const std::string EmptyDocument = R"({"ownsObjects":true,"listHelper":[0],"items":[]})";

// The window model over controls held in memory, in a fresh current folder.
class TPrincipaleModelTest : public ::testing::Test {
protected:
    void Create(std::u16string nom, std::u16string prenom, double age) {
        FMemory.Create(std::move(nom), std::move(prenom), age);
    }

    const TDisplay& Shown() const { return FMemory.Shown(); }

    // The order of these members matters: the folder is set up before the window exists and goes
    // away after it, and the three references below are taken from FMemory, which must already be
    // built.
    TTempFolder FFolder;
    TMemoryWindow FMemory;
    TPrincipaleModel& FWindow = FMemory.Model();
    TMemoryEdit& eNom = FMemory.Controls().eNom;
    TLines& memJSON = FMemory.Controls().memJSON;
};

} // namespace

// "Sérialiser en JSON" hands the document to the text area one byte a code unit, as written,
// and loading reads the text area where it stands: the list comes back whole.
TEST_F(TPrincipaleModelTest, TheDocumentGoesToTheTextAreaAsBytesAndComesBack) {
    Create(u"Lef\u00E8vre", u"Zo\u00E9", 7);
    Create(u"\u0152uvre", u"\U0001F600", 150);
    const TDisplay shown = Shown();
    const std::u16string document = FMemory.Document();
    FWindow.btnSerialiserClick();
    EXPECT_FALSE(memJSON.HasWideUnits());
    EXPECT_FALSE(memJSON.Joined().View().IsWide());
    EXPECT_EQ(memJSON.Joined().View().ToU16String(), document);
    FWindow.ChargerTexte();
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(FMemory.Document(), document);
}

// Whatever width the text area holds its text in, loading gives the same list.
TEST_F(TPrincipaleModelTest, LoadsTheTextAreaAtEitherWidth) {
    struct TCase {
        const char* Description;
        std::u16string Text;
        TDisplay Shown;
    };
    // The width of the text and that of the names are separate matters: the row with the escape is
    // plain ASCII as a text, yet gives a name above U+00FF.
    const TCase rows[] = {
        {"ASCII",
         u"{\"items\":[{\"nom\":\"Martin\",\"age\":7}],\"listHelper\":[1]}",
         {u"Martin  (7)"}},
        {"raw letters below U+0100",
         u"{\"items\":[{\"nom\":\"Zo\u00E9 \u00FF\"}],\"listHelper\":[1]}",
         {u"Zo\u00E9 \u00FF  (0)"}},
        {"an escape above U+00FF",
         u"{\"items\":[{\"nom\":\"\\u0152\"}],\"listHelper\":[1]}",
         {u"\u0152  (0)"}},
        {"a raw letter above U+00FF",
         u"{\"items\":[{\"nom\":\"\u0152\"}],\"listHelper\":[1]}",
         {u"\u0152  (0)"}},
        {"two lines",
         u"{\"items\":[{\"nom\":\"Zo\u00E9\"}],\r\n\"listHelper\":[1]}",
         {u"Zo\u00E9  (0)"}},
    };
    for (const TCase& row : rows) {
        SCOPED_TRACE(row.Description);
        memJSON.SetText(row.Text);
        FWindow.ChargerTexte();
        EXPECT_EQ(Shown(), row.Shown);
        // A text with a letter above U+00FF has no 8-bit form and skips this second pass. The list
        // is emptied first, so that the check below cannot pass on the lines left by the first
        // load.
        if (const std::optional<std::string> narrow = NarrowText(row.Text)) {
            FWindow.btnEffacerClick();
            memJSON.TakeNarrowText(*narrow);
            FWindow.ChargerTexte();
            EXPECT_EQ(Shown(), row.Shown) << "held as 8-bit text";
        }
    }
}

TEST_F(TPrincipaleModelTest, StartsWithAnEmptyOwningList) {
    ASSERT_NE(FWindow.listePersonne(), nullptr);
    EXPECT_TRUE(FWindow.listePersonne()->OwnsObjects());
    EXPECT_EQ(FWindow.listePersonne()->Count(), 0);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TPrincipaleModelTest, CreerAppendsAndShowsLinesWithoutTouchingAnythingElse) {
    memJSON.SetText(u"ancien document");
    Create(u"Martin", u"Lea", 7);
    Create(u"", u"", 0);
    Create(u"Roy", u"Anne Marie", 30);
    Create(u"Roy", u"Anne Marie", 30);
    // A line is the name, a space, the first name, a space and the age in brackets, so two empty
    // names leave two spaces. The same person entered twice stays as two lines.
    EXPECT_EQ(Shown(), (TDisplay{u"Martin Lea (7)", u"  (0)", u"Roy Anne Marie (30)",
                                 u"Roy Anne Marie (30)"}));
    EXPECT_EQ(memJSON.Text(), u"ancien document");
    EXPECT_EQ(eNom.Text(), u"Roy");
    EXPECT_FALSE(fs::exists("demo.json"));
}

// The tool runs "Créer" once per input row: the display must not cost a line per person
// shown on every row, or a session of n persons builds n * n lines.
TEST_F(TPrincipaleModelTest, EachSessionBuildsEachLineOnceWhenTheLinesAreRead) {
    struct TCase {
        const char* Description;
        int Persons;
    };
    for (const TCase& c : {TCase{"none", 0}, TCase{"one", 1}, TCase{"a thousand", 1000}}) {
        TMemoryWindow session;
        const TMemoryListBox& display = session.Controls().ListBox1;
        for (int person = 0; person < c.Persons; ++person) {
            session.Controls().eAge.SetValue(person);
            session.Model().Button2Click();
        }
        EXPECT_EQ(display.LinesBuilt(), 0u) << c.Description;
        EXPECT_EQ(display.Items().size(), static_cast<std::size_t>(c.Persons)) << c.Description;
        // A second read must reuse the lines: after 1000 persons and two reads the counter still
        // stands at 1000, not 2000.
        EXPECT_EQ(display.Items().size(), static_cast<std::size_t>(c.Persons)) << c.Description;
        EXPECT_EQ(display.LinesBuilt(), static_cast<std::size_t>(c.Persons)) << c.Description;
    }
}

TEST_F(TPrincipaleModelTest, CreerRoundsTheAgeHalfToEven) {
    // Halves go to the even neighbour: 2.5 gives 2 while 3.5 gives 4, and 149.5 gives 150. Plain
    // rounding up would turn 0.5 into 1.
    for (double age : {0.5, 2.5, 3.5, 41.6, 41.4, 149.5})
        Create(u"A", u"B", age);
    EXPECT_EQ(Shown(), (TDisplay{u"A B (0)", u"A B (2)", u"A B (4)", u"A B (42)", u"A B (41)",
                                 u"A B (150)"}));
}

TEST_F(TPrincipaleModelTest, SerialiserShowsAndWritesTheDocumentAndChangesNoList) {
    memJSON.SetText(u"tapé par l'utilisateur");
    FWindow.btnSerialiserClick();
    EXPECT_EQ(ReadBytes("demo.json"), EmptyDocument);
    EXPECT_EQ(memJSON.Text(), std::u16string(EmptyDocument.begin(), EmptyDocument.end()));

    Create(u"Durand", u"Zo\u00E9", 7);
    FWindow.btnSerialiserClick();
    EXPECT_EQ(
        ReadBytes("demo.json"),
        R"({"ownsObjects":true,"listHelper":[1],"items":[{"nom":"Durand","prenom":"Zo\u00E9","age":7}]})");
    EXPECT_EQ(Shown(), (TDisplay{u"Durand Zo\u00E9 (7)"}));
    // Saving reads the list and must not make it grow.
    EXPECT_EQ(FWindow.listePersonne()->Capacity(), 1);
}

TEST_F(TPrincipaleModelTest, ChargerWithoutAFileChangesNothing) {
    Create(u"Martin", u"Lea", 7);
    memJSON.SetText(u"gardé");
    auto* before = FWindow.listePersonne();
    FWindow.btnChargerClick();
    // A folder with the file's name counts as no file, so the second click is as silent as the
    // first.
    fs::create_directory("demo.json");
    FWindow.btnChargerClick();
    EXPECT_EQ(FWindow.listePersonne(), before);
    EXPECT_EQ(memJSON.Text(), u"gardé");
    EXPECT_EQ(Shown(), (TDisplay{u"Martin Lea (7)"}));
}

TEST_F(TPrincipaleModelTest, SerialiserThenChargerShowsTheSameLinesFromANewList) {
    Create(u"Martin", u"Paul", 42);
    Create(u"Durand", u"Zo\u00E9", 7);
    Create(u"Petit", u"L\u00E9a", 31);
    FWindow.btnSerialiserClick();
    memJSON.SetText(u"modifié à la main");
    auto* before = FWindow.listePersonne();
    FWindow.btnChargerClick();
    // The old pointer is compared but never followed, since the load has replaced the list it
    // points to.
    EXPECT_NE(FWindow.listePersonne(), before);
    EXPECT_EQ(Shown(),
              (TDisplay{u"Martin Paul (42)", u"Durand Zo\u00E9 (7)", u"Petit L\u00E9a (31)"}));
    // The capacity includes a spare slot beyond the three persons shown, so it cannot serve as
    // their number.
    EXPECT_EQ(FWindow.listePersonne()->Capacity(), 4);
    std::u16string shown = memJSON.Text();
    EXPECT_EQ(ReadBytes("demo.json"), std::string(shown.begin(), shown.end()));
    FWindow.btnChargerClick(); // the first loaded list is released by the second load
    EXPECT_EQ(Shown().size(), 3u);
    EXPECT_EQ(SaveAndReloadFault(FMemory), nullptr);
}

TEST_F(TPrincipaleModelTest, ChargerRefusedByTheLoaderKeepsListAndDisplayButShowsTheFile) {
    Create(u"Martin", u"Lea", 7);
    auto* before = FWindow.listePersonne();
    // This is valid JSON but an array where an object is expected, so the error comes after the
    // text has reached the text area and before the list is replaced.
    WriteBytes("demo.json", "[1,2]");
    try {
        FWindow.btnChargerClick();
        FAIL() << "no error";
    } catch (const EConversionError& error) {
        EXPECT_EQ(error.Message(), u"La valeur d'entrée n'est pas un objet valide");
    }
    EXPECT_EQ(FWindow.listePersonne(), before);
    EXPECT_EQ(Shown(), (TDisplay{u"Martin Lea (7)"}));
    EXPECT_EQ(memJSON.Text(), u"[1,2]");
}

TEST_F(TPrincipaleModelTest, ChargerThatCannotDecodeKeepsTheTextArea) {
    memJSON.SetText(u"avant");
    // The mark announces UTF-8, in which the byte FF can never occur. Decoding therefore fails
    // before there is any text to show.
    WriteBytes("demo.json", "\xEF\xBB\xBF{\xFF}");
    EXPECT_THROW(FWindow.btnChargerClick(), EEncodingError);
    EXPECT_EQ(memJSON.Text(), u"avant");
    EXPECT_EQ(FWindow.listePersonne()->Count(), 0);
}

TEST_F(TPrincipaleModelTest, SerialiserOverAFolderFailsAfterShowingTheDocument) {
    fs::create_directory("demo.json");
    Create(u"Martin", u"Lea", 7);
    // The text area is filled before the file is created, so it already holds the new document
    // when the error arrives.
    EXPECT_THROW(FWindow.btnSerialiserClick(), EFCreateError);
    EXPECT_EQ(memJSON.Text().substr(0, 16), u"{\"ownsObjects\":t");
    EXPECT_EQ(Shown(), (TDisplay{u"Martin Lea (7)"}));
    fs::remove("demo.json");
    FWindow.btnSerialiserClick(); // works once the cause is gone
    EXPECT_TRUE(fs::is_regular_file("demo.json"));
}

TEST_F(TPrincipaleModelTest, EffacerEmptiesTheSameListAndTheTextAreaButNotTheFile) {
    Create(u"Martin", u"Lea", 7);
    FWindow.btnSerialiserClick();
    std::string file = ReadBytes("demo.json");
    auto* before = FWindow.listePersonne();
    FWindow.btnEffacerClick();
    // Clearing empties the list in place, whereas loading puts another one in its stead; its room
    // is given back too.
    EXPECT_EQ(FWindow.listePersonne(), before);
    EXPECT_EQ(before->Count(), 0);
    EXPECT_EQ(before->Capacity(), 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(memJSON.Count(), 0u);
    EXPECT_EQ(ReadBytes("demo.json"), file);
    FWindow.btnSerialiserClick();
    EXPECT_EQ(ReadBytes("demo.json"), EmptyDocument);
}

TEST_F(TPrincipaleModelTest, AListThatBreaksItsInvariantShowsOnlyRealPersons) {
    // The count says 5, but there are three slots and one of them is null. The display must
    // neither read past the slots nor stop at the null.
    WriteBytes(
        "demo.json",
        R"({"ownsObjects":false,"listHelper":[5],"items":[{"nom":"A"},null,{"nom":"B","age":-4}]})");
    FWindow.btnChargerClick();
    EXPECT_EQ(Shown(), (TDisplay{u"A  (0)", u"B  (-4)"}));
    Create(u"C", u"c", 1); // stored at the count, beyond the restored slots
    EXPECT_EQ(Shown(), (TDisplay{u"A  (0)", u"B  (-4)", u"C c (1)"}));
    FWindow.btnEffacerClick();
    EXPECT_TRUE(Shown().empty());

    // With a negative count nothing is shown, although the first slot holds a person.
    WriteBytes("demo.json", R"({"listHelper":[-2],"items":[{"nom":"A"}]})");
    FWindow.btnChargerClick();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TPrincipaleModelTest, UtfEightFileWithMarkIsWrittenBackWithItsMark) {
    // Raw literals do not read escapes, so the two bytes of the é stand in an ordinary literal
    // between them.
    WriteBytes("demo.json", "\xEF\xBB\xBF"
                            R"({"items":[{"nom":"Zo)"
                            "\xC3\xA9"
                            R"("}],"listHelper":[1]})");
    FWindow.btnChargerClick();
    EXPECT_EQ(Shown(), (TDisplay{u"Zo\u00E9  (0)"}));
    FWindow.btnEffacerClick();
    FWindow.btnSerialiserClick();
    // The loaded document did not mention ownsObjects, which then counts as false; clearing keeps
    // the same list, and so this flag, just as it leaves the remembered encoding alone.
    EXPECT_EQ(ReadBytes("demo.json"), "\xEF\xBB\xBF"
                                      R"({"ownsObjects":false,"listHelper":[0],"items":[]})");
}
