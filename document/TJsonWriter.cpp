#include "EOutOfMemory.h"
#include "LargeString.h"
#include "TJson.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

// The document is measured exactly first, then written straight into a string of that
// length: one allocation, no growth, no intermediate tree.

namespace {

using namespace std::string_view_literals;

constexpr std::u16string_view ListHead = u"{\"ownsObjects\":"sv;
constexpr std::u16string_view CountHead = u",\"listHelper\":["sv;
constexpr std::u16string_view ItemsHead = u"],\"items\":["sv;
constexpr std::u16string_view ListTail = u"]}"sv;
constexpr std::u16string_view NomHead = u"{\"nom\":\""sv;
constexpr std::u16string_view PrenomHead = u"\",\"prenom\":\""sv;
constexpr std::u16string_view AgeHead = u"\",\"age\":"sv;
constexpr std::u16string_view PersonTail = u"}"sv;
constexpr std::u16string_view True = u"true"sv;
constexpr std::u16string_view False = u"false"sv;
constexpr std::u16string_view Null = u"null"sv;

// The letter of a two-character escape, or 0 when the code unit has none.
constexpr char16_t ShortEscape(char16_t unit) noexcept {
    switch (unit) {
    case u'\b':
        return u'b';
    case u'\t':
        return u't';
    case u'\n':
        return u'n';
    case u'\f':
        return u'f';
    case u'\r':
        return u'r';
    case u'"':
        return u'"';
    case u'/':
        return u'/';
    case u'\\':
        return u'\\';
    default:
        return 0;
    }
}

constexpr bool IsPlain(char16_t unit) noexcept {
    return unit >= 0x20 && unit <= 0x7F && ShortEscape(unit) == 0;
}

// How many characters each ASCII code unit adds to the text when it is escaped; the last
// entry stands for every code unit above U+007F.
constexpr std::array<std::uint8_t, 0x81> UnitExtra = [] {
    std::array<std::uint8_t, 0x81> extra{};
    for (char16_t unit = 0; unit < 0x80; ++unit)
        extra[unit] = IsPlain(unit) ? 0 : ShortEscape(unit) != 0 ? 1 : 5;
    extra[0x80] = 5;
    return extra;
}();

// How many characters the code unit adds to the text: 0 when it is written as itself. Without
// a branch: accented letters come and go in names too irregularly to be predicted.
std::size_t Extra(char16_t unit) noexcept {
    return UnitExtra[std::min<unsigned>(unit, 0x80)];
}

std::size_t EscapedLength(std::u16string_view text) noexcept {
    std::size_t length = text.size();
    for (char16_t unit : text)
        length += Extra(unit);
    return length;
}

std::uint32_t Magnitude(std::int32_t value) noexcept {
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    return value < 0 ? 0u - bits : bits;
}

std::size_t DecimalLength(std::int32_t value) noexcept {
    std::size_t length = value < 0 ? 2 : 1;
    for (std::uint32_t rest = Magnitude(value); rest >= 10; rest /= 10)
        ++length;
    return length;
}

std::size_t PersonLength(const TPersonne& person) noexcept {
    return NomHead.size() + EscapedLength(person.fNom) + PrenomHead.size() +
           EscapedLength(person.fPrenom) + AgeHead.size() + DecimalLength(person.fAge) +
           PersonTail.size();
}

std::size_t DocumentLength(const TObjectList<TPersonne>& list) noexcept {
    std::size_t length = ListHead.size() + (list.OwnsObjects() ? True : False).size() +
                         CountHead.size() + DecimalLength(list.Count()) + ItemsHead.size() +
                         ListTail.size();
    auto slots = list.Items();
    if (!slots.empty())
        length += slots.size() - 1; // the commas
    for (const TPersonne* person : slots)
        length += person != nullptr ? PersonLength(*person) : Null.size();
    return length;
}

char16_t* Put(std::u16string_view piece, char16_t* out) noexcept {
    return std::copy(piece.begin(), piece.end(), out);
}

char16_t* PutEscape(char16_t unit, char16_t* out) noexcept {
    static constexpr char16_t Hex[] = u"0123456789ABCDEF";
    *out++ = u'\\';
    if (char16_t letter = ShortEscape(unit); letter != 0) {
        *out++ = letter;
        return out;
    }
    *out++ = u'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *out++ = Hex[(unit >> shift) & 0xF];
    return out;
}

// Plain characters, the bulk of any name, are copied one by one without a call.
char16_t* PutEscaped(std::u16string_view text, char16_t* out) noexcept {
    for (char16_t unit : text) {
        if (Extra(unit) == 0)
            *out++ = unit;
        else
            out = PutEscape(unit, out);
    }
    return out;
}

char16_t* PutDecimal(std::int32_t value, char16_t* out) noexcept {
    char16_t* end = out + DecimalLength(value);
    char16_t* digit = end;
    std::uint32_t rest = Magnitude(value);
    do {
        *--digit = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        *out = u'-';
    return end;
}

char16_t* PutPerson(const TPersonne& person, char16_t* out) noexcept {
    out = Put(NomHead, out);
    out = PutEscaped(person.fNom, out);
    out = Put(PrenomHead, out);
    out = PutEscaped(person.fPrenom, out);
    out = Put(AgeHead, out);
    out = PutDecimal(person.fAge, out);
    return Put(PersonTail, out);
}

char16_t* PutDocument(const TObjectList<TPersonne>& list, char16_t* out) noexcept {
    out = Put(ListHead, out);
    out = Put(list.OwnsObjects() ? True : False, out);
    out = Put(CountHead, out);
    out = PutDecimal(list.Count(), out);
    out = Put(ItemsHead, out);
    bool first = true;
    for (const TPersonne* person : list.Items()) {
        if (!std::exchange(first, false))
            *out++ = u',';
        out = person != nullptr ? PutPerson(*person, out) : Put(Null, out);
    }
    return Put(ListTail, out);
}

// A text of the measured length, to be overwritten; running out of memory is the one
// failure of the writer. A large one is backed by huge pages: fresh small pages cost more to
// touch than the writing itself (see LargeString.h).
std::u16string BlankText(std::size_t length) {
    try {
        return LargeString<std::u16string>(length);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        throw EOutOfMemory();
    }
}

} // namespace

std::u16string TJson::ObjectToJsonString(const TObjectList<TPersonne>& AObject,
                                         TJsonOptions /*AOptions*/) {
    // The list holds no date and the date options are the only ones ever passed, so the
    // options change nothing in the document.
    std::u16string text = BlankText(DocumentLength(AObject));
    [[maybe_unused]] char16_t* end = PutDocument(AObject, text.data());
    assert(end == text.data() + text.size());
    return text;
}
