#include "CliApp.h"

#include "Lines.h"
#include "PersonRows.h"
#include "ShownMessage.h"
#include "TJson.h"
#include "TMemoryControls.h"
#include "TPrincipaleModel.h"
#include "Utf.h"

#include <istream>
#include <iterator>
#include <ostream>

namespace {

constexpr int Success = 0;
constexpr int CommandFailed = 1;
constexpr int UsageError = 2;
constexpr int NoFile = 3;

constexpr const char* Usage =
    "Utilisation :\n"
    "  demo-json-cli serialiser FICHIER\n"
    "      lit des personnes sur l'entrée standard (UTF-8, une par ligne :\n"
    "      nom, tabulation, prénom, tabulation, âge) et les sérialise dans FICHIER.\n"
    "  demo-json-cli charger FICHIER\n"
    "      charge FICHIER et écrit le document de la liste chargée.\n"
    "  demo-json-cli charger --lignes FICHIER\n"
    "      charge FICHIER et écrit une ligne par personne, comme la liste de la fenêtre.\n";

int Serialiser(const std::string& file, std::istream& in, std::ostream& err) {
    std::string input(std::istreambuf_iterator<char>(in), {});
    std::vector<PersonRow> rows;
    try {
        rows = ReadPersonRows(input);
    } catch (const MalformedInput& error) {
        err << "demo-json-cli : " << error.what() << '\n';
        return UsageError;
    }
    TMemoryControls controls;
    TPrincipaleModel window(controls.View(), file);
    window.FormCreate();
    for (PersonRow& row : rows) {
        controls.eNom.SetText(std::move(row.nom));
        controls.ePrenom.SetText(std::move(row.prenom));
        controls.eAge.SetValue(row.age);
        window.Button2Click();
    }
    window.btnSerialiserClick();
    return Success;
}

int Charger(const std::string& file, bool asLines, std::ostream& out) {
    if (!FileExists(file))
        return NoFile;
    TMemoryControls controls;
    TPrincipaleModel window(controls.View(), file);
    window.FormCreate();
    window.btnChargerClick();
    if (asLines) {
        std::string text;
        for (const std::u16string& line : controls.ListBox1.Items())
            text += ToUtf8(line) + '\n';
        out << text;
    } else {
        out << ToUtf8(TJson::ObjectToJsonString(*window.listePersonne(), DateOptions));
    }
    out.flush();
    return Success;
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
    if (args.size() == 2 && args[0] == "serialiser")
        return Serialiser(args[1], in, err);
    if (args.size() == 2 && args[0] == "charger" && args[1] != "--lignes")
        return Charger(args[1], false, out);
    if (args.size() == 3 && args[0] == "charger" && args[1] == "--lignes")
        return Charger(args[2], true, out);
    err << Usage;
    return UsageError;
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    try {
        return Run(args, in, out, err);
    } catch (const std::exception& error) {
        // The tool's edge: what the window's error box would show.
        err << ToUtf8(ShownMessage(error)) << '\n';
        return CommandFailed;
    }
}
