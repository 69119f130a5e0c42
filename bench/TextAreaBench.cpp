// The text area against Qt's QPlainTextEdit, offscreen, on one line of text: setting it,
// jumping from one end of the line to the other, and typing at its end (the first key after
// the line was set, and keys typed one after another), each step painted.
// The document's line is also set as the writer's text of one byte a unit, held so, for the
// first key typed at its start and the first character above U+00FF typed into it.
// The line is the document of a million persons (67.5 MB), or its first 1 or 10 MB; Qt's
// widget, which lays out a whole line at once, only runs at 1 MB. The same lengths of a line
// of mixed scripts (Latin with combining marks, CJK, emoji, Arabic, Hebrew) are the contender
// "demo-mixed". The size in each benchmark's name is the line's length in megabytes.
// A text of a million short lines, each of one script (Latin letters, Latin indented by tabs,
// ideographs, Arabic), is set too, and the area holding it made a column wider and narrower
// again, as a window's edge is dragged: the horizontal range follows the widest line as drawn,
// the lines measured between events; how long until all are measured is timed too.

#include "BenchMain.h"
#include "LargeString.h"
#include "QtBench.h"
#include "QtText.h"
#include "TBenchInputs.h"
#include "TTextArea.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace {

constexpr QSize AreaSize(378, 360); // the window's text area at its first size

// Which line a benchmark runs on: a length in megabytes of the document or of mixed scripts.
struct TInput {
    std::size_t Megabytes = 1;
    bool Mixed = false;
};

const std::u16string& MixedScripts() {
    static const std::u16string Text = [] {
        const std::u16string_view piece =
            u"\u00C5sa e\u0301 \u65E5\u672C\u8A9E \U0001F600 "
            u"\u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD ";
        const std::size_t length = InputsFor(1'000'000).Document.size();
        std::u16string mixed;
        mixed.reserve(length + piece.size());
        while (mixed.size() < length)
            mixed += piece;
        mixed.resize(length);
        return mixed;
    }();
    return Text;
}

std::u16string_view Line(TInput input) {
    const std::u16string& text = input.Mixed ? MixedScripts() : InputsFor(1'000'000).Document;
    return std::u16string_view(text).substr(0, input.Megabytes * 1'000'000);
}

void CountText(benchmark::State& state, TInput input) {
    state.counters["text_MB"] = static_cast<double>(Line(input).size()) / 1e6;
}

// A text made as the writer makes its document: a large buffer with spare room.
std::u16string WriterLike(std::u16string_view text) {
    auto fresh = LargeString<std::u16string>(text.size());
    std::copy(text.begin(), text.end(), fresh.begin());
    return fresh;
}

// The same text held one byte a unit, as the writer makes its document: every unit of it is
// below U+0100.
std::string NarrowWriterLike(std::u16string_view text) {
    auto fresh = LargeString<std::string>(text.size());
    std::transform(text.begin(), text.end(), fresh.begin(),
                   [](char16_t unit) { return static_cast<char>(unit); });
    return fresh;
}

// The two widgets behind one interface: set the line, jump along it, type at its end.
class TTextAreaUnder {
public:
    TTextAreaUnder() {
        FArea.resize(AreaSize);
        FArea.show();
    }
    QWidget& Widget() { return FArea; }
    void Take(std::u16string text) { FArea.Lines().TakeText(std::move(text)); }
    // As "Sérialiser en JSON" does: the writer's fresh text, with its spare room, is taken
    // by the text area's lines without a copy.
    void Set(std::u16string_view text) { FArea.Lines().TakeText(WriterLike(text)); }
    void TakeNarrow(std::string text) { FArea.Lines().TakeNarrowText(std::move(text)); }
    QString LineStart(std::size_t length) const { return ToQString(FArea.Lines(), 0, 0, length); }
    QScrollBar& Across() { return *FArea.horizontalScrollBar(); }
    void ToEnd(std::size_t column) { FArea.SetSelection({0, column}, {0, column}); }
    void ToStart() { FArea.SetSelection({}, {}); }
    bool Measuring() const { return FArea.Editor().WidestLines().Pending(); }

private:
    TTextArea FArea;
};

class TPlainTextEditUnder {
public:
    TPlainTextEditUnder() {
        FEdit.setLineWrapMode(QPlainTextEdit::NoWrap);
        FEdit.resize(AreaSize);
        FEdit.show();
    }
    QWidget& Widget() { return FEdit; }
    void Set(const QString& text) { FEdit.setPlainText(text); }
    QScrollBar& Across() { return *FEdit.horizontalScrollBar(); }
    void ToEnd(std::size_t) { FEdit.moveCursor(QTextCursor::End); }
    void ToStart() { FEdit.moveCursor(QTextCursor::Start); }

private:
    QPlainTextEdit FEdit;
};

