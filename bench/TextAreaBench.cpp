// The text area against Qt's QPlainTextEdit, offscreen, on one line of text: setting it,
// jumping from one end of the line to the other, and typing at its end (the first key after
// the line was set, and keys typed one after another), each step painted.
// The document's line is also set as the writer's text of one byte a unit, held so, for the
// first key typed at its start and the first character above U+00FF typed into it.
// The line is the document of a million persons (67.5 MB), or its first 1 or 10 MB; Qt's
// widget, which lays out a whole line at once, only runs at 1 MB. The same lengths of a line
// of mixed scripts (Latin with combining marks, CJK, emoji, Arabic, Hebrew) are the contender
// "demo-mixed". The size in each benchmark's name is the line's length in megabytes.

#include "BenchMain.h"
#include "LargeString.h"
#include "QtBench.h"
#include "QtText.h"
#include "TBenchInputs.h"
#include "TTextArea.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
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
