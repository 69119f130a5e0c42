/*
 * Drives the main window with thousands of weighted random events and compares the list display
 * with the window's list after each one. One generator, started from the seed, makes the documents
 * and then picks the events, so any extra or missing draw changes everything that follows. A step
 * runs one event, moves a simulated animation clock forward and gives the window its activation
 * back; the test then checks rows and modal boxes. A signal handler reports seed and event if the
 * process crashes midway.
 */
#include "DisplayLine.h"
#include "QtText.h"
#include "TListBox.h"
#include "TMultiView.h"
#include "TObjectList.h"
#include "TPersonne.h"
#include "support/QtFiles.h"
#include "support/WindowTest.h"

#include <QAbstractAnimation>
#include <QClipboard>
#include <QElapsedTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

// A long random session through the real window: clicks anywhere, the drawer, typing and
// pasting, the age box's keys, wheel and drags, the text area, the splitter, and "demo.json"
// swapped between events for documents good, broken and hostile. After every event the list
// display must show exactly the window's list, and nothing may crash.
//
// The session follows its seed: DEMO_SESSION_SEED replays one; the failure message tells the
// seed and the event.

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int SessionEvents = 5000; // the sanitizers make every event several times dearer
#else
constexpr int SessionEvents = 20000;
#endif
// Used when the environment names no seed, so plain runs repeat the same session.
constexpr quint64 DefaultSeed = 20251216;

quint64 SessionSeed() {
    bool ok = false;
    // The flag is false for an unset or empty variable, for text that is not a decimal number and
    // for one beyond 64 bits. Zero parses well and is a seed like another, which is why the flag
    // is tested and not the value.
    const quint64 seed = qEnvironmentVariable("DEMO_SESSION_SEED").toULongLong(&ok);
    return ok ? seed : DefaultSeed;
}

// The drawer's animations run on this clock instead of real time: a session takes no longer
// than its events, and where the drawer stands at each event follows from the seed alone. An
// endless animation keeps the clock running throughout, so that no animation ever starts
// from a moment of real time.
class TTestClock : public QAnimationDriver {
public:
    TTestClock() {
        // Must come before the endless animation starts, so that this driver and not Qt's default
        // one is in charge from its first moment.
        install();
        FKeepRunning.setStartValue(0);
        FKeepRunning.setEndValue(1);
        FKeepRunning.setDuration(1000);
        FKeepRunning.setLoopCount(-1);
        FKeepRunning.start();
        // Qt finishes starting an animation through a queued call; this delivers it, so the clock
        // already runs when the constructor returns.
        QCoreApplication::processEvents();
    }
    ~TTestClock() override {
        // Undoes the constructor in reverse: the animation stops while its driver is still
        // installed.
        FKeepRunning.stop();
        uninstall();
    }
    TTestClock(const TTestClock&) = delete;
    TTestClock& operator=(const TTestClock&) = delete;

    // Animations started by the last events begin at the present moment, then time passes.
    void Pass(int milliseconds) {
        // Delivers the queued calls of all objects and no other kind of event. It has to come
        // before FNow moves, or an animation just started would begin after the time that is about
        // to pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        FNow += milliseconds;
        // Qt asks elapsed() for the time while it advances the animations, so FNow must already
        // hold the new value.
        advance();
    }
    // Replaces the driver's real-time measure; the time read here changes in Pass and start alone.
    qint64 elapsed() const override { return FNow; }

protected:
    void start() override {
        // Elapsed time counts from the start of the driver, so it goes back to zero before the
        // base class marks the driver as running.
        FNow = 0;
        QAnimationDriver::start();
    }

private:
    qint64 FNow = 0;
    // Its value from 0 to 1 is read nowhere; what matters is that it runs.
    QVariantAnimation FKeepRunning;
};

// Tells the seed and the event under way when the session crashes, then lets the handler that
// was there before (Qt Test's or a sanitizer's) do its work.
class TCrashNote {
public:
    // Installs one handler for all the listed signals and keeps what was there in FPrevious. The
    // seed is stored first because the handler may need it as soon as it is in place. The state is
    // static, so one note at a time may exist.
    explicit TCrashNote(quint64 seed) {
        FSeed = seed;
        // Zeroed flags leave the default in force: a signal stays blocked while its own handler
        // runs, on which the end of Handle relies.
        struct sigaction note {};
        note.sa_handler = &TCrashNote::Handle;
        sigemptyset(&note.sa_mask);
        for (std::size_t i = 0; i < std::size(Signals); ++i)
            sigaction(Signals[i], &note, &FPrevious[i]);
    }
    // Puts the earlier handlers back, so a crash after the session is not blamed on its last
    // event.
    ~TCrashNote() {
        for (std::size_t i = 0; i < std::size(Signals); ++i)
            sigaction(Signals[i], &FPrevious[i], nullptr);
    }
    TCrashNote(const TCrashNote&) = delete;
    TCrashNote& operator=(const TCrashNote&) = delete;

    static void SetEvent(int index) { FEvent = index; }

private:
    // The position in this array is also the position in FPrevious.
    static constexpr int Signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