template <class TUnder> auto Native(std::u16string_view text) {
    if constexpr (std::is_same_v<TUnder, TTextAreaUnder>)
        return text;
    else
        return ToQString(text); // Qt's widget takes a QString, made before the clock runs
}

template <class TUnder> void Set(benchmark::State& state, TInput input) {
    TUnder under;
    const auto text = Native<TUnder>(Line(input));
    for (auto _ : state) {
        if constexpr (std::is_same_v<TUnder, TTextAreaUnder>) {
            // The writer's text is made before the clock runs, as a QString is for Qt's widget.
            state.PauseTiming();
            std::u16string fresh = WriterLike(text);
            state.ResumeTiming();
            under.Take(std::move(fresh));
        } else {
            under.Set(text);
        }
        PaintNow(under.Widget());
    }
    CountText(state, input);
}

// Each step jumps to the other end of the line: to its end, then back to its start.
template <class TUnder> void Scroll(benchmark::State& state, TInput input) {
    TUnder under;
    under.Set(Native<TUnder>(Line(input)));
    PaintNow(under.Widget());
    bool toEnd = true;
    for (auto _ : state) {
        QScrollBar& bar = under.Across();
        bar.setValue(toEnd ? bar.maximum() : 0);
        PaintNow(under.Widget());
        toEnd = !toEnd;
    }
    if (under.Across().maximum() == 0)
        state.SkipWithError("the line does not scroll");
    CountText(state, input);
}

// A key typed as a user types it, pressed and released, then the widget painted.
void Type(QWidget& widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
    PaintNow(widget);
}

void TypeX(QWidget& widget) {
    Type(widget, Qt::Key_X, QStringLiteral("x"));
}

// A key typed at the end of a line just set, the caret already there: the first key after a
// load, which is the one that finds the line's buffer full.
template <class TUnder> void Key(benchmark::State& state, TInput input) {
    TUnder under;
    const auto text = Native<TUnder>(Line(input));
    for (auto _ : state) {
        state.PauseTiming();
        under.Set(text);
        under.ToEnd(Line(input).size());
        PaintNow(under.Widget());
        state.ResumeTiming();
        TypeX(under.Widget());
    }
    CountText(state, input);
}

// A key typed at the start of a line just set: every character of the line moves along.
template <class TUnder> void KeyAtStart(benchmark::State& state, TInput input) {
    TUnder under;
    const auto text = Native<TUnder>(Line(input));
    for (auto _ : state) {
        state.PauseTiming();
        under.Set(text);
        under.ToStart();
        PaintNow(under.Widget());
        state.ResumeTiming();
        TypeX(under.Widget());
    }
    CountText(state, input);
}

// A key typed at the start of the document's line just set as the writer's text of one byte
// a unit: `text` is "x", or a character above U+00FF, the first that the line cannot hold
// in one byte.
void KeyAtNarrowStart(benchmark::State& state, TInput input, Qt::Key key, const QString& text) {
    TTextAreaUnder under;
    for (auto _ : state) {
        state.PauseTiming();
        under.TakeNarrow(NarrowWriterLike(Line(input)));
        under.ToStart();
        PaintNow(under.Widget());
        state.ResumeTiming();
        Type(under.Widget(), key, text);
    }
    if (under.LineStart(1) != text)
        state.SkipWithError("the key did not reach the line");
    CountText(state, input);
}

void NarrowKeyAtStart(benchmark::State& state, TInput input) {
    KeyAtNarrowStart(state, input, Qt::Key_X, QStringLiteral("x"));
}

void WideKeyAtNarrowStart(benchmark::State& state, TInput input) {
    KeyAtNarrowStart(state, input, Qt::Key_A, QString(QChar(0x0101)));
}

// Keys typed one after another at the end of the line, as a user goes on typing.
template <class TUnder> void KeyAgain(benchmark::State& state, TInput input) {
    TUnder under;
    under.Set(Native<TUnder>(Line(input)));
    under.ToEnd(Line(input).size());
    PaintNow(under.Widget());
    for (auto _ : state) {
        TypeX(under.Widget());
    }
    CountText(state, input);
}

enum class TScript { Latin, Tabs, Ideographs, Arabic };

// A million lines of the script, of a few lengths, the longest in the middle.
std::u16string ManyLines(TScript script) {
    std::u16string_view piece;
    switch (script) {
    case TScript::Latin:
    case TScript::Tabs:
        piece = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        break;
    case TScript::Ideographs:
        piece = u"\u65E5\u672C\u8A9E\u306E\u6587\u5B57\u5217\u3092\u8868\u793A";
        break;
    case TScript::Arabic:
        piece = u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645 ";
        break;
    }
    const std::size_t units = script == TScript::Ideographs ? 40 : 80;
    std::u16string text;
    constexpr std::size_t Lines = 1'000'000;
    for (std::size_t line = 0; line < Lines; ++line) {
        if (script == TScript::Tabs)
            text.append(1 + line % 3, u'\t');
        const std::size_t length = line == Lines / 2 ? units + 7 : units - line % 5;
        for (std::size_t unit = 0; unit < length; ++unit)
            text += piece[(line + unit) % piece.size()];
        if (line + 1 < Lines)
            text += u'\n';
    }
    return text;
}

