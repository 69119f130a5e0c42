#include "FileErrors.h"

#include "EFCreateError.h"
#include "EFOpenError.h"
#include "EWriteError.h"
#include "LocaleText.h"
#include "Utf.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

std::u16string FullPath(const std::string& fileName) {
    if (fileName.starts_with('/'))
        return FromUtf8(fileName);
    std::error_code failure;
    const std::filesystem::path folder = std::filesystem::current_path(failure);
    return FromUtf8(failure ? fileName : (folder / fileName).string());
}

} // namespace

// strerror's text comes in the locale's encoding, which need not be UTF-8 (a French Latin-1
// locale gives "Permission non accord\xE9e"); it is read so, then trimmed as a text.
std::u16string SystemText(int error) {
    std::u16string text = FromLocaleText(std::strerror(error));
    while (!text.empty() &&
           std::u16string_view(u" \r\n.").find(text.back()) != std::u16string_view::npos)
        text.pop_back();
    return text;
}

namespace {

std::u16string FileMessage(std::u16string_view start, const std::string& fileName, int error) {
    return std::u16string(start) + u"\"" + FullPath(fileName) + u"\". " + SystemText(error);
}

} // namespace

void ThrowCreateError(const std::string& fileName, int error) {
    throw EFCreateError(FileMessage(u"Impossible de créer le fichier ", fileName, error));
}

void ThrowOpenError(const std::string& fileName, int error) {
    throw EFOpenError(FileMessage(u"Impossible d'ouvrir le fichier ", fileName, error));
}

void ThrowWriteError() {
    throw EWriteError(u"Erreur d'écriture dans le flux");
}
