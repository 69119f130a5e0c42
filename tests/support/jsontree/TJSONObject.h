#pragma once

#include "TJSONValue.h"
#include "TNarrowOrWideUnits.h"

#include <memory>
#include <string_view>

// The entry to the JSON value tree: reading a whole text into one. The program reads its
// document straight into a person list; the tree is for the tests, fuzzers and benchmarks
// that state what the reader builds.
class TJSONObject {
public:
    // The tree of the text, of either width, owned by the caller, or nullptr when the text is
    // refused. No error is reported for any text. True and false are always kinds of their own,
    // whatever UseBool says.
    static std::unique_ptr<TJSONValue> ParseJSONValue(TNarrowOrWideUnits Data,
                                                      bool UseBool = false);
    static std::unique_ptr<TJSONValue> ParseJSONValue(std::u16string_view Data,
                                                      bool UseBool = false) {
        return ParseJSONValue(TNarrowOrWideUnits(Data), UseBool);
    }
    static std::unique_ptr<TJSONValue> ParseJSONValue(std::string_view Data, bool UseBool = false) {
        return ParseJSONValue(TNarrowOrWideUnits(Data), UseBool);
    }
};
