// The tool's standard input read whole, or a piece at a time, up to a bound: through a pipe,
// which has no size, and from a regular file, which has one.
#include "StandardStreams.h"

#include "Descriptor.h"
#include "EStandardStreamError.h"
#include "TFileHandle.h"
#include "Utf.h"
#include "support/Files.h"
#include "support/TTempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::size_t Most = std::size_t{2} << 20;

const std::string Refusal =
    "L'entrée standard dépasse 2 Mio, le plus grand document que la mémoire permet de charger.";

// Bytes that differ from place to place, so that a block joined out of order or twice shows.
std::string Varied(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 4096);
    return bytes;
}

struct TRead {
    std::string Bytes;
    std::string Error;
    std::size_t Consumed = 0; // the bytes taken from the descriptor
};

// The pieces are smaller than the bound, and do not divide it.
constexpr std::size_t PieceSize = 100'000;

std::string ReadInPieces(int descriptor) {
    std::string bytes;
    std::string piece(PieceSize, '\0');
    std::size_t read = 0;
    for (;;) {
        const std::size_t got =
            StandardStreams::ReadPiece(descriptor, piece.data(), piece.size(), Most, read);
        bytes.append(piece, 0, got);
        EXPECT_EQ(read, bytes.size());
        if (got < piece.size())
            return bytes;
    }
}

TRead ReadBounded(int descriptor, bool inPieces) {
    TRead read;
    try {
        read.Bytes =
            inPieces ? ReadInPieces(descriptor) : StandardStreams::ReadAll(descriptor, Most);
    } catch (const EStandardStreamError& error) {
        read.Error = ToUtf8(error.Message());
    }
    return read;
}

// Through a pipe that a writer fills with `input`, then closes.
TRead ThroughPipe(const std::string& input, bool inPieces) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    TFileHandle reader(ends[0]);
    TFileHandle writer(ends[1]);
    std::thread feeder([&input, &writer] {
        Descriptor::WriteAll(writer.Get(), input);
        writer.Close();
    });
    TRead read = ReadBounded(reader.Get(), inPieces);
    const std::string rest = ReadAll(reader.Get());
    feeder.join();
    read.Consumed = input.size() - rest.size();
    return read;
}

TRead FromFile(const std::string& input, bool inPieces) {
    WriteBytes("entree", input);
    TFileHandle file(::open("entree", O_RDONLY));
    TRead read = ReadBounded(file.Get(), inPieces);
    read.Consumed = static_cast<std::size_t>(::lseek(file.Get(), 0, SEEK_CUR));
    return read;
}

} // namespace

TEST(StandardStreamsTest, InputPastTheBoundIsRefusedHavingReadAtMostOneByteMore) {
    struct TCase {
        const char* Description;
        std::size_t Size;
        bool Refused;
    };
    const TCase cases[] = {
        {"nothing", 0, false},
        {"a few bytes", 10, false},
        {"more than one block", Most / 2 + 3, false},
        {"exactly the bound", Most, false},
        {"one byte past the bound", Most + 1, true},
        {"far past the bound", 3 * Most, true},
    };
    TTempFolder folder;
    for (const bool inPieces : {false, true})
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Description);
            SCOPED_TRACE(inPieces ? "in pieces" : "whole");
            const std::string input = Varied(c.Size);
            const TRead piped = ThroughPipe(input, inPieces);
            const TRead stored = FromFile(input, inPieces);
            EXPECT_EQ(piped.Error, c.Refused ? Refusal : "");
            EXPECT_EQ(stored.Error, c.Refused ? Refusal : "");
            EXPECT_TRUE(piped.Bytes == (c.Refused ? "" : input)) << "the bytes read through a pipe";
            EXPECT_TRUE(stored.Bytes == (c.Refused ? "" : input)) << "the bytes read from a file";
            // A pipe is read one byte past the bound; a file's size tells before anything is read.
            EXPECT_EQ(piped.Consumed, c.Refused ? Most + 1 : c.Size);
            EXPECT_EQ(stored.Consumed, c.Refused ? 0 : c.Size);
        }
}
