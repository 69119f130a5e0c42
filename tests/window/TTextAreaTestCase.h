#pragma once

#include "TTextArea.h"
#include "TextAreaFixture.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTest>
#include <memory>

using TPosition = TLines::TPosition;

Q_DECLARE_METATYPE(TPosition)

inline char* toString(const TPosition& p) {
    return QTest::toString(QStringLiteral("(%1, %2)").arg(p.Line).arg(p.Column));
}

// Keys as a short script: "abc" types, "<Left>" presses a key, "^" Ctrl, "+" Shift before a key
// in brackets, e.g. "<^Left>", "<+Home>", "<^+End>".
QTestEventList Keys(const QString& script);

// Latin with combining marks, CJK, an emoji, Arabic and Hebrew on one line.
extern const QString MixedScripts;

// The base of the text area's Qt test cases: every test function runs on a fresh text area,
// shown, active and focused.
class TTextAreaTestCase : public QObject {
    Q_OBJECT

protected:
    void SetText(const QString& text, TPosition caret = {});
    QPoint PointOf(TPosition p) const;
    QString Text() const;
    int CaretX() const;

    std::unique_ptr<TTextArea> FArea;

private slots:
    // Run by Qt Test around each test function of the derived class.
    void init();
    void cleanup();
};
