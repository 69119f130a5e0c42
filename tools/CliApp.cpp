#include "CliApp.h"

#include "Lines.h"
#include "PersonRows.h"
#include "ShownMessage.h"
#include "TJson.h"
#include "TMemoryControls.h"
#include "TPrincipaleModel.h"
#include "Utf.h"

namespace {

constexpr int Success = 0;
constexpr int CommandFailed = 1;
constexpr int UsageError = 2;
constexpr int NoFile = 3;

// "-" as FILE: the standard input for "charger", the standard output for "serialiser".
constexpr std::string_view StandardStream = "-";

constexpr std::string_view Usage =
    "Utilisation :\n"
    "  demo-json-cli serialiser FICHIER\n"
    "      lit des personnes sur l'entrée standard (UTF-8, une par ligne :\n"
    "      nom, tabulation, prénom, tabulation, âge) et les sérialise dans FICHIER.\n"
    "  demo-json-cli charger FICHIER\n"
    "      charge FICHIER et écrit le document de la liste chargée.\n"
    "  demo-json-cli charger --lignes FICHIER\n"
    "      charge FICHIER et écrit une ligne par personne, comme la liste de la fenêtre.\n"
    "  demo-json-cli --help | -h\n"
    "      affiche cette aide.\n"
    "  demo-json-cli --version\n"
    "      affiche la version.\n"
    "Un FICHIER « - » désigne l'entrée standard (charger) ou la sortie standard (serialiser).\n";

constexpr std::string_view Version = "demo-json-cli " DEMO_JSON_VERSION "\n";

// A call the tool cannot run; the message names what was wrong.
struct UsageMistake {
    std::string what;
};

// What a call asks for, once its arguments are checked.
struct Call {
    std::string command;
    std::string file;
    bool asLines = false;
};

bool IsOption(const std::string& arg) {
    return arg.size() > 1 && arg.front() == '-';
}

std::string Quoted(const std::string& arg) {
    return "« " + arg + " »";
}

// The one FILE argument after `rest`, which the command and its options have left.
std::string TheFile(const std::string& command, std::vector<std::string> rest) {
    if (rest.empty())
        throw UsageMistake{"argument FICHIER manquant pour " + command};
    if (IsOption(rest.front()))
        throw UsageMistake{"option inconnue " + Quoted(rest.front())};
    if (rest.size() > 1)
        throw UsageMistake{"argument en trop " + Quoted(rest[1])};
    return rest.front();
}

Call Parse(const std::vector<std::string>& args) {
    if (args.empty())
        throw UsageMistake{"commande manquante"};
    const std::string& command = args.front();
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "serialiser")
        return {command, TheFile(command, rest)};
    if (command == "charger") {
        const bool asLines = !rest.empty() && rest.front() == "--lignes";
        if (asLines)
            rest.erase(rest.begin());
        return {command, TheFile(command, rest), asLines};
    }
    throw UsageMistake{(IsOption(command) ? "option inconnue " : "commande inconnue ") +
                       Quoted(command)};
}

// Runs "Créer" once per person read, as a user of the window would.
void CreatePersons(TMemoryControls& controls, TPrincipaleModel& window,
                   std::vector<PersonRow> rows) {
    for (PersonRow& row : rows) {
        controls.eNom.SetText(std::move(row.nom));
        controls.ePrenom.SetText(std::move(row.prenom));
        controls.eAge.SetValue(row.age);
        window.Button2Click();
    }
}

// The document of the window's list, as "Sérialiser en JSON" writes it into a new file:
// pure ASCII, so its UTF-8 bytes are the file's.
std::string DocumentOf(const TPrincipaleModel& window) {
    return ToUtf8(TJson::ObjectToJsonString(*window.listePersonne(), DateOptions));
}

int Serialiser(const std::string& file, const CliStreams& streams) {
    std::vector<PersonRow> rows;
    try {
        rows = ReadPersonRows(streams.ReadInput());
    } catch (const MalformedInput& error) {
        streams.WriteError("demo-json-cli : " + std::string(error.what()) + '\n');
        return UsageError;
    }
    TMemoryControls controls;
    TPrincipaleModel window(controls.View(), file);
    window.FormCreate();
    CreatePersons(controls, window, std::move(rows));
    if (file == StandardStream)
        streams.WriteOutput(DocumentOf(window));
    else
        window.btnSerialiserClick();
    return Success;
}

std::string LinesOf(const TMemoryListBox& display) {
    std::string text;
    for (const std::u16string& line : display.Items())
        text += ToUtf8(line) + '\n';
    return text;
}

int Charger(const std::string& file, bool asLines, const CliStreams& streams) {
    TMemoryControls controls;
    TPrincipaleModel window(controls.View(), file);
    window.FormCreate();
    if (file == StandardStream) {
        controls.memJSON.LoadFromBytes(streams.ReadInput());
        window.ChargerTexte();
    } else if (FileExists(file)) {
        window.btnChargerClick();
    } else {
        streams.WriteError("demo-json-cli : aucun fichier " + Quoted(file) + " à charger.\n");
        return NoFile;
    }
    streams.WriteOutput(asLines ? LinesOf(controls.ListBox1) : DocumentOf(window));
    return Success;
}

int Run(const std::vector<std::string>& args, const CliStreams& streams) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        streams.WriteOutput(Usage);
        return Success;
    }
    if (args.size() == 1 && args[0] == "--version") {
        streams.WriteOutput(Version);
        return Success;
    }
    Call call;
    try {
        call = Parse(args);
    } catch (const UsageMistake& mistake) {
        streams.WriteError("demo-json-cli : " + mistake.what + '\n' + std::string(Usage));
        return UsageError;
    }
    if (call.command == "serialiser")
        return Serialiser(call.file, streams);
    return Charger(call.file, call.asLines, streams);
}

} // namespace

int RunCli(const std::vector<std::string>& args, const CliStreams& streams) {
    try {
        return Run(args, streams);
    } catch (const std::exception& error) {
        // The tool's edge: what the window's error box would show. A reader that went away
        // is told nothing.
        const std::string message = ToUtf8(ShownMessage(error));
        if (!message.empty())
            streams.WriteError(message + '\n');
        return CommandFailed;
    }
}