    // Runs in a process that may have a broken heap, so it allocates nothing and uses no streams:
    // the text is put together on the stack and goes out through write. The 128 bytes suffice: 42
    // for the opening, 8 for the middle, 1 for the line end and at most 20 for either number make
    // 91.
    static void Handle(int number) {
        char text[128] = "random session crashed: DEMO_SESSION_SEED=";
        std::size_t length = std::strlen(text);
        length = PutNumber(text, length, FSeed);
        for (const char* c = ", event "; *c != '\0'; ++c)
            text[length++] = *c;
        length = PutNumber(text, length, static_cast<quint64>(FEvent));
        text[length++] = '\n';
        // A failed write cannot be helped here; the variable just takes the result that the
        // compiler wants used.
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, length);
        // Gives back the earlier handler of this one signal; the others keep the note.
        for (std::size_t i = 0; i < std::size(Signals); ++i)
            if (Signals[i] == number)
                sigaction(number, &FPrevious[i], nullptr);
        // The signal is still blocked here, so it waits and is delivered to the earlier handler
        // once this one returns.
        std::raise(number);
    }

    // Writes `number` in decimal at position `at` and returns the position after it, with no
    // terminating NUL. The digits come out lowest first and are copied backwards: 120 gives 0, 2,
    // 1 and is written as 120.
    static std::size_t PutNumber(char* text, std::size_t at, quint64 number) {
        // The largest 64-bit number has 20 digits. The loop below tests at its end, so that 0
        // still yields one digit.
        char digits[24];
        std::size_t count = 0;
        do
            digits[count++] = static_cast<char>('0' + number % 10);
        while ((number /= 10) != 0);
        while (count > 0)
            text[at++] = digits[--count];
        return at;
    }

    // Static because a signal handler is a plain function with no object to read from.
    static inline quint64 FSeed = 0;
    // This type can be read and written whole with respect to signals, and volatile keeps the
    // store before the event it announces.
    static inline volatile std::sig_atomic_t FEvent = -1;
    static inline struct sigaction FPrevious[std::size(Signals)]{};
};

// --- Documents ------------------------------------------------------------------------------

enum class TPlacement { File, ReadOnlyFile, Missing, Folder, DanglingLink, LinkToFolder };

// A thing to put where the window expects its file. Bytes counts for the two file placements; the
// others ignore it.
struct TDocument {
    QString what;
    QByteArray Bytes;
    TPlacement Placement = TPlacement::File;
};

// Depends on `i` alone, so equal indexes give equal persons. Names repeat every 8 and ages every
// 151: index 9 is Durand, aged 9, and index 151 has age 0 again.
QByteArray Person(int i) {
    // The doubled backslashes leave JSON escapes in the text, so the reader has to decode quotes,
    // slashes, backslashes and a surrogate pair. The empty and the blank name test lines with
    // almost nothing to show.
    static const char* const Names[] = {
        "Martin", "Durand",   "Lef\\u00E8vre \\\"Jo\\\"", "a\\/b\\\\c", "Jo\\uD83D\\uDE00", "",
        " ",      "Petit (x)"};
    return "{\"nom\":\"" + QByteArray(Names[i % 8]) + "\",\"prenom\":\"Pr\\u00E9nom" +
           QByteArray::number(i) + "\",\"age\":" + QByteArray::number(i % 151) + "}";
}

// A document as the serializer writes it for `persons` persons: count, then capacity slots.
QByteArray Listing(int persons, int capacity) {
    // With 3 persons and a capacity of 4, the count is 3 and the items are three persons followed
    // by one null.
    QByteArray items;
    for (int i = 0; i < capacity; ++i)
        items += (i > 0 ? "," : "") + (i < persons ? Person(i) : QByteArray("null"));
    return "{\"ownsObjects\":true,\"listHelper\":[" + QByteArray::number(persons) +
           "],\"items\":[" + items + "]}";
}

// A hand-made document: any flag, any count, any slots ("P" a person, "n" an empty slot).
QByteArray Restored(const char* owns, const char* count, const char* layout) {
    // The flag and the count go in as raw text, unchecked against the layout. That lets a document
    // claim 5 persons over the two slots of "PP", or a negative count.
    QByteArray items;
    for (int i = 0; layout[i] != '\0'; ++i)
        items += (i > 0 ? "," : "") + (layout[i] == 'P' ? Person(i + 3) : QByteArray("null"));
    return "{\"ownsObjects\":" + QByteArray(owns) + ",\"listHelper\":[" + QByteArray(count) +
           "],\"items\":[" + items + "]}";
}

