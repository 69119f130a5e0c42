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

constexpr std::string_view UsageText =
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
    "  demo-json-cli --version | -V\n"
    "      affiche la version.\n"
    "Un FICHIER « - » désigne l'entrée standard (charger) ou la sortie standard (serialiser).\n"
    "« -- » termine les options : un FICHIER qui suit peut commencer par « - ».\n";

constexpr std::string_view VersionText = "demo-json-cli " DEMO_JSON_VERSION "\n";

// A call the tool cannot run; the message names what was wrong.
struct EUsageMistake {
    std::string what;
};

enum class TCommand { Help, Version, Serialiser, Charger };

// What a call asks for, once its arguments are checked.
struct TCall {
    TCommand Command;
    std::string File;
    bool AsLines = false;
};

// An argument, and whether it stands as an option: "--" ends the options, and every argument
// after it, one that begins with "-" too, is a command or a FILE.
struct TArgument {
    std::string Text;
    bool Option;
};

bool IsOption(const std::string& arg) {
    return arg.size() > 1 && arg.front() == '-';
}

std::vector<TArgument> Arguments(const std::vector<std::string>& args) {
    std::vector<TArgument> arguments;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else
            arguments.push_back({arg, !optionsEnded && IsOption(arg)});
    }
    return arguments;
}

// A line of the error output: each names the tool first, for a user who reads it among other
// programs' messages.
std::string Message(const std::string& text) {
    return "demo-json-cli : " + text + '\n';
}

std::string Quoted(const std::string& arg) {
    return "« " + arg + " »";
}

// The one FILE argument, from what the command and its options have left.
std::string TheFile(const std::string& command, const std::vector<TArgument>& rest) {
    if (rest.empty())
        throw EUsageMistake{"argument FICHIER manquant pour " + command};
    if (rest.front().Option)
        throw EUsageMistake{"option inconnue " + Quoted(rest.front().Text)};
    if (rest.size() > 1)
        throw EUsageMistake{"argument en trop " + Quoted(rest[1].Text)};
    return rest.front().Text;
}

// An option in place of the command, which stands alone.
TCommand ToolOption(const TArgument& option, const std::vector<TArgument>& rest) {
    if (rest.empty() && (option.Text == "--help" || option.Text == "-h"))
        return TCommand::Help;
    if (rest.empty() && (option.Text == "--version" || option.Text == "-V"))
        return TCommand::Version;
    throw EUsageMistake{"option inconnue " + Quoted(option.Text)};
}

TCall Parse(const std::vector<std::string>& args) {
    std::vector<TArgument> rest = Arguments(args);
    if (rest.empty())
        throw EUsageMistake{"commande manquante"};
    const TArgument command = rest.front();
    rest.erase(rest.begin());
    if (command.Option)
        return {ToolOption(command, rest), {}};
    if (command.Text == "serialiser")
        return {TCommand::Serialiser, TheFile(command.Text, rest)};
    if (command.Text == "charger") {
        const bool asLines =
            !rest.empty() && rest.front().Option && rest.front().Text == "--lignes";
        if (asLines)
            rest.erase(rest.begin());
        return {TCommand::Charger, TheFile(command.Text, rest), asLines};
    }
    throw EUsageMistake{"commande inconnue " + Quoted(command.Text)};
}

// Makes one person per row, as "Créer" would make it from the same inputs (its age box holds
// the same whole numbers), appended to the window's list and made by the list itself, its
// names in the list's memory at the width they need. Straight to the list rather than through
// the controls, which hold names as UTF-16: the names are read one byte a unit where they can
// (NameUnits.h). The input is read a piece at a time where the streams can, else held whole
// only until the persons are made, before the document: at a million persons it weighs tens of
// megabytes.
void CreatePersons(TMemoryControls& controls, TPrincipaleModel& window,
                   const TCliStreams& streams) {
    TObjectList<TPersonne>& list = *window.listePersonne();
    const auto take = [&list](const TPersonRow& row) {
        list.Add(list.NewItem(row.Nom, row.Prenom, row.Age));
    };
    if (streams.ReadInputPiece)
        ReadPersonRows(streams.ReadInputPiece, take);
    else
        ReadPersonRows(streams.ReadInput(), take);
    controls.ListBox1.ShowPersons(list);
}

// The document goes out as it is written, a piece at a time: it is never held whole. A
// terminal also gets a line break, so that the shell's prompt starts on a line of its own;
// a file or a pipe gets the document's bytes and nothing more.
void WriteDocument(const TPrincipaleModel& window, const TCliStreams& streams) {
    TJson::WriteJson(*window.listePersonne(), DateOptions,
                     [&streams](std::string_view piece) { streams.WriteOutput(piece); });
    if (streams.OutputIsTerminal)
        streams.WriteOutput("\n");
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
        CreatePersons(controls, window, streams);
    } catch (const EMalformedInput& error) {
        streams.WriteError(Message(error.what()));
        return UsageError;
    }
    if (file == StandardStream)
        WriteDocument(window, streams);
    else
        window.SerialiserFichier();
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
        streams.WriteError(Message("aucun fichier " + Quoted(file) + " à charger."));
        return NoFile;
    }
    // The file's text is no longer needed; its room is the output's.
    controls.memJSON.Clear();
    if (asLines)
        WriteLines(controls.ListBox1, streams);
    else
        WriteDocument(window, streams);
    if (streams.EndAfterOutput)
        streams.EndAfterOutput(Success);
    return Success;
}

int Execute(const TCall& call, const TCliStreams& streams) {
    switch (call.Command) {
    case TCommand::Serialiser:
        return Serialiser(call.File, streams);
    case TCommand::Charger:
        return Charger(call.File, call.AsLines, streams);
    case TCommand::Help:
        streams.WriteOutput(UsageText);
        break;
    case TCommand::Version:
        streams.WriteOutput(VersionText);
        break;
    }
    return Success;
}

int Run(const std::vector<std::string>& args, const TCliStreams& streams) {
    TCall call;
    try {
        call = Parse(args);
    } catch (const EUsageMistake& mistake) {
        streams.WriteError(Message(mistake.what) + std::string(UsageText));
        return UsageError;
    }
    return Execute(call, streams);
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
            streams.WriteError(Message(message));
        return CommandFailed;
    }
}
