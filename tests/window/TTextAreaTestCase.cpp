/*
 * Builds Qt key events from short scripts and gives each test function its own text area, made in
 * init and destroyed in cleanup. A test sets text and caret, replays keys or clicks at a computed
 * point, then reads the text and the caret's place back.
 */
#include "TTextAreaTestCase.h"

#include "QtText.h"

#include <QHash>

QTestEventList Keys(const QString& script) {
    QTestEventList events;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] != u'<') {
            events.addKeyClick(script[i].toLatin1());
            continue;
        }
        const qsizetype close = script.indexOf(u'>', i);
        // For "a<^Left>b" the brackets are at 1 and 7, so mid(2, 5) gives "^Left"; i then jumps to
        // 7 and the loop resumes at 'b'.
        QString name = script.mid(i + 1, close - i - 1);
        i = close;
        Qt::KeyboardModifiers modifiers;
        while (name.startsWith(u'^') || name.startsWith(u'+')) {
            modifiers |= name[0] == u'^' ? Qt::ControlModifier : Qt::ShiftModifier;
            name.remove(0, 1);
        }
        static const QHash<QString, Qt::Key> Keys = {{"Left", Qt::Key_Left},
                                                     {"Right", Qt::Key_Right},
                                                     {"Up", Qt::Key_Up},
                                                     {"Down", Qt::Key_Down},
                                                     {"Home", Qt::Key_Home},
                                                     {"End", Qt::Key_End},
                                                     {"PageUp", Qt::Key_PageUp},
                                                     {"PageDown", Qt::Key_PageDown},
                                                     {"Backspace", Qt::Key_Backspace},
                                                     {"Delete", Qt::Key_Delete},
                                                     {"Return", Qt::Key_Return},
                                                     {"A", Qt::Key_A},
                                                     {"C", Qt::Key_C},
                                                     {"V", Qt::Key_V},
                                                     {"X", Qt::Key_X},
                                                     {"Y", Qt::Key_Y},
                                                     {"Z", Qt::Key_Z}};
        // A new key name has to be added to the table first; with assertions off, an unknown one
        // would be sent as key 0.
        Q_ASSERT(Keys.contains(name));
        events.addKeyClick(Keys.value(name), modifiers);
    }
    return events;
}

const QString MixedScripts = ToQString(u"\u00C5sa e\u0301 \u65E5\u672C\u8A9E "
                                       u"\U0001F600 \u0645\u0631\u062D\u0628\u0627 "
                                       u"\u05E9\u05DC\u05D5\u05DD z");

void TTextAreaTestCase::init() {
    FArea = ShownTextArea();
    // The area is null if its window never became active; failing here makes Qt Test skip the test
    // function.
    QVERIFY(FArea);
}

void TTextAreaTestCase::cleanup() {
    // The old window goes before init makes the next, so two areas never compete for focus.
    FArea.reset();
}

void TTextAreaTestCase::SetText(const QString& text, TPosition caret) {
    FArea->Lines().SetText(ToU16String(text));
    // Set after the text, since the caret is a place in the new lines; equal ends select nothing.
    FArea->SetSelection(caret, caret);
}

// The left edge of the character at `p`, where a click puts the caret before it.
QPoint TTextAreaTestCase::PointOf(TPosition p) const {
    // The :: is needed because this member hides the free function of the same name.
    return ::PointOf(*FArea, p);
}

QString TTextAreaTestCase::Text() const {
    return ToQString(FArea->Lines().Text());
}

int TTextAreaTestCase::CaretX() const {
    const QWidget& area = *FArea;
    // The cursor rectangle is relative to the whole widget; subtracting the viewport's offset
    // makes it comparable with viewport points.
    return area.inputMethodQuery(Qt::ImCursorRectangle).toRect().x() - FArea->viewport()->x();
}
