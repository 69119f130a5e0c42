#pragma once

#include "TCompactRuns.h"

#include <QMimeData>
#include <memory>

// What the text area puts on the clipboard and in the primary selection: the copied text held
// compactly, made into a QString only when a program asks for it. A copied document of tens of
// megabytes then costs its own size rather than twice as much in UTF-16, the clipboard and the
// primary selection share one copy of it, and a paste back into this program takes it as held.
class TTextMimeData : public QMimeData {
    Q_OBJECT

public:
    explicit TTextMimeData(std::shared_ptr<const TCompactRuns> text);

    const TCompactRuns& Text() const noexcept { return *FText; }

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::shared_ptr<const TCompactRuns> FText;
};