// Writes the units without a byte-order mark, which callers put in front where they want one.
// U+20AC becomes AC 20 in little-endian order and 20 AC in big-endian order.
QByteArray Utf16(const QString& text, bool bigEndian) {
    QByteArray bytes;
    for (const QChar unit : text) {
        const char high = static_cast<char>(unit.unicode() >> 8);
        const char low = static_cast<char>(unit.unicode() & 0xFF);
        // The explicit length of 1 keeps zero bytes, which every ASCII character has as its high
        // half.
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

// Takes one draw from the session's generator per byte, so the size of the garbage also shifts the
// events that come later.
QByteArray Garbage(std::mt19937_64& random, int size) {
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Builds the documents once per session. The list is part of what a seed means: another entry, or
// a change in their order, makes the same seed replay a different session.
std::vector<TDocument> Documents(std::mt19937_64& random) {
    using enum TPlacement;
    // Holds letters of one UTF-16 unit and an emoji of two, so that a wrong guess at the encoding
    // or the byte order would alter the names.
    const QString raw = QStringLiteral(
        "{\"ownsObjects\":true,\"listHelper\":[2],\"items\":[{\"nom\":\"Zoé\",\"prenom\":\"Noël\","
        "\"age\":7},{\"nom\":\"€uro\",\"prenom\":\"😀\",\"age\":150}]}");
    // Used twice, whole and cut in half; the cut one fails only after a long stretch of good
    // input.
    const QByteArray large = Listing(3000, 4096);
    const QByteArray pretty =
        "{\n  \"ownsObjects\": true,\n  \"listHelper\": [1],\n  \"items\": [" + Person(2) +
        "]\n}\n";
    // Grouped by what they try: lists as saved, counts and slots that disagree, odd or repeated
    // members, wrong types, broken syntax, encodings and marks, line ends, and finally things on
    // disk that are no ordinary file.
    std::vector<TDocument> documents = {
        {"empty list", Listing(0, 0)},
        {"one person", Listing(1, 1)},
        {"three persons and a null", Listing(3, 4)},
        {"five persons", Listing(5, 8)},
        {"1200 persons", Listing(1200, 2048)},
        {"3000 persons", large},
        {"negative count", Restored("true", "-3", "PP")},
        {"smallest count", Restored("true", "-2147483648", "PnP")},
        {"largest count", Restored("true", "2147483647", "PP")},
        {"count above capacity", Restored("true", "5", "PP")},
        {"empty slots below the count", Restored("true", "4", "PnPnP")},
        {"persons beyond the count", Restored("true", "1", "PPPP")},
        {"count 0 over persons", Restored("true", "0", "PPn")},
        {"not owning", Restored("false", "2", "PPn")},
        {"not owning, persons beyond the count", Restored("false", "1", "PPP")},
        {"not owning, empty slots", Restored("false", "3", "nPn")},
        {"members reordered", "{\"items\":[" + Person(1) + "],\"listHelper\":[1]}"},
        {"converted values",
         "{\"ownsObjects\":\"oui\",\"listHelper\":[\"2\"],\"items\":[{\"nom\":"
         "12.50,\"prenom\":null,\"age\":\"0x1F\"},{\"age\":42.0},{\"nom\":{}}]}"},
        {"empty object", "{}"},
        {"items null", "{\"listHelper\":[2],\"items\":null}"},
        {"listHelper null", "{\"listHelper\":null,\"items\":[" + Person(0) + "]}"},
        {"listHelper empty", "{\"listHelper\":[],\"items\":[" + Person(0) + "]}"},
        {"listHelper long", "{\"listHelper\":[1,null,null,null],\"items\":[" + Person(0) + "]}"},
        {"listHelper two counts", "{\"listHelper\":[1,2],\"items\":[" + Person(0) + "]}"},
        {"items twice", "{\"items\":[" + Person(0) + "],\"listHelper\":[1],\"items\":[null]}"},
        {"root array", "[{\"nom\":\"Martin\"}]"},
        {"items a string", "{\"items\":\"Martin\"}"},
        {"count not an array", "{\"listHelper\":2}"},
        {"number slot", "{\"items\":[5]}"},
        {"array slot", "{\"items\":[[1]]}"},
        {"true slot after a number", "{\"items\":[true,5]}"},
        {"boolean age", "{\"items\":[{\"nom\":\"Martin\",\"age\":true}]}"},
        {"boolean count", "{\"listHelper\":[true]}"},
        {"cut short", "{\"ownsObjects\":tru"},
        {"large, cut in the middle", large.left(large.size() / 2)},
        {"trailing garbage", Listing(1, 1) + "x"},
        {"deep nesting", QByteArray(5000, '[') + QByteArray(5000, ']')},
        {"a lone string", "\"Martin\""},
        {"whitespace only", " \t\r\n "},
        {"garbage", Garbage(random, 1 + static_cast<int>(random() % 4096))},
        {"garbage after a brace", "{" + Garbage(random, 64)},
        {"garbage after a UTF-8 mark", "\xEF\xBB\xBF" + Garbage(random, 256)},
        {"garbage after a UTF-16 mark", "\xFF\xFE" + Garbage(random, 256)},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + raw.toUtf8()},
        {"UTF-16 LE with mark", "\xFF\xFE" + Utf16(raw, false)},
        {"UTF-16 BE with mark", "\xFE\xFF" + Utf16(raw, true)},
        {"UTF-16 LE without mark", Utf16(QString::fromLatin1(Listing(2, 2)), false)},
        {"invalid UTF-8 after a mark", "\xEF\xBB\xBF{\xFF}"},
        {"one byte after a UTF-16 mark", "\xFF\xFE\x41"},
        {"Windows-1252 without mark", "{\"items\":[{\"nom\":\"Zo\xE9\"}],\"listHelper\":[1]}"},
        {"pretty-printed with LF", pretty},
        {"CR LF line ends", "{\r\n\"listHelper\":[1],\r\n\"items\":[" + Person(3) + "]}\r\n"},
        {"empty file", ""},
        {"mark only", "\xEF\xBB\xBF"},
        {"read-only", Listing(2, 2), ReadOnlyFile},
        {"missing", {}, Missing},
        {"a folder", {}, Folder},
        {"a dangling link", {}, DanglingLink},
        {"a link to a folder", {}, LinkToFolder},
    };
    return documents;
}

// Puts `document` in the place of "demo.json", whatever stood there.
void Place(const TDocument& document) {
    // Failures are passed over, since most of these names usually do not exist.
    std::error_code ignored;
    // The last two names are the targets of the links made below. Removing a link leaves its
    // target, so the targets are cleared by name; otherwise a file saved through the dangling link
    // would stay, and the link would not dangle next time.
    for (const char* name : {"demo.json", "elsewhere.json", "folder"})
        fs::remove_all(name, ignored);
    switch (document.Placement) {
    case TPlacement::File:
    case TPlacement::ReadOnlyFile:
        WriteBytes("demo.json", document.Bytes);
        // The write bits go after the content is written, since a file already read-only would
        // refuse it.
        if (document.Placement == TPlacement::ReadOnlyFile)
            fs::permissions("demo.json", fs::perms::owner_read | fs::perms::group_read);
        break;
    case TPlacement::Missing:
        break;
    case TPlacement::Folder:
        fs::create_directory("demo.json");
        // Something inside keeps the folder from being removed as an empty one would be.
        WriteBytes("demo.json/inside.json", Listing(1, 1));
        break;
    case TPlacement::DanglingLink:
        // The target was removed above and is not made again, so the link leads nowhere.
        fs::create_symlink("elsewhere.json", "demo.json");
        break;
    case TPlacement::LinkToFolder:
        // The folder is made first; the link's target is a relative name, resolved from the place
        // of the link.
        fs::create_directory("folder");
        fs::create_symlink("folder", "demo.json");
        break;
    }
}

// --- Checks ---------------------------------------------------------------------------------

QString Shortened(const QString& text) {
    // Keeps failure messages readable: the paste of 300 nines is shown as 60 of them and an
    // ellipsis.
    return text.size() <= 60 ? text : text.left(60) + QStringLiteral("…");
}

// What is wrong with the list display, or nothing: it must hold one line per person that the
// list's enumerator visits, in order, each the person's display line.
QString DisplayMismatch(const TfPrincipale& window) {
    // Reads the model and not the painted widget, so rows scrolled out of view are compared too.
    const QAbstractItemModel* rows = Control<TListBox>(window, "ListBox1")->model();
    const int shownRows = rows->rowCount();
    int row = 0;
    for (const TPersonne* person : *window.listePersonne()) {
        const QString expected = ToQString(DisplayLine(*person));
        // Tested before the row is read, so that a display with too few rows is reported as such
        // and not as a row with empty text.
        if (row >= shownRows)
            return QStringLiteral("%1 rows, but more persons: the next is \"%2\"")
                .arg(shownRows)
                .arg(Shortened(expected));
        const QString shown = rows->data(rows->index(row, 0), Qt::DisplayRole).toString();
        if (shown != expected)
            return QStringLiteral("row %1 shows \"%2\" for the person \"%3\"")
                .arg(row)
                .arg(Shortened(shown), Shortened(expected));
        ++row;
    }
    // More persons than rows has returned above, so a difference here means rows left over after
    // the last person.
    if (row != shownRows)
        return QStringLiteral("%1 rows for %2 persons").arg(shownRows).arg(row);
    // An empty text means that the two agree; the test relies on that.
    return {};
}

// --- The session ----------------------------------------------------------------------------

// Pieces of text that a keyboard can type but QTest::keyClicks cannot: each goes in as one key
// event carrying the text.
const QString Foreign[] = {QStringLiteral("é"),      QStringLiteral("è"),  QStringLiteral("ë"),
                           QStringLiteral("ç"),      QStringLiteral("€"),  QStringLiteral("œ"),
                           QStringLiteral("ß"),      QStringLiteral("中"), QStringLiteral("😀"),
                           QStringLiteral("\u00A0"), QStringLiteral("²")};

// Numbers with and without signs, a fraction, line breaks, tabs, characters beyond ASCII, an empty
// text and one far longer than an age, pasted into any input.
const QString Pasted[] = {QStringLiteral("42"),
                          QStringLiteral("2.5"),
                          QStringLiteral("-7"),
                          QStringLiteral("+12"),
                          QStringLiteral("1-2"),
                          QStringLiteral("200"),
                          QStringLiteral("Zoé Martin"),
                          QStringLiteral("abc\ndef"),
                          QStringLiteral("un\r\ndeux"),
                          QStringLiteral("😀€"),
                          QString(),
                          QString(300, QLatin1Char('9')),
                          QStringLiteral("\t0\t"),
                          QStringLiteral("{\"items\":[]}")};

// Picked by position, so the order of the names belongs to what a seed replays.
const char* const Controls[] = {"btnMultiView", "btnSerialiser", "btnEffacer", "btnCharger",
                                "ListBox1",     "Splitter1",     "memJSON",    "MultiView1",
                                "gbPersonne",   "eNom",          "ePrenom",    "lblAge",
                                "eAge",         "Button2",       "Layout1"};

// Holds the generator, the documents and the simulated clock, and turns draws into input for the
// window. Event methods describe what they do through Note, and reach controls by position, so a
// covered control passes the click to whatever covers it.
class TRandomSession {
public:
    TRandomSession(TfPrincipale& window, quint64 seed)
        : FWindow(window)
        , FRandom(seed)
        , FDocuments(Documents(FRandom))
        , FDrawer(Control<TMultiView>(window, "MultiView1")) {
        // Counts the clicks that really reach these four buttons, since many aimed at them land on
        // something else. The connections capture this session with no context object, so the
        // buttons must not be clicked once it is gone.
        for (const char* name : {"Button2", "btnSerialiser", "btnCharger", "btnEffacer"})
            QObject::connect(Control<QPushButton>(window, name), &QPushButton::clicked,
                             [this, name] { ++FRuns[name]; });
    }
    // A button that was never reached has no entry and gives 0.
    int Runs(const char* name) const { return FRuns.value(name); }

    // One random event, described for the failure message.
    QString Step() {
        // Starts a fresh description; the event then drawn by weight adds its parts to it.
        FWhat.clear();
        (this->*Kinds[static_cast<std::size_t>(FKinds(FRandom))].Run)();
        FClock.Pass(Uniform(0, 30));
        // Comes last, so that the next event and its keys find an active window.
        Reactivate();
        return FWhat;
    }

private:
    int Uniform(int low, int high) {
        // Both ends are included, and `low` must not exceed `high`. The standard leaves open how a
        // distribution uses its draws, so a seed is sure to replay only with the same standard
        // library.
        return std::uniform_int_distribution<int>(low, high)(FRandom);
    }
    // Chance(85) holds for the draws 0 to 84, which are 85 of the 100.
    bool Chance(int percent) { return Uniform(0, 99) < percent; }
    // Also takes a braced list, which lives just until the end of the calling expression; callers
    // that pass one copy the result at once and do not keep the reference.
    template <class T, std::size_t N> const T& Pick(const T (&items)[N]) {
        return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(N) - 1))];
    }
    // Joins the parts of one event, as in "click on eNom at (40, 90); select all".
    void Note(const QString& what) { FWhat += (FWhat.isEmpty() ? "" : "; ") + what; }

    QWidget* Named(const char* name) const { return Control(FWindow, name); }

    // A point of the control, in the window; the control may lie under something else.
    QPoint Inside(const char* name) {
        // A control without width or height still gives the range 0 to 0; without the lower bound
        // of 1 the range would run from 0 to -1.
        const QWidget* control = Named(name);
        const QPoint at(Uniform(0, std::max(control->width(), 1) - 1),
                        Uniform(0, std::max(control->height(), 1) - 1));
        // A control may lie partly or wholly outside the window, as a drawer that has slid away
        // does; the point is brought back to the nearest edge.
        return Clamped(control->mapTo(&FWindow, at));
    }
    QPoint Center(const char* name) const {
        const QWidget* control = Named(name);
        return Clamped(control->mapTo(&FWindow, control->rect().center()));
    }
    QPoint Anywhere() {
        return {Uniform(0, FWindow.width() - 1), Uniform(0, FWindow.height() - 1)};
    }
    QPoint Clamped(QPoint at) const {
        // The last pixel is at width minus 1. The window must be at least one pixel wide and high
        // for the bounds to be in order.
        return {std::clamp(at.x(), 0, FWindow.width() - 1),
                std::clamp(at.y(), 0, FWindow.height() - 1)};
    }

    // Through the window system: the click lands on whatever lies on top there.
    void ClickAt(QPoint at, const char* what) {
        Note(QStringLiteral("click on %1 at (%2, %3)").arg(what).arg(at.x()).arg(at.y()));
        QTest::mouseClick(&FWindow, Qt::LeftButton, {}, at);
    }

    // Opens the drawer and, most of the time, lets it open fully; now and then the next click
    // comes while it is still sliding.
    void OpenDrawer() {
        if (!FDrawer->IsOpen()) {
            // Lets a closing slide that may still be under way end before the button is clicked.
            FClock.Pass(TMultiView::ClosingTime);
            ClickAt(Center("btnMultiView"), "drawer button");
        }
        // Applies to a drawer found open as well, which may still be sliding from an earlier
        // event.
        if (Chance(85))
            FClock.Pass(TMultiView::OpeningTime);
    }

    // Closes the drawer with a click on the shade, as the user does to reach the top bar.
    void CloseDrawer() {
        // The shade is what lies to the right of the open drawer, so x starts at its width. The
        // upper bounds are one pixel too far and Clamped brings them in.
        if (FDrawer->IsOpen())
            ClickAt(Clamped(QPoint(Uniform(TMultiView::OpenWidth, FWindow.width()),
                                   Uniform(0, FWindow.height()))),
                    "the shade");
        if (Chance(85))
            FClock.Pass(TMultiView::ClosingTime);
    }

    // Once an error box has closed, the window manager gives the main window back the
    // keyboard; the offscreen platform has none, so the session does it.
    void Reactivate() {
        // The usual case, which spares the wait below after most events.
        if (FWindow.isActiveWindow())
            return;
        FWindow.activateWindow();
        // A window that stays inactive does not end the session, but the description then tells
        // why later keys went astray.
        if (!QTest::qWaitForWindowActive(&FWindow))
            Note(QStringLiteral("the window stays inactive"));
    }

    QWidget* Focused() const {
        // Keys need a receiver even when no widget has the focus, and the window takes them then.
        // Callers ask again before each key, because the one before may have moved the focus.
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused : &FWindow;
    }

    void ClickControl() {
        const char* name = Pick(Controls);
        ClickAt(Inside(name), name);
    }

    void ClickCommand() {
        const char* name = Pick({"btnSerialiser", "btnEffacer", "btnCharger"});
        // Sometimes left out on purpose, so that the click meets an open or sliding drawer instead
        // of the button.
        if (Chance(85))
            CloseDrawer();
        ClickAt(Inside(name), name);
    }

    void ClickCreer() {
        // In the remaining cases the click goes to where Button2 would be, whatever lies there.
        if (Chance(80))
            OpenDrawer();
        ClickAt(Inside("Button2"), "Button2");
    }

    void DoubleClick() {
        const char* name = Pick(Controls);
        const QPoint at = Inside(name);
        Note(QStringLiteral("double click on %1 at (%2, %3)").arg(name).arg(at.x()).arg(at.y()));
        QTest::mouseDClick(&FWindow, Qt::LeftButton, {}, at);
    }

    // Printable ASCII through keyClick, everything else as key events carrying their text.
    void TypeText(int most) {
        // Collected so that the description holds one quoted text instead of a note per key.
        QString typed;
        for (int count = Uniform(1, most); count > 0; --count) {
            if (Chance(70)) {
                const char c = static_cast<char>(Uniform(0x20, 0x7E));
                QTest::keyClick(Focused(), c);
                typed += QLatin1Char(c);
            } else {
                const QString& text = Pick(Foreign);
                // No key code fits these characters, so the event carries the text itself; the
                // emoji arrives as one event with both of its units.
                QTest::sendKeyEvent(QTest::Click, Focused(), Qt::Key_unknown, text, {});
                typed += text;
            }
        }
        Note(QStringLiteral("type \"%1\"").arg(typed));
    }

    void TypeIntoInput() {
        const char* name = Pick({"eNom", "ePrenom", "eAge"});
        if (Chance(85))
            OpenDrawer();
        ClickAt(Inside(name), name);
        // With everything selected the first key replaces the old text; otherwise the typing goes
        // into it where the click left the cursor.
        if (Chance(40)) {
            Note(QStringLiteral("select all"));
            QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
        }
        // Compares the characters and not the pointers. The age gets at most 4 keys and a name at
        // most 10.
        TypeText(std::strcmp(name, "eAge") == 0 ? 4 : 10);
    }

    void Paste() {
        const QString& text = Pick(Pasted);
        // Set before any click, so the shortcut below finds this text whatever the clipboard held.
        QGuiApplication::clipboard()->setText(text);
        if (Chance(80)) {
            // The age box is listed twice and so gets two pastes in five. The text area is no part
            // of the drawer, so the drawer is left as it is for it.
            const char* name = Pick({"eNom", "ePrenom", "eAge", "eAge", "memJSON"});
            if (std::strcmp(name, "memJSON") != 0)
                OpenDrawer();
            ClickAt(Inside(name), name);
        }
        Note(QStringLiteral("paste \"%1\"").arg(Shortened(text)));
        QTest::keyClick(Focused(), Qt::Key_V, Qt::ControlModifier);
    }

    // Sends up to four editing and stepping keys. One time in five there is no click first, and
    // they go to whatever has the focus.
    void AgeKeys() {
        if (Chance(80)) {
            OpenDrawer();
            ClickAt(Inside("eAge"), "eAge");
        }
        static const Qt::Key Keys[] = {
            Qt::Key_Return,    Qt::Key_Enter,  Qt::Key_Escape, Qt::Key_Up,     Qt::Key_Down,
            Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,   Qt::Key_End,    Qt::Key_Left,
            Qt::Key_Right,     Qt::Key_Minus,  Qt::Key_Plus,   Qt::Key_PageUp, Qt::Key_PageDown};
        for (int count = Uniform(1, 4); count > 0; --count) {
            const Qt::Key key = Pick(Keys);
            Note(QStringLiteral("key %1").arg(QKeySequence(key).toString()));
            QTest::keyClick(Focused(), key);
        }
    }

    // A wheel turned over the age box or anywhere, to whatever lies there.
    void Wheel() {
        // Drawn even when the age box replaces it below.
        QPoint at = Anywhere();
        if (Chance(75)) {
            OpenDrawer();
            at = Inside("eAge");
        }
        // 120 is one notch of an ordinary wheel and 40 a third of one, as finer wheels send;
        // several such events must add up to a full step.
        const int angle = Pick({120, -120, 40, -40, 240, -360});
        Note(QStringLiteral("wheel %1 at (%2, %3)").arg(angle).arg(at.x()).arg(at.y()));
        // Gives null where the window shows no child, and the window then takes the event itself.
        QWidget* target = FWindow.childAt(at);
        if (!target)
            target = &FWindow;
        // The event is sent straight to the widget, past the window system, so the position has to
        // be in that widget's own coordinates.
        const QPointF local = target->mapFrom(&FWindow, at);
        QWheelEvent wheel(local, FWindow.mapToGlobal(at), {}, {0, angle}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }

    // Presses the left button at `from`, moves it through `steps` points to `to`, releases.
    void Drag(QPoint from, QPoint to, int steps) {
        QTest::mousePress(&FWindow, Qt::LeftButton, {}, from);
        // Multiplies before dividing, so the last point is exactly `to`: from x 100 to 180 in 4
        // steps the points are 120, 140, 160 and 180. `steps` must be at least 1.
        for (int step = 1; step <= steps; ++step)
            QTest::mouseMove(&FWindow, Clamped(from + (to - from) * step / steps));
        QTest::mouseRelease(&FWindow, Qt::LeftButton, {}, Clamped(to));
    }

    void AgeDrag() {
        if (Chance(85))
            OpenDrawer();
        const QPoint from = Inside("eAge");
        // Up to 80 pixels either way, so the drag often leaves the box while the button is still
        // down.
        const QPoint to = Clamped(from + QPoint(Uniform(-80, 80), Uniform(-80, 80)));
        Note(QStringLiteral("drag in eAge from (%1, %2) to (%3, %4)")
                 .arg(from.x())
                 .arg(from.y())
                 .arg(to.x())
                 .arg(to.y()));
        Drag(from, to, Uniform(1, 8));
    }

    void EditText() {
        // Without the click the strokes go to the widget that has the focus, which need not be the
        // text area.
        if (Chance(70))
            ClickAt(Inside("memJSON"), "memJSON");
        if (Chance(50)) {
            TypeText(12);
            return;
        }
        struct TStroke {
            Qt::Key Key;
            Qt::KeyboardModifiers Modifiers;
        };
        // Moves, deletions, selections, undo and redo, cut and copy, so that an edit can start
        // from a selection or take back what a command has put there.
        static const TStroke Strokes[] = {
            {Qt::Key_Return, {}},
            {Qt::Key_Backspace, {}},
            {Qt::Key_Delete, {}},
            {Qt::Key_Left, {}},
            {Qt::Key_Right, {}},
            {Qt::Key_Up, {}},
            {Qt::Key_Down, {}},
            {Qt::Key_Home, {}},
            {Qt::Key_End, {}},
            {Qt::Key_PageDown, {}},
            {Qt::Key_PageUp, {}},
            {Qt::Key_A, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier},
            {Qt::Key_Y, Qt::ControlModifier},
            {Qt::Key_X, Qt::ControlModifier},
            {Qt::Key_C, Qt::ControlModifier},
            {Qt::Key_End, Qt::ShiftModifier},
            {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier},
        };
        for (int count = Uniform(1, 5); count > 0; --count) {
            const TStroke& stroke = Pick(Strokes);
            Note(QStringLiteral("key %1").arg(
                QKeySequence(QKeyCombination(stroke.Modifiers, stroke.Key)).toString()));
            QTest::keyClick(Focused(), stroke.Key, stroke.Modifiers);
        }
    }

    void DragSplitter() {
        const QPoint from = Center("Splitter1");
        // 700 pixels go past the edge of most window sizes used here; the clamped end then pushes
        // the splitter as far as it goes.
        const QPoint to = Clamped(from + QPoint(Uniform(-700, 700), Uniform(-20, 20)));
        Note(QStringLiteral("drag the splitter from x %1 to x %2").arg(from.x()).arg(to.x()));
        Drag(from, to, Uniform(1, 4));
    }

    void KeyAnywhere() {
        static const Qt::Key Keys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Return,
                                       Qt::Key_Escape};
        const Qt::Key key = Pick(Keys);
        // The receiver's name is taken before the key is sent, because Tab moves the focus.
        Note(QStringLiteral("key %1 to %2")
                 .arg(QKeySequence(key).toString(), Focused()->objectName()));
        QTest::keyClick(Focused(), key);
    }

    // Changes the disk alone. The window's list stays as it is until a command reads the file, and
    // the display must match it in the meantime too.
    void SwapDocument() {
        const TDocument& document = FDocuments[static_cast<std::size_t>(
            Uniform(0, static_cast<int>(FDocuments.size()) - 1))];
        Note(QStringLiteral("demo.json becomes: %1").arg(document.what));
        Place(document);
    }

    void Resize() {
        const QSize size =
            Chance(30) ? QSize(651, 417) : QSize(Uniform(560, 1000), Uniform(300, 700));
        Note(QStringLiteral("resize to %1 x %2").arg(size.width()).arg(size.height()));
        FWindow.resize(size);
        // Lets the layout settle, so that the next event reads the positions of the controls at
        // the new size.
        QCoreApplication::processEvents();
    }

    // Does not wait for the slide, so the next event can meet the drawer halfway.
    void ToggleDrawer() { ClickAt(Center("btnMultiView"), "drawer button"); }
    void ClickAnywhere() { ClickAt(Anywhere(), "anywhere"); }
    // Simulated time: up to 600 ms pass for the animations without any real wait.
    void Pause() {
        const int milliseconds = Uniform(0, 600);
        Note(QStringLiteral("a pause of %1 ms").arg(milliseconds));
        FClock.Pass(milliseconds);
    }

    // Each kind of event, and how often it comes.
    struct TKind {
        // Counts relative to the sum of all weights, which is 106: a weight of 14 comes about 13
        // times in 100 events, and a weight of 1 about 190 times in 20000.
        int Weight;
        void (TRandomSession::*Run)();
    };
    // The position of an entry is the number that FKinds draws, so a new order or weight changes
    // what a seed replays.
    static constexpr TKind Kinds[] = {
        {14, &TRandomSession::ClickControl},  {14, &TRandomSession::ClickCommand},
        {8, &TRandomSession::ClickCreer},     {5, &TRandomSession::ToggleDrawer},
        {6, &TRandomSession::ClickAnywhere},  {2, &TRandomSession::DoubleClick},
        {14, &TRandomSession::TypeIntoInput}, {5, &TRandomSession::Paste},
        {8, &TRandomSession::AgeKeys},        {4, &TRandomSession::Wheel},
        {3, &TRandomSession::AgeDrag},        {8, &TRandomSession::EditText},
        {3, &TRandomSession::DragSplitter},   {3, &TRandomSession::KeyAnywhere},
        {6, &TRandomSession::SwapDocument},   {1, &TRandomSession::Resize},
        {2, &TRandomSession::Pause},
    };
    // Takes the weights from the table itself, so the numbers drawn are valid positions in it.
    static std::discrete_distribution<int> KindChoice() {
        std::vector<double> weights;
        for (const TKind& kind : Kinds)
            weights.push_back(kind.Weight);
        return {weights.begin(), weights.end()};
    }

    // Not owned; the window must outlive the session.
    TfPrincipale& FWindow;
    // Declared before the documents because members are built in this order and the documents draw
    // from it.
    std::mt19937_64 FRandom;
    std::vector<TDocument> FDocuments;
    TMultiView* FDrawer;
    // Installed as long as the session lives; animations go back to real time when it ends.
    TTestClock FClock;
    QString FWhat;
    QHash<QByteArray, int> FRuns;
    std::discrete_distribution<int> FKinds = KindChoice();
};

} // namespace

