#pragma once

// The text encodings of the document file. Ansi is the host's legacy code page, which this
// program takes to be Windows-1252.
enum class TEncoding { Ansi, UTF8, UTF16LE, UTF16BE };
