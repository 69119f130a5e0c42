#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <new>
#include <string>
#include <string_view>

// A person: the system's only business record. Any value is valid; what a user may enter
// is limited by the window, and a loaded document may carry anything.
//
// The names keep every UTF-16 code unit, held as compactly as the units allow: one byte a unit
// when every unit of the name is below U+0100 (the byte is the unit of the same value, as in
// Latin-1), two bytes otherwise, both names in one block. A person is a pointer to that block,
// the age, and one word of form that holds the names' sizes too, so that a million persons of a
// loaded list take 16 bytes each and their names their length: most names are ASCII, and a
// window of a million loaded persons must stay within a few times its document's size. A name
// longer than the word holds (8,191 units) puts both sizes at the head of the block instead.
//
// A person that a list makes is given the list's memory (the allocator), and its names stay
// there until the list lets go of its persons all at once: the person never gives them back. A
// person made on its own, every copy, and a person of the list whose names are changed after it
// was made with them, own their names.
class TPersonne {
public:
    using allocator_type = std::pmr::polymorphic_allocator<std::byte>;

    // A name's code units as a person is given them and shows them: bytes, each the unit of
    // the same value, or UTF-16 units.
    struct TNameUnits {
        TNameUnits() noexcept = default;
        TNameUnits(std::string_view narrow) noexcept
            : Data(narrow.data())
            , Size(narrow.size()) {}
        TNameUnits(std::u16string_view wide) noexcept
            : Data(wide.data())
            , Size(wide.size())
            , IsWide(true) {}
        TNameUnits(const std::u16string& wide) noexcept
            : TNameUnits(std::u16string_view(wide)) {}
        TNameUnits(const char16_t* wide) noexcept
            : TNameUnits(std::u16string_view(wide)) {}

        // Calls `f` with the std::string_view or the std::u16string_view of the units.
        template <class TVisitor> decltype(auto) Visit(TVisitor&& f) const {
            return IsWide ? f(std::u16string_view(static_cast<const char16_t*>(Data), Size))
                          : f(std::string_view(static_cast<const char*>(Data), Size));
        }

        const void* Data = nullptr;
        std::size_t Size = 0;
        bool IsWide = false;
    };

    TPersonne() noexcept = default;
    // Made by a list without its values: names set later go to the list's memory too.
    explicit TPersonne(const allocator_type& allocator);
    TPersonne(std::u16string_view nom, std::u16string_view prenom, std::int32_t age);
    // Made by a list with its values: the names are placed in the list's memory.
    TPersonne(TNameUnits nom, TNameUnits prenom, std::int32_t age, const allocator_type& allocator);
    TPersonne(const TPersonne& other);
    TPersonne(TPersonne&& other);
    TPersonne& operator=(const TPersonne& other);
    TPersonne& operator=(TPersonne&& other);
    ~TPersonne() { FreeNames(); }

    std::u16string Nom() const { return Widened(NomAt); }
    void SetNom(std::u16string_view value);
    std::u16string Prenom() const { return Widened(PrenomAt); }
    void SetPrenom(std::u16string_view value);
    std::int32_t Age() const noexcept { return fAge; }
    void SetAge(std::int32_t value) noexcept { fAge = value; }

    // The names where they stand, at their width, for the readers that need not widen them.
    TNameUnits NomUnits() const noexcept { return Units(NomAt); }
    TNameUnits PrenomUnits() const noexcept { return Units(PrenomAt); }

    // Whether the names are the person's own, given back with it, rather than in the memory
    // of the list that made it.
    bool OwnsNames() const noexcept { return (FForm & Owned) != 0; }

private:
    static constexpr std::size_t NameCount = 2;
    enum : std::size_t { NomAt, PrenomAt };
    using TNames = std::array<TNameUnits, NameCount>;
    using TSizes = std::array<std::uint32_t, NameCount>;

