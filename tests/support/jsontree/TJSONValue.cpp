#include "TJSONValue.h"

#include <iterator>

TJSONValue::TJSONValue(TKind kind, std::u16string_view text)
    : FKind(kind)
    , FValue(text) {}

TJSONValue::~TJSONValue() {
    // Each value is emptied of its children before it dies, so no destructor below this one
    // has anything to release but its own text.
    std::vector<std::unique_ptr<TJSONValue>> pending = std::move(FItems);
    while (!pending.empty()) {
        std::unique_ptr<TJSONValue> value = std::move(pending.back());
        pending.pop_back();
        pending.insert(pending.end(), std::make_move_iterator(value->FItems.begin()),
                       std::make_move_iterator(value->FItems.end()));
        value->FItems.clear();
    }
}

TJSONValue& TJSONValue::Add(std::unique_ptr<TJSONValue> element) {
    FItems.push_back(std::move(element));
    return *FItems.back();
}

TJSONValue& TJSONValue::Add(std::u16string_view name, std::unique_ptr<TJSONValue> value) {
    FNames.emplace_back(name);
    return Add(std::move(value));
}
