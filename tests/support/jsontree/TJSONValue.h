#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One value of a JSON tree. An object holds its members in text order, repeated names
// included; an array its elements; a string its code units; a number its text as written.
// True and false are kinds of their own.
class TJSONValue {
public:
    enum class TKind : std::uint8_t { Object, Array, String, Number, True, False, Null };

    // text is the string's code units or the number as written; the other kinds have none.
    explicit TJSONValue(TKind kind, std::u16string_view text = {});
    // Releases the values below without recursion, so that any depth of nesting is released.
    ~TJSONValue();
    TJSONValue(const TJSONValue&) = delete;
    TJSONValue& operator=(const TJSONValue&) = delete;

    TKind Kind() const { return FKind; }
    // The string's code units or the number as written; empty for the other kinds.
    const std::u16string& Value() const { return FValue; }

    // The members of an object or the elements of an array.
    std::size_t Count() const { return FItems.size(); }
    const TJSONValue& Item(std::size_t index) const { return *FItems[index]; }
    // The name of an object's member.
    const std::u16string& Name(std::size_t index) const { return FNames[index]; }

    // Appends an element to an array; returns it.
    TJSONValue& Add(std::unique_ptr<TJSONValue> element);
    // Appends a member to an object; returns its value.
    TJSONValue& Add(std::u16string_view name, std::unique_ptr<TJSONValue> value);

private:
    TKind FKind;
    std::u16string FValue;
    std::vector<std::u16string> FNames;
    std::vector<std::unique_ptr<TJSONValue>> FItems;
};