    // FForm's bits: which names take two bytes a unit, whether the block is the person's own,
    // whether it starts with the memory resource it comes from (a person made by a list
    // without its values keeps that resource for the names it is given later), and whether the
    // sizes stand at the block's head (after the resource) rather than in the bits above these.
    static constexpr std::uint32_t Owned = 1u << NameCount;
    static constexpr std::uint32_t KeepsSource = Owned << 1;
    static constexpr std::uint32_t SizesAhead = KeepsSource << 1;
    static constexpr unsigned SizeBits = (32 - std::bit_width(SizesAhead)) / NameCount;
    static constexpr std::uint32_t SizeMask = (1u << SizeBits) - 1;
    // Where name `at`'s size stands in the form: the sizes fill its top, the last name's at the
    // very top, so that reading it takes a shift alone.
    static constexpr unsigned SizeShiftOf(std::size_t at) noexcept {
        return static_cast<unsigned>(32 - SizeBits * (NameCount - at));
    }

    static std::size_t SourceBytes(std::uint32_t form) noexcept {
        return (form & KeepsSource) != 0 ? sizeof(std::pmr::memory_resource*) : 0;
    }
    static std::size_t HeadBytes(std::uint32_t form) noexcept {
        return SourceBytes(form) + ((form & SizesAhead) != 0 ? sizeof(TSizes) : 0);
    }
    std::u16string Widened(std::size_t at) const;
    // Inline, as the writer and the display read every name through them: one test of the form
    // leaves the long names' sizes, at the block's head, out of line.
    TNameUnits Units(std::size_t at) const noexcept {
        if ((FForm & SizesAhead) != 0) [[unlikely]]
            return UnitsAhead(at);
        const auto sizeAt = [form = FForm](std::size_t name) -> std::size_t {
            return (form >> SizeShiftOf(name)) & SizeMask;
        };
        return UnitsAt(at, SourceBytes(FForm), {sizeAt(NomAt), sizeAt(PrenomAt)});
    }
    TNameUnits UnitsAhead(std::size_t at) const noexcept;
    // Name `at` of a block whose names start at `head` and have the sizes given: after the
    // names before it, a name of two bytes a unit at an even offset.
    TNameUnits UnitsAt(std::size_t at, std::size_t head,
                       const std::array<std::size_t, NameCount>& sizes) const noexcept {
        std::size_t offset = head;
        for (std::size_t before = 0; before < at; ++before)
            offset = AlignedFor(offset, IsWide(before)) + sizes[before] * (IsWide(before) ? 2 : 1);
        const char* units = static_cast<const char*>(FNames) + AlignedFor(offset, IsWide(at));
        if (IsWide(at))
            return std::u16string_view(reinterpret_cast<const char16_t*>(units), sizes[at]);
        return std::string_view(units, sizes[at]);
    }
    bool IsWide(std::size_t at) const noexcept { return (FForm & (1u << at)) != 0; }
    static std::size_t AlignedFor(std::size_t offset, bool wide) noexcept {
        return wide ? offset + offset % 2 : offset;
    }
    TNames Names() const noexcept { return {Units(NomAt), Units(PrenomAt)}; }
    std::pmr::memory_resource* Source() const noexcept;
    void Place(const TNames& names, std::pmr::memory_resource* source, std::uint32_t kind);
    static void* Allocate(std::size_t bytes, std::uint32_t form, std::pmr::memory_resource* source);
    static void Write(const TNames& names, std::uint32_t form, std::pmr::memory_resource* source,
                      char* block) noexcept;
    void Rename(std::size_t at, std::u16string_view value);
    // Inline, so that a list's sweep over a million persons costs a test of a bit each.
    void FreeNames() noexcept {
        if ((FForm & Owned) != 0)
            ::operator delete(const_cast<void*>(FNames));
    }
    void Take(TPersonne& other) noexcept;

    const void* FNames = nullptr; // the block of both names

public:
    std::int32_t fAge = 0;

private:
    std::uint32_t FForm = Owned;
};

// What a loaded list's million persons cost beside their names.
static_assert(sizeof(TPersonne) == sizeof(void*) + 8,
              "a person is its names' block, its age and its form");
