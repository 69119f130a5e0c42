// Any bytes as "demo.json", loaded as "Charger JSON" does: every byte-order mark and decoding,
// then the loader. A failed load leaves the window as it was; a successful one shows the
// loaded list, and saving it and loading it back gives the same list in the same encoding.
#include "EConversionError.h"
#include "EEncodingError.h"
#include "EInvalidCast.h"
#include "FuzzInput.h"
#include "support/Files.h"
#include "support/RoundTrip.h"
#include "support/TMemoryWindow.h"
#include "support/TTempFolder.h"

#include <string>
#include <vector>

namespace {

// A folder of the fuzzer's own for the file, under TMPDIR, removed when the run ends. It does
// not become the current folder, where the fuzzer leaves its findings.
const TTempFolder Scratch(TTempFolder::TUse::Aside);

const std::u16string ShownBefore = u"Avant Paul (1)";
const std::u16string TextBefore = u"avant";

bool HasNoLineBreakInLines(const TLines& lines) {
    for (std::size_t i = 0; i < lines.Count(); ++i)
        if (lines.Line(i).find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string::npos)
            return false;
    return true;
}

// The window with one person created and a text typed, so that a failed load can be seen
// to leave both alone.
void Prepare(TMemoryWindow& window) {
    window.Create(u"Avant", u"Paul", 1);
    window.Controls().memJSON.SetText(TextBefore);
}

bool KeepsItsList(const TMemoryWindow& window) {
    return window.Shown() == std::vector<std::u16string>{ShownBefore} &&
           window.Model().listePersonne()->Count() == 1;
}

// True when the load was refused, after checking that the refusal left what it should.
bool LoadOrRefuse(TMemoryWindow& window) {
    const TLines& memJSON = window.Controls().memJSON;
    try {
        window.Model().btnChargerClick();
        return false;
    } catch (const EEncodingError&) {
        Expect(memJSON.Text() == TextBefore, "a decoding failure changes the text area");
        Expect(memJSON.Encoding().has_value(), "a decoding failure forgets the encoding");
    } catch (const EConversionError&) {
    } catch (const EInvalidCast&) {
    }
    Expect(KeepsItsList(window), "a failed load changes the list or its display");
    return true;
}

void Check(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Scratch.Path() / "demo.json";
    WriteBytes(file, std::string(reinterpret_cast<const char*>(data), size));
    TMemoryWindow window(file.string());
    Prepare(window);
    if (!LoadOrRefuse(window)) {
        Expect(HasNoLineBreakInLines(window.Controls().memJSON),
               "a line holds a line break or a NUL");
        std::size_t persons = 0;
        for ([[maybe_unused]] const TPersonne* person : *window.Model().listePersonne())
            ++persons;
        Expect(window.Shown().size() == persons, "the display misses persons");
        if (const char* fault = SaveAndReloadFault(window))
            Finding(fault);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(data, size);
    return 0;
}
