#include "CliApp.h"

#include "PersonRows.h"
#include "ShownMessage.h"
#include "TJson.h"
#include "TLines.h"
#include "TMemoryControls.h"
#include "TPrincipaleModel.h"
#include "TextFile.h"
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
    "      nom, tabulation, prénom, tabulation, âge de 0 à 150) et les sérialise\n"
    "      dans FICHIER.\n"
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
struct EUsageMistake {
    std::string what;
};

// What a call asks for, once its arguments are checked.
struct TCall {
    std::string Command;
    std::string File;
    bool AsLines = false;
};

bool IsOption(const std::string& arg) {
    return arg.size() > 1 && arg.front() == '-';
}

std::string Quoted(const std::string& arg) {
    return "« " + arg + " »";
}

// The one FILE argument, from what the command and its options have left.
std::string TheFile(const std::string& command, const std::vector<std::string>& rest) {
    if (rest.empty())
        throw EUsageMistake{"argument FICHIER manquant pour " + command};
    if (IsOption(rest.front()))
        throw EUsageMistake{"option inconnue " + Quoted(rest.front())};
    if (rest.size() > 1)
        throw EUsageMistake{"argument en trop " + Quoted(rest[1])};
    return rest.front();
}

TCall Parse(const std::vector<std::string>& args) {
    if (args.empty())
        throw EUsageMistake{"commande manquante"};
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
    throw EUsageMistake{(IsOption(command) ? "option inconnue " : "commande inconnue ") +
                        Quoted(command)};
}

// Runs "Créer" once per person read, as a user of the window would. The input is released
// before the document is made: at a million persons it weighs tens of megabytes.
void CreatePersons(TMemoryControls& controls, TPrincipaleModel& window, std::string input) {
    ReadPersonRows(input, [&](TPersonRow& row) {
        controls.eNom.SetText(row.Nom);
        controls.ePrenom.SetText(row.Prenom);
        controls.eAge.SetValue(row.Age);
        window.Button2Click();
    });
}

// The document goes out as it is written, a piece at a time: it is never held whole.
void WriteDocument(const TPrincipaleModel& window, const TCliStreams& streams) {
    TJson::WriteJson(*window.listePersonne(), DateOptions,
                     [&streams](std::string_view piece) { streams.WriteOutput(piece); });
}

// One line per person, as the window's list shows them, a block at a time.
void WriteLines(const TMemoryListBox& display, const TCliStreams& streams) {
    std::string bytes;
    for (const std::u16string& line : display.Items()) {
        bytes += ToUtf8(line);
        bytes += '\n';
        if (bytes.size() >= TLines::OutputPiece) {
            streams.WriteOutput(bytes);
            bytes.clear();
        }
    }
    if (!bytes.empty())
        streams.WriteOutput(bytes);
}

int Serialiser(const std::string& file, const TCliStreams& streams) {
    TMemoryControls controls;
    TPrincipaleModel window(controls.View(), file);
    window.FormCreate();
    try {
        CreatePersons(controls, window, streams.ReadInput());
    } catch (const EMalformedInput& error) {
        streams.WriteError("demo-json-cli : " + std::string(error.what()) + '\n');
        return UsageError;
    }
    if (file == StandardStream)
        WriteDocument(window, streams);
    else
        window.btnSerialiserClick();
    return Success;
}

int Charger(const std::string& file, bool asLines, const TCliStreams& streams) {
    TMemoryControls controls;
    TPrincipaleModel window(controls.View(), file);
    window.FormCreate();
    if (file == StandardStream) {
        controls.memJSON.LoadFromBytes(streams.ReadInput());
        window.ChargerTexte();
    } else if (TextFile::Exists(file)) {
        window.btnChargerClick();
    } else {
        streams.WriteError("demo-json-cli : aucun fichier " + Quoted(file) + " à charger.\n");
        return NoFile;
    }
    // The file's text is no longer needed; its room is the output's.
    controls.memJSON.Clear();
    if (asLines)
        WriteLines(controls.ListBox1, streams);
    else
        WriteDocument(window, streams);
    return Success;
}

int Run(const std::vector<std::string>& args, const TCliStreams& streams) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        streams.WriteOutput(Usage);
        return Success;
    }
    if (args.size() == 1 && args[0] == "--version") {
        streams.WriteOutput(Version);
        return Success;
    }
    TCall call;
    try {
        call = Parse(args);
    } catch (const EUsageMistake& mistake) {
        streams.WriteError("demo-json-cli : " + mistake.what + '\n' + std::string(Usage));
        return UsageError;
    }
    if (call.Command == "serialiser")
        return Serialiser(call.File, streams);
    return Charger(call.File, call.AsLines, streams);
}

} // namespace

int RunCli(const std::vector<std::string>& args, const TCliStreams& streams) {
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
