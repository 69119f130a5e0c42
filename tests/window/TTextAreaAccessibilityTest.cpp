// What assistive technologies see of the area: its text, editable.

#include "TTextAreaTestCase.h"

#include <QAccessible>
#include <QTest>

class TTextAreaAccessibilityTest : public TTextAreaTestCase {
    Q_OBJECT

private slots:
    void accessibility_exposesEditableText();
};

void TTextAreaAccessibilityTest::accessibility_exposesEditableText() {
    SetText("ab\r\ncde", {1, 1});
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(FArea.get());
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().editable);
    QVERIFY(accessible->state().multiLine);
    QAccessibleTextInterface* textInterface = accessible->textInterface();
    QVERIFY(textInterface);

    QCOMPARE(textInterface->characterCount(), 7);
    QCOMPARE(textInterface->text(0, 7), QString("ab\r\ncde"));
    QCOMPARE(textInterface->cursorPosition(), 5);
    // Values that no valid range has, so bounds left unset would fail the checks.
    int start = -1;
    int end = -1;
    QCOMPARE(textInterface->textAtOffset(5, QAccessible::LineBoundary, &start, &end),
             QString("cde"));
    QCOMPARE(start, 4);
    QCOMPARE(end, 7);
    // A line that is followed by another comes with its break, the last one without.
    QCOMPARE(textInterface->textBeforeOffset(5, QAccessible::LineBoundary, &start, &end),
             QString("ab\r\n"));
    QCOMPARE(textInterface->textAfterOffset(1, QAccessible::LineBoundary, &start, &end),
             QString("cde"));
    QCOMPARE(textInterface->textAtOffset(5, QAccessible::CharBoundary, &start, &end), QString("d"));
    QCOMPARE(textInterface->textAtOffset(5, QAccessible::WordBoundary, &start, &end),
             QString("cde"));
    // Offset 7 is the end of the text, a valid caret position with no character after it.
    QCOMPARE(textInterface->textAtOffset(7, QAccessible::CharBoundary, &start, &end), QString());

    // The end is excluded: offsets 1 to 4 are selected, across the break.
    textInterface->setSelection(0, 1, 5);
    QCOMPARE(FArea->SelectedText(), QString("b\r\nc"));
    QCOMPARE(textInterface->selectionCount(), 1);
    textInterface->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 5);

    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(editable);
    // Offset 2 is just before \r, so the X ends the first line and the break stays whole.
    editable->insertText(2, "X");
    QCOMPARE(Text(), QString("abX\r\ncde"));
}

QTEST_MAIN(TTextAreaAccessibilityTest)
#include "TTextAreaAccessibilityTest.moc"