// Runs the whole session as one test function. The class is defined in a source file, so its
// generated meta-object code is included at the end.
class TRandomSessionTest : public QObject {
    Q_OBJECT

private slots:
    void randomSession_listDisplayAlwaysShowsTheList() {
        const quint64 seed = SessionSeed();
        // Printed before anything is built, so the log holds the seed even if the process is
        // killed.
        qInfo("random session: DEMO_SESSION_SEED=%llu, %d events", seed, SessionEvents);
        // Declared first and so destroyed last, after the session that refers to its window.
        TWindowFixture fixture;
        TErrorBoxWatch errors;
        // Stands before the session, so a crash while the documents are built is reported as well.
        const TCrashNote note(seed);
        TRandomSession session(fixture.Window(), seed);
        // Measures real time for the closing report, apart from the session's simulated clock.
        QElapsedTimer clock;
        clock.start();
        for (int event = 0; event < SessionEvents; ++event) {
            // Set before the step, so that a crash inside it is reported under its own number.
            TCrashNote::SetEvent(event);
            const QString what = session.Step();
            const QString mismatch = DisplayMismatch(fixture.Window());
            const QString where = QStringLiteral("DEMO_SESSION_SEED=%1, event %2 (%3): ")
                                      .arg(seed)
                                      .arg(event)
                                      .arg(what);
            // A failed check returns from the test function, so the session ends at the first
            // event that goes wrong, and that event is the one the message names.
            QVERIFY2(mismatch.isEmpty(), qPrintable(where + mismatch));
            // An error box left open would take the input of all later events, and the session
            // would go on without testing anything.
            QVERIFY2(!QApplication::activeModalWidget(),
                     qPrintable(where + QStringLiteral("a modal box stays open")));
        }
        // Reported and not checked: low numbers tell the reader that the random clicks seldom
        // reached the commands.
        qInfo("commands: Créer %d, Sérialiser %d, Charger %d, Effacer %d", session.Runs("Button2"),
              session.Runs("btnSerialiser"), session.Runs("btnCharger"),
              session.Runs("btnEffacer"));
        qInfo("%d events in %lld ms, %lld error boxes, %d persons at the end", SessionEvents,
              clock.elapsed(), static_cast<long long>(errors.AllShown().size()),
              fixture.Window().listePersonne()->Count());
    }
};

DEMO_WINDOW_TEST_MAIN(TRandomSessionTest)
#include "RandomSessionTest.moc"
