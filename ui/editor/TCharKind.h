#pragma once

// What a word boundary holds on each side: words, white space, punctuation. Words stand
// alone (two ideographs are two words); runs of white space or of punctuation go together.
enum class TCharKind { Space, Word, Punctuation };
