// Any text through the JSON reader: an accepted text gives a tree, a refused one nothing, the
// event reader agrees on which is which, and a tree written out again reads back the same. The
// bytes read as 8-bit units give what their units read as UTF-16 give.
#include "FuzzInput.h"
#include "JsonReader.h"
#include "TJSONObject.h"
#include "UnicodeEscape.h"

#include <utility>
#include <vector>

namespace {

// Takes every event and keeps nothing: only the reader's answer counts.
struct TNullHandler {
    void StartObject() {}
    void Key(TNarrowOrWideUnits) {}
    void EndObject() {}
    void StartArray() {}
    void EndArray() {}
    void String(TNarrowOrWideUnits) {}
    void Number(TNarrowOrWideUnits) {}
    void True() {}
    void False() {}
    void Null() {}
};

// Every code unit outside printable ASCII escaped, so that any string, lone surrogates
// included, survives the trip.
void AppendString(std::u16string& out, std::u16string_view text) {
    char16_t escape[6];
    out += u'"';
    for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\')
            out += unit;
        else
            out.append(escape, PutUnicodeEscape(unit, escape));
    }
    out += u'"';
}

// Writes a scalar whole, or the opening of a container; answers whether one was opened.
bool Open(std::u16string& out, const TJSONValue& value) {
    switch (value.Kind()) {
    case TJSONValue::TKind::Object:
        out += u'{';
        return true;
    case TJSONValue::TKind::Array:
        out += u'[';
        return true;
    case TJSONValue::TKind::String:
        AppendString(out, value.Value());
        return false;
    case TJSONValue::TKind::Number:
        out += value.Value();
        return false;
    case TJSONValue::TKind::True:
        out += u"true";
        return false;
    case TJSONValue::TKind::False:
        out += u"false";
        return false;
    case TJSONValue::TKind::Null:
        out += u"null";
        return false;
    }
    Finding("a value of no known kind");
}

// The tree as compact JSON, written without recursion since a tree can nest as deep as its
// text does.
std::u16string Canonical(const TJSONValue& root) {
    std::u16string out;
    std::vector<std::pair<const TJSONValue*, std::size_t>> open;
    if (Open(out, root))
        open.emplace_back(&root, 0);
    while (!open.empty()) {
        const TJSONValue* container = open.back().first;
        const std::size_t next = open.back().second++;
        const bool isObject = container->Kind() == TJSONValue::TKind::Object;
        if (next == container->Count()) {
            out += isObject ? u'}' : u']';
            open.pop_back();
            continue;
        }
        if (next > 0)
            out += u',';
        if (isObject) {
            AppendString(out, container->Name(next));
            out += u':';
        }
        const TJSONValue& item = container->Item(next);
        if (Open(out, item))
            open.emplace_back(&item, 0);
    }
    return out;
}

void Check(const std::u16string& text) {
    TNullHandler handler;
    const bool accepted = ReadJson(text, handler);
    std::unique_ptr<TJSONValue> tree = TJSONObject::ParseJSONValue(text);
    Expect(accepted == (tree != nullptr), "the tree reader and the event reader disagree");
    if (!tree)
        return;
    const std::u16string written = Canonical(*tree);
    std::unique_ptr<TJSONValue> again = TJSONObject::ParseJSONValue(written);
    Expect(again != nullptr, "a tree written out is refused");
    Expect(Canonical(*again) == written, "a tree written out reads back different");
}

// The same units held one byte each and two bytes each: the same answer and the same tree.
void CheckWidths(std::string_view bytes) {
    const std::u16string units = TNarrowOrWideUnits(bytes).ToU16String();
    TNullHandler handler;
    const bool accepted = ReadJson(bytes, handler);
    Expect(accepted == ReadJson(units, handler), "8-bit text and UTF-16 text read differently");
    if (!accepted)
        return;
    std::unique_ptr<TJSONValue> narrow = TJSONObject::ParseJSONValue(bytes);
    std::unique_ptr<TJSONValue> wide = TJSONObject::ParseJSONValue(units);
    Expect(narrow && wide && Canonical(*narrow) == Canonical(*wide),
           "8-bit text and UTF-16 text give different trees");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckBothReadings(data, size, Check);
    CheckWidths(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
