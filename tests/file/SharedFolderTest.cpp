#include "Exception.h"
#include "TextFile.h"
#include "Utf.h"
#include "support/Files.h"
#include "support/OtherUser.h"
#include "support/TChildProcess.h"
#include "support/TTempFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// A folder shared with another user of the machine: a link that user plants there leads a
// save or a load no further than the system's own rule on links lets the victim's open go.

namespace fs = std::filesystem;

namespace {

using OtherUser::Attacker;
using OtherUser::Victim;

constexpr char Rule[] = "/proc/sys/fs/protected_symlinks";

// The system's rule on links in sticky folders that all may write, on for the test's life:
// where it is off and may be turned on, it is, and it is turned off again at the end.
class TLinkRule {
public:
    TLinkRule() {
        if (Value() == '0')
            FTurnedOn = Set('1');
    }
    TLinkRule(const TLinkRule&) = delete;
    TLinkRule& operator=(const TLinkRule&) = delete;
    ~TLinkRule() {
        if (FTurnedOn)
            Set('0');
    }

    bool On() const { return Value() == '1'; }

private:
    static char Value() {
        char value = 0;
        const int file = ::open(Rule, O_RDONLY | O_CLOEXEC);
        if (file >= 0 && ::read(file, &value, 1) != 1)
            value = 0;
        if (file >= 0)
            ::close(file);
        return value;
    }
    static bool Set(char value) {
        const int file = ::open(Rule, O_WRONLY | O_CLOEXEC);
        const bool set = file >= 0 && ::write(file, &value, 1) == 1;
        if (file >= 0)
            ::close(file);
        return set;
    }

    bool FTurnedOn = false;
};

// A link to `target` named `name`, owned by `owner`, as if that user had made it.
void PlantLink(const fs::path& target, const fs::path& name, uid_t owner) {
    fs::create_symlink(target, name);
    if (::lchown(name.c_str(), owner, owner) != 0)
        throw std::runtime_error("cannot give the link away: " + std::string(std::strerror(errno)));
}

void Own(const fs::path& name, uid_t owner, fs::perms mode) {
    if (::chown(name.c_str(), owner, owner) != 0)
        throw std::runtime_error("cannot give the file away: " + std::string(std::strerror(errno)));
    fs::permissions(name, mode);
}

// What the victim's save or load through `name` gives: "saved", the content loaded, or the
// error's message.
template <class TAction> std::string AsVictim(TAction action) {
    return TChildProcess::Answer([&action]() -> std::string {
        if (!OtherUser::Become(Victim))
            return "(cannot become the victim)";
        try {
            return action();
        } catch (const Exception& error) {
            return ToUtf8(error.Message());
        }
    });
}

const std::string Secret = "{\"secret\":1}";

TEST(SharedFolderTest, AnotherUsersLinkInAStickyFolderLeadsNowhereTheSystemForbids) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "two users are needed, and only root can act as them";
    const TLinkRule rule;
    if (!rule.On())
        GTEST_SKIP() << "the system follows every link (fs.protected_symlinks is off) and this "
                        "process may not turn its rule on";
    const TTempFolder folder;
    const fs::path here = folder.Path();
    fs::permissions(here, fs::perms(0755));
    // The victim's own folder, that no one else may enter.
    fs::create_directory("private");
    WriteBytes("private/important.json", Secret);
    Own("private/important.json", Victim, fs::perms(0600));
    Own("private", Victim, fs::perms(0700));
    // A folder all may write, as /tmp is; and one of the attacker's own, sticky too.
    fs::create_directory("shared");
    fs::permissions("shared", fs::perms(01777));
    fs::create_directory("attackers");
    Own("attackers", Attacker, fs::perms(01777));
    PlantLink(here / "private/important.json", "shared/demo.json", Attacker);
    PlantLink(here / "private/new.json", "shared/new.json", Attacker);
    PlantLink(here / "private/mine.json", "shared/mine.json", Victim);
    PlantLink(here / "private/theirs.json", "attackers/theirs.json", Attacker);
    PlantLink(here / "shared/demo.json", "attackers/chain.json", Attacker);

    const struct {
        const char* Description;
        const char* Name;
        bool Followed; // or refused as the system refuses the victim's own open
    } cases[] = {
        {"another user's link to an existing file", "shared/demo.json", false},
        {"another user's dangling link", "shared/new.json", false},
        {"a chain through another user's link", "attackers/chain.json", false},
        {"the victim's own dangling link", "shared/mine.json", true},
        {"the sticky folder's owner's own link", "attackers/theirs.json", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        const std::string path = (here / c.Name).string();
        const std::string saved = AsVictim([&c] {
            TextFile::Write(c.Name, "", [](const TextFile::TPieceSink& put) { put("{}"); });
            return std::string("saved");
        });
        EXPECT_EQ(saved, c.Followed ? "saved"
                                    : "Impossible de créer le fichier \"" + path +
                                          "\". Permission denied");
        const std::string loaded = AsVictim([&c] { return TextFile::Read(c.Name); });
        EXPECT_EQ(loaded, c.Followed ? "{}"
                                     : "Impossible d'ouvrir le fichier \"" + path +
                                           "\". Permission denied");
        EXPECT_TRUE(fs::is_symlink(c.Name));
    }
    EXPECT_EQ(ReadBytes("private/important.json"), Secret);
    EXPECT_FALSE(fs::exists("private/new.json"));
    EXPECT_EQ(ReadBytes("private/mine.json"), "{}");
    EXPECT_EQ(ReadBytes("private/theirs.json"), "{}");
}

} // namespace
