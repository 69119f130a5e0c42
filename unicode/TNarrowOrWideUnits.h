#pragma once

#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>

// True when some unit is U+0100 or above: such units need two bytes each.
inline bool NeedsTwoBytes(std::u16string_view units) noexcept {
    for (const char16_t unit : units)
        if (unit > 0xFF)
            return true;
    return false;
}

// A run of UTF-16 code units, held one byte each where every unit is below U+0100 (a byte is
// the unit of the same value, as in Latin-1) and two bytes each otherwise. Large text (the
// document, the text area's content, a file's bytes) is nearly always ASCII: held so, it takes
// half the memory and is read and written without widening. A view: it owns nothing.
class TNarrowOrWideUnits {
public:
    static constexpr std::size_t Npos = std::size_t(-1);

    constexpr TNarrowOrWideUnits() noexcept = default;
    constexpr TNarrowOrWideUnits(std::string_view narrow) noexcept
        : FData(narrow.data())
        , FSize(narrow.size()) {}
    constexpr TNarrowOrWideUnits(std::u16string_view wide) noexcept
        : FData(wide.data())
        , FSize(wide.size())
        , FIsWide(true) {}

    constexpr bool IsWide() const noexcept { return FIsWide; }
    constexpr std::size_t Size() const noexcept { return FSize; }
    constexpr bool IsEmpty() const noexcept { return FSize == 0; }

    // Only for a narrow view.
    std::string_view Narrow() const noexcept {
        assert(!FIsWide);
        return {static_cast<const char*>(FData), FSize};
    }
    // Only for a wide view.
    std::u16string_view Wide() const noexcept {
        assert(FIsWide);
        return {static_cast<const char16_t*>(FData), FSize};
    }

    char16_t At(std::size_t i) const noexcept {
        return FIsWide ? Wide()[i] : static_cast<char16_t>(static_cast<unsigned char>(Narrow()[i]));
    }

    // Units [from, from + count), cut at the end.
    TNarrowOrWideUnits Sub(std::size_t from, std::size_t count = Npos) const noexcept {
        return FIsWide ? TNarrowOrWideUnits(Wide().substr(from, count))
                       : TNarrowOrWideUnits(Narrow().substr(from, count));
    }

    // Calls `f` with the std::string_view or the std::u16string_view the units stand in.
    template <class TVisitor> decltype(auto) Visit(TVisitor&& f) const {
        return FIsWide ? f(Wide()) : f(Narrow());
    }

    // The units as UTF-16, widened: for the short pieces that a view lays out or a move looks at.
    std::u16string ToU16String() const {
        std::u16string text;
        AppendTo(text);
        return text;
    }
    void AppendTo(std::u16string& text) const {
        if (FIsWide) {
            text.append(Wide());
            return;
        }
        // Unsigned, so that a byte above 0x7F widens to its own value.
        const auto* bytes = static_cast<const unsigned char*>(FData);
        text.append(bytes, bytes + FSize);
    }
    // One byte a unit: only for units that are all below U+0100.
    void AppendTo(std::string& text) const {
        if (!FIsWide) {
            text += Narrow();
            return;
        }
        for (const char16_t unit : Wide())
            text += static_cast<char>(unit);
    }

private:
    const void* FData = nullptr;
    std::size_t FSize = 0;
    bool FIsWide = false;
};
