#include "TPersonne.h"

#include "EOutOfMemory.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace {

// Whether some unit is U+0100 or above, so that the name needs two bytes a unit.
bool HasWideUnit(const TPersonne::TNameUnits& units) {
    return units.Visit(
        [](auto view) { return std::ranges::any_of(view, [](auto unit) { return unit > 0xFF; }); });
}

// An empty name may have no units at all to copy from.
char* Copy(std::string_view units, bool /*wide*/, char* out) noexcept {
    return std::copy(units.begin(), units.end(), out);
}

char* Copy(std::u16string_view units, bool wide, char* out) noexcept {
    if (wide && !units.empty()) {
        std::memcpy(out, units.data(), units.size() * sizeof(char16_t));
        return out + units.size() * sizeof(char16_t);
    }
    return std::transform(units.begin(), units.end(), out,
                          [](char16_t unit) { return static_cast<char>(unit); });
}

} // namespace

// The heap's block when the names are the person's own, else one of the source's, aligned only
// as its head and units need: most names are narrow, and a list's memory rounds no byte up for
// them.
void* TPersonne::Allocate(std::size_t bytes, std::uint32_t form,
                          std::pmr::memory_resource* source) {
    if ((form & Owned) != 0)
        return ::operator new(bytes);
    const bool wide = (form & (Owned - 1)) != 0;
    const std::size_t alignment = (form & KeepsSource) != 0  ? alignof(std::pmr::memory_resource*)
                                  : (form & SizesAhead) != 0 ? alignof(std::uint32_t)
                                  : wide                     ? alignof(char16_t)
                                                             : 1;
    return source->allocate(bytes, alignment);
}

// The head first (the source when the block keeps it, then the sizes when they stand there),
// then each name at its width.
void TPersonne::Write(const TNames& names, std::uint32_t form, std::pmr::memory_resource* source,
                      char* block) noexcept {
    char* out = block;
    if ((form & KeepsSource) != 0)
        out = static_cast<char*>(std::memcpy(out, &source, sizeof source)) + sizeof source;
    if ((form & SizesAhead) != 0)
        for (const TNameUnits& name : names) {
            const auto size = static_cast<std::uint32_t>(name.Size);
            out = static_cast<char*>(std::memcpy(out, &size, sizeof size)) + sizeof size;
        }
    for (std::size_t at = 0; at < NameCount; ++at) {
        const bool wide = (form & (1u << at)) != 0;
        out = block + AlignedFor(static_cast<std::size_t>(out - block), wide);
        out = names[at].Visit([&](auto view) { return Copy(view, wide, out); });
    }
}

TPersonne::TPersonne(const allocator_type& allocator) {
    Place({std::string_view(), std::string_view()}, allocator.resource(), KeepsSource);
}

TPersonne::TPersonne(std::u16string_view nom, std::u16string_view prenom, std::int32_t age)
    : fAge(age) {
    Place({nom, prenom}, nullptr, Owned);
}

TPersonne::TPersonne(TNameUnits nom, TNameUnits prenom, std::int32_t age,
                     const allocator_type& allocator)
    : fAge(age) {
    Place({nom, prenom}, allocator.resource(), 0);
}

TPersonne::TPersonne(const TPersonne& other)
    : fAge(other.fAge) {
    Place(other.Names(), nullptr, Owned);
}

// Names in a list's memory would not outlive the list: they are copied.
TPersonne::TPersonne(TPersonne&& other) {
    if (other.OwnsNames())
        Take(other);
    else
        *this = other;
}

TPersonne& TPersonne::operator=(const TPersonne& other) {
    Place(other.Names(), nullptr, Owned);
    fAge = other.fAge;
    return *this;
}

TPersonne& TPersonne::operator=(TPersonne&& other) {
    if (!other.OwnsNames())
        return *this = other;
    if (this != &other) {
        FreeNames();
        Take(other);
    }
    return *this;
}

void TPersonne::SetNom(std::u16string_view value) {
    Rename(NomAt, value);
}

void TPersonne::SetPrenom(std::u16string_view value) {
    Rename(PrenomAt, value);
}

std::u16string TPersonne::Widened(std::size_t at) const {
    return Units(at).Visit([](auto view) {
        // Unsigned, so that a byte above 0x7F widens to its own value.
        using TUnit = std::make_unsigned_t<typename decltype(view)::value_type>;
        const auto* units = reinterpret_cast<const TUnit*>(view.data());
        return std::u16string(units, units + view.size());
    });
}

TPersonne::TNameUnits TPersonne::UnitsAhead(std::size_t at) const noexcept {
    TSizes sizes{};
    std::memcpy(sizes.data(), static_cast<const char*>(FNames) + SourceBytes(FForm), sizeof sizes);
    return UnitsAt(at, HeadBytes(FForm), {sizes[NomAt], sizes[PrenomAt]});
}

std::pmr::memory_resource* TPersonne::Source() const noexcept {
    std::pmr::memory_resource* source = nullptr;
    if ((FForm & KeepsSource) != 0)
        std::memcpy(&source, FNames, sizeof source);
    return source;
}

// Makes the block of `names` (the heap's when kind is Owned, else source's), then lets the
// previous one go: the names may be read from it. The form holds the names' widths, and their
// sizes unless one is too long for it. The document's format comes from a 32-bit program, whose
// texts are shorter than the longest name the block's head holds.
void TPersonne::Place(const TNames& names, std::pmr::memory_resource* source, std::uint32_t kind) {
    std::uint32_t form = kind;
    std::uint32_t sizes = 0;
    std::size_t bytes = 0;
    for (std::size_t at = 0; at < NameCount; ++at) {
        if (names[at].Size > std::numeric_limits<std::uint32_t>::max())
            throw EOutOfMemory();
        if (names[at].Size > SizeMask)
            form |= SizesAhead;
        sizes |= static_cast<std::uint32_t>(names[at].Size << SizeShiftOf(at));
        const bool wide = names[at].IsWide && HasWideUnit(names[at]);
        form |= wide ? 1u << at : 0u;
        bytes = AlignedFor(bytes, wide) + names[at].Size * (wide ? 2 : 1);
    }
    form |= (form & SizesAhead) != 0 ? 0 : sizes;
    static_assert(sizeof(std::pmr::memory_resource*) % 2 == 0 && sizeof(TSizes) % 2 == 0,
                  "a head of even size leaves the names' alignment as it is");
    bytes += HeadBytes(form);
    void* block = bytes == 0 ? nullptr : Allocate(bytes, form, source);
    if (block != nullptr)
        Write(names, form, source, static_cast<char*>(block));
    FreeNames();
    FNames = block;
    FForm = form;
}

// A person of a list made with its values does not know the list's memory: its new block is
// its own.
void TPersonne::Rename(std::size_t at, std::u16string_view value) {
    TNames names = Names();
    names[at] = value;
    std::pmr::memory_resource* source = Source();
    Place(names, source, source != nullptr ? KeepsSource : Owned);
}

void TPersonne::Take(TPersonne& other) noexcept {
    FNames = std::exchange(other.FNames, nullptr);
    FForm = std::exchange(other.FForm, Owned);
    fAge = other.fAge;
}
