/*
 * Offers the held text as plain text alone, converting it afresh on each request and keeping no
 * converted copy.
 */
#include "TTextMimeData.h"

#include "QtText.h"

namespace {

const QString PlainText = QStringLiteral("text/plain");

} // namespace

TTextMimeData::TTextMimeData(TCompactText text)
    : FText(std::move(text)) {}

bool TTextMimeData::hasFormat(const QString& mimeType) const {
    return mimeType == PlainText;
}

QStringList TTextMimeData::formats() const {
    return {PlainText};
}

QVariant TTextMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (mimeType != PlainText)
        return {};
    const QString text = ToQString(FText.View());
    // A request for bytes gets UTF-8; any other type gets the QString.
    if (type.id() == QMetaType::QByteArray)
        return text.toUtf8();
    return text;
}
