/*
 * Offers the held text to Qt as plain text alone, building the UTF-16 or UTF-8 form anew at each
 * request.
 */
#include "TTextMimeData.h"

#include "QtText.h"

namespace {

const QString PlainText = QStringLiteral("text/plain");

} // namespace

TTextMimeData::TTextMimeData(std::shared_ptr<const TCompactRuns> text)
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
    QString text;
    text.reserve(static_cast<qsizetype>(FText->Size()));
    for (const TCompactText& run : FText->Runs())
        AppendTo(text, run.View());
    // A request for raw bytes gets UTF-8; a request for another type gets the QString itself.
    if (type.id() == QMetaType::QByteArray)
        return text.toUtf8();
    return text;
}