const std::u16string& ManyLinesOf(TScript script) {
    static std::map<TScript, std::u16string> texts;
    auto found = texts.find(script);
    if (found == texts.end())
        found = texts.emplace(script, ManyLines(script)).first;
    return found->second;
}

// The lines set and painted, and with `measured`, then measured between events until the
// range is the widest line's.
void SetLinesAndMeasure(benchmark::State& state, TScript script, bool measured) {
    TTextAreaUnder under;
    const std::u16string& text = ManyLinesOf(script);
    for (auto _ : state) {
        state.PauseTiming();
        std::u16string fresh = WriterLike(text);
        state.ResumeTiming();
        under.Take(std::move(fresh));
        PaintNow(under.Widget());
        while (measured && under.Measuring())
            QApplication::processEvents();
    }
    if (under.Across().maximum() == 0)
        state.SkipWithError("the lines do not scroll");
}

void SetLines(benchmark::State& state, TScript script) {
    SetLinesAndMeasure(state, script, false);
}

void MeasureLines(benchmark::State& state, TScript script) {
    SetLinesAndMeasure(state, script, true);
}

// Each step makes the area one column's width wider, or narrower again.
void ResizeLines(benchmark::State& state, TScript script) {
    TTextAreaUnder under;
    under.Set(ManyLinesOf(script));
    PaintNow(under.Widget());
    const int step = QFontMetrics(under.Widget().font()).horizontalAdvance(QLatin1Char('0'));
    bool wider = true;
    for (auto _ : state) {
        under.Widget().resize(AreaSize + QSize(wider ? step : 0, 0));
        PaintNow(under.Widget());
        wider = !wider;
    }
    if (under.Across().maximum() == 0)
        state.SkipWithError("the lines do not scroll");
}

void RegisterLines(const std::string& name, TScript script,
                   void (*run)(benchmark::State&, TScript)) {
    benchmark::RegisterBenchmark(name.c_str(), run, script)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void Register(const std::string& name, TInput input, void (*run)(benchmark::State&, TInput)) {
    benchmark::RegisterBenchmark((name + "/" + std::to_string(input.Megabytes)).c_str(), run, input)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void RegisterAll() {
    for (bool mixed : {false, true}) {
        const std::string contender = mixed ? "/demo-mixed" : "/demo";
        for (std::size_t megabytes : {1, 10, 67}) {
            const TInput input{megabytes, mixed};
            Register("textarea-set" + contender, input, Set<TTextAreaUnder>);
            Register("textarea-scroll" + contender, input, Scroll<TTextAreaUnder>);
            Register("textarea-key" + contender, input, Key<TTextAreaUnder>);
            Register("textarea-key-start" + contender, input, KeyAtStart<TTextAreaUnder>);
            Register("textarea-key-again" + contender, input, KeyAgain<TTextAreaUnder>);
        }
    }
    for (std::size_t megabytes : {1, 10, 67}) {
        Register("textarea-key-start-narrow/demo", {megabytes}, NarrowKeyAtStart);
        Register("textarea-key-wide-narrow/demo", {megabytes}, WideKeyAtNarrowStart);
    }
    const std::pair<const char*, TScript> scripts[] = {{"latin", TScript::Latin},
                                                       {"tabs", TScript::Tabs},
                                                       {"ideographs", TScript::Ideographs},
                                                       {"arabic", TScript::Arabic}};
    for (const auto& [name, script] : scripts) {
        RegisterLines(std::string("textarea-set-lines/demo-") + name, script, SetLines);
        RegisterLines(std::string("textarea-measure-lines/demo-") + name, script, MeasureLines);
        RegisterLines(std::string("textarea-resize-lines/demo-") + name, script, ResizeLines);
    }
    // At 10 MB Qt's widget takes some 7 s of processor time to set the line, and then shows
    // no horizontal scroll range at all: 1 MB is as far as it goes.
    Register("textarea-set/qplaintextedit", {}, Set<TPlainTextEditUnder>);
    Register("textarea-scroll/qplaintextedit", {}, Scroll<TPlainTextEditUnder>);
    Register("textarea-key/qplaintextedit", {}, Key<TPlainTextEditUnder>);
    Register("textarea-key-start/qplaintextedit", {}, KeyAtStart<TPlainTextEditUnder>);
    Register("textarea-key-again/qplaintextedit", {}, KeyAgain<TPlainTextEditUnder>);
}

} // namespace

void RegisterAndRun(int& argc, char** argv, void (*run)()) {
    UseOffscreenPlatform();
    QApplication application(argc, argv);
    RegisterAll();
    run();
}
