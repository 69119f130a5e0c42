/*
 * Builds a JSON tree from the events ReadJson sends to a builder. FOpen is the stack of containers
 * not yet closed; its last entry receives each new value, while FRoot owns the top value and
 * through it the whole tree.
 */
#include "TJSONObject.h"

#include "JsonReader.h"

#include <vector>

namespace {

// Builds the tree from the reader's events.
class TTreeBuilder {
public:
    std::unique_ptr<TJSONValue> TakeRoot() { return std::move(FRoot); }

    void StartObject() { FOpen.push_back(&Add(TJSONValue::TKind::Object)); }
    void StartArray() { FOpen.push_back(&Add(TJSONValue::TKind::Array)); }
    void EndObject() { FOpen.pop_back(); }
    void EndArray() { FOpen.pop_back(); }
    // Held until the member's value arrives. In {"a":[1]}, the name is used as the array starts,
    // so names nested deeper may overwrite it.
    void Key(TNarrowOrWideUnits name) { FName = name.ToU16String(); }
    void String(TNarrowOrWideUnits value) { Add(TJSONValue::TKind::String, value.ToU16String()); }
    void Number(TNarrowOrWideUnits written) {
        Add(TJSONValue::TKind::Number, written.ToU16String());
    }
    void True() { Add(TJSONValue::TKind::True); }
    void False() { Add(TJSONValue::TKind::False); }
    void Null() { Add(TJSONValue::TKind::Null); }

private:
    TJSONValue& Add(TJSONValue::TKind kind, std::u16string_view text = {}) {
        auto value = std::make_unique<TJSONValue>(kind, text);
        if (FOpen.empty()) {
            FRoot = std::move(value);
            return *FRoot;
        }
        TJSONValue& parent = *FOpen.back();
        if (parent.Kind() == TJSONValue::TKind::Object)
            return parent.Add(FName, std::move(value));
        return parent.Add(std::move(value));
    }

    std::unique_ptr<TJSONValue> FRoot;
    // Not owners; the pointers stay valid as a parent grows, since its vector moves unique_ptrs,
    // not values.
    std::vector<TJSONValue*> FOpen;
    std::u16string FName;
};

} // namespace

std::unique_ptr<TJSONValue> TJSONObject::ParseJSONValue(TNarrowOrWideUnits Data, bool UseBool) {
    static_cast<void>(UseBool);
    TTreeBuilder builder;
    // A partly built tree is released with the builder.
    if (!ReadJson(Data, builder))
        return nullptr;
    return builder.TakeRoot();
}
