// Any bytes as "demo.json", loaded as "Charger JSON" does: every byte-order mark and decoding,
// then the loader. A failed load leaves the window as it was; a successful one shows the
// loaded list, and saving it and loading it back gives the same list in the same encoding.
#include "EConversionError.h"
#include "EEncodingError.h"
#include "EInvalidCast.h"
#include "FuzzInput.h"
#include "TJson.h"
#include "TMemoryControls.h"
#include "TPrincipaleModel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of the fuzzer's own for the file, under TMPDIR, removed when the run ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "fuzz-file-XXXXXX").string();
        Expect(mkdtemp(pattern.data()) != nullptr, "no scratch folder");
        FPath = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }
    fs::path File() const { return FPath / "demo.json"; }

private:
    fs::path FPath;
};

const ScratchFolder Scratch;

const std::u16string ShownBefore = u"Avant Paul (1)";
const std::u16string TextBefore = u"avant";

void WriteFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Expect(out.good(), "the file cannot be written");
}

bool HasNoLineBreakInLines(const Lines& lines) {
    for (std::size_t i = 0; i < lines.Count(); ++i)
        if (lines[i].find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string::npos)
            return false;
    return true;
}

// The window with one person created and a text typed, so that a failed load can be seen
// to leave both alone.
void Prepare(TPrincipaleModel& window, TMemoryControls& controls) {
    window.FormCreate();
    controls.eNom.SetText(u"Avant");
    controls.ePrenom.SetText(u"Paul");
    controls.eAge.SetValue(1);
    window.Button2Click();
    controls.memJSON.SetText(TextBefore);
}

bool KeepsItsList(const TMemoryControls& controls, const TPrincipaleModel& window) {
    return controls.ListBox1.Items() == std::vector<std::u16string>{ShownBefore} &&
           window.listePersonne()->Count() == 1;
}

// True when the load was refused, after checking that the refusal left what it should.
bool LoadOrRefuse(TPrincipaleModel& window, TMemoryControls& controls) {
    try {
        window.btnChargerClick();
        return false;
    } catch (const EEncodingError&) {
        Expect(controls.memJSON.Text() == TextBefore, "a decoding failure changes the text area");
        Expect(controls.memJSON.Encoding().has_value(), "a decoding failure forgets the encoding");
    } catch (const EConversionError&) {
    } catch (const EInvalidCast&) {
    }
    Expect(KeepsItsList(controls, window), "a failed load changes the list or its display");
    return true;
}

// Saving what was loaded, in the encoding it came in, and loading it again.
void CheckSaveAndReload(TPrincipaleModel& window, TMemoryControls& controls) {
    const std::u16string document = TJson::ObjectToJsonString(*window.listePersonne(), DateOptions);
    const auto encoding = controls.memJSON.Encoding();
    window.btnSerialiserClick();
    window.btnChargerClick();
    Expect(controls.memJSON.Encoding() == encoding, "saving and loading change the encoding");
    Expect(TJson::ObjectToJsonString(*window.listePersonne(), DateOptions) == document,
           "saving and loading change the list");
}

void Check(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Scratch.File();
    WriteFile(file, data, size);
    TMemoryControls controls;
    TPrincipaleModel window(controls.View(), file.string());
    Prepare(window, controls);
    if (!LoadOrRefuse(window, controls)) {
        Expect(HasNoLineBreakInLines(controls.memJSON), "a line holds a line break or a NUL");
        std::size_t persons = 0;
        for ([[maybe_unused]] const TPersonne* person : *window.listePersonne())
            ++persons;
        Expect(controls.ListBox1.Items().size() == persons, "the display misses persons");
        CheckSaveAndReload(window, controls);
    }
    window.FormDestroy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(data, size);
    return 0;
}
