#pragma once

#include "TObjectList.h"
#include "TPersonne.h"
#include "TRapidJsonBuffer.h"

#include <QByteArray>
#include <string>

// The document written by each peer from the same person list as our writer, every slot of
// the slot array included, as close to our exact text as the peer allows.

// RapidJSON's Writer from UTF-16 to ASCII bytes, so that every character above U+007F is
// escaped with upper-case digits as ours. RapidJSON 1.1.0 has no option to escape the slash,
// which the generated names never hold: the text is then ours exactly. The document stays in
// the buffer: the peer is not made to pay a copy into a std::string.
void WriteRapidJson(const TObjectList<TPersonne>& list, TRapidJsonBuffer& buffer);

// What a program would write by hand: appends bytes to a std::string without measuring first,
// escaping code unit by code unit. Exactly our text.
std::string WriteByAppending(const TObjectList<TPersonne>& list);

// nlohmann/json: an ordered value tree of the list, names converted to UTF-8, dumped with
// ensure_ascii. Its escapes have lower-case digits and the slash is not escaped, so the text
// differs from ours in those letters only; it is UTF-8, nlohmann's own form.
std::string WriteNlohmann(const TObjectList<TPersonne>& list);

// Qt's QJsonDocument: a QJsonObject of the list, names as QString, written compact. Qt writes
// UTF-8 and escapes neither the characters above U+007F nor the slash, so its text is checked
// by reading it back, not against ours.
QByteArray WriteQtJson(const TObjectList<TPersonne>& list);
