/*
 * Parses one document with different JSON parsers and brings each result into a TPlainList, so
 * that the results can be compared. Each loader takes the ownership flag, sets the capacity to the
 * length of items with its null slots included, and appends a person for each slot that is not
 * null. Four loaders walk a parsed tree, while the SAX one lets TSaxHandler build the list as the
 * reader runs. Names end as UTF-16 whatever form the parser gives them in, and a document that
 * does not parse ends in an exception.
 */
#include "PeerLoaders.h"

#include "PeerText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <simdjson.h>
#include <stdexcept>

namespace {

[[noreturn]] void Refuse(const char* peer) {
    throw std::runtime_error(std::string(peer) + " refused the document");
}

std::u16string TextOf(const rapidjson::Value& value) {
    return PeerToUtf16(std::string_view(value.GetString(), value.GetStringLength()));
}

// Fills one list from the SAX events of the document: root object, its listHelper and items
// arrays, and the persons in items.
class TSaxHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TSaxHandler> {
public:
    TPlainList FList;

    bool Null() {
        return true; // an empty slot: the capacity is counted at the end of items
    }
    bool Bool(bool value) {
        if (FKey == TMember::OwnsObjects)
            FList.OwnsObjects = value;
        return true;
    }
    // The reader sends non-negative integers to Uint and negative ones to Int, so 42 and -5 arrive
    // by different calls and meet in Number.
    bool Int(int value) { return Number(value); }
    bool Uint(unsigned value) { return Number(static_cast<std::int32_t>(value)); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (FKey == TMember::Nom)
            FPerson.Nom = PeerToUtf16(std::string_view(text, length));
        else if (FKey == TMember::Prenom)
            FPerson.Prenom = PeerToUtf16(std::string_view(text, length));
        return true;
    }
    // Keeps the latest member name, by which the value event that follows chooses its field.
    // Unknown names become Other, so their values are dropped.
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view key(text, length);
        FKey = key == "nom"           ? TMember::Nom
               : key == "prenom"      ? TMember::Prenom
               : key == "age"         ? TMember::Age
               : key == "ownsObjects" ? TMember::OwnsObjects
               : key == "items"       ? TMember::Items
                                      : TMember::Other;
        return true;
    }
    // The root object stands at depth 1, its arrays at 2, the persons at 3.
    bool StartObject() {
        if (++FDepth == 3)
            FPerson = TPlainPerson();
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        if (FDepth-- == 3)
            FList.Persons.push_back(std::move(FPerson));
        return true;
    }
    bool StartArray() {
        // FInItems is kept apart from FKey, which has moved on to the persons' members by the time
        // the array ends.
        if (++FDepth == 2)
            FInItems = FKey == TMember::Items;
        return true;
    }
    bool EndArray(rapidjson::SizeType count) {
        // The decrement stands left of the && so that the depth goes down at the end of every
        // array. The count includes nulls: three persons and one null give a capacity of 4.
        if (FDepth-- == 2 && FInItems)
            FList.Capacity = count;
        return true;
    }

private:
    enum class TMember { Other, OwnsObjects, Items, Nom, Prenom, Age };

    bool Number(std::int32_t value) {
        if (FKey == TMember::Age)
            FPerson.Age = value;
        return true;
    }

    TMember FKey = TMember::Other;
    int FDepth = 0;
    bool FInItems = false;
    TPlainPerson FPerson;
};

} // namespace

TPlainList LoadRapidJsonDom(const std::string& bytes) {
    rapidjson::Document document;
    document.Parse(bytes.c_str(), bytes.size());
    if (document.HasParseError() || !document.IsObject())
        Refuse("RapidJSON");
    TPlainList list;
    list.OwnsObjects = document["ownsObjects"].GetBool();
    const rapidjson::Value& items = document["items"];
    list.Capacity = items.Size();
    for (const rapidjson::Value& item : items.GetArray()) {
        if (item.IsNull())
            continue;
        TPlainPerson person;
        person.Nom = TextOf(item["nom"]);
        person.Prenom = TextOf(item["prenom"]);
        person.Age = item["age"].GetInt();
        list.Persons.push_back(std::move(person));
    }
    return list;
}

TPlainList LoadRapidJsonSax(const std::string& bytes) {
    rapidjson::Reader reader;
    // StringStream reads up to the terminating zero, which c_str() provides, so no length is
    // passed.
    rapidjson::StringStream stream(bytes.c_str());
    TSaxHandler handler;
    if (reader.Parse(stream, handler).IsError())
        Refuse("RapidJSON SAX");
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // list would be copied.
    return std::move(handler.FList);
}

TPlainList LoadSimdjson(const std::string& bytes) {
    // The parser owns the memory that root and items refer to, so they hold only until the next
    // parse. Being static, it keeps its buffers from one call to the next.
    static simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(bytes).get(root) != simdjson::SUCCESS)
        Refuse("simdjson");
    TPlainList list;
    list.OwnsObjects = bool(root["ownsObjects"]);
    simdjson::dom::array items = root["items"];
    list.Capacity = items.size();
    for (simdjson::dom::element item : items) {
        if (item.is_null())
            continue;
        TPlainPerson person;
        person.Nom = PeerToUtf16(std::string_view(item["nom"]));
        person.Prenom = PeerToUtf16(std::string_view(item["prenom"]));
        person.Age = static_cast<std::int32_t>(std::int64_t(item["age"]));
        list.Persons.push_back(std::move(person));
    }
    return list;
}

TPlainList LoadNlohmann(const std::string& bytes) {
    // Both parse and at() throw the library's own exceptions, for a malformed document or a
    // missing member, so Refuse is not needed here.
    const nlohmann::json document = nlohmann::json::parse(bytes);
    TPlainList list;
    list.OwnsObjects = document.at("ownsObjects").get<bool>();
    const nlohmann::json& items = document.at("items");
    list.Capacity = items.size();
    for (const nlohmann::json& item : items) {
        if (item.is_null())
            continue;
        TPlainPerson person;
        person.Nom = PeerToUtf16(item.at("nom").get_ref<const std::string&>());
        person.Prenom = PeerToUtf16(item.at("prenom").get_ref<const std::string&>());
        person.Age = item.at("age").get<std::int32_t>();
        list.Persons.push_back(std::move(person));
    }
    return list;
}

TPlainList LoadQtJson(const std::string& bytes) {
    QJsonParseError error{};
    // fromRawData wraps the bytes without copying them, so they must stay alive and unchanged
    // while the parser reads them.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        Refuse("QJsonDocument");
    const QJsonObject root = document.object();
    TPlainList list;
    // A missing or wrongly typed member gives a default in this loader (false, an empty array, an
    // empty string or 0) rather than an error.
    list.OwnsObjects = root.value(u"ownsObjects").toBool();
    const QJsonArray items = root.value(u"items").toArray();
    list.Capacity = std::size_t(items.size());
    for (const QJsonValue& item : items) {
        if (item.isNull())
            continue;
        const QJsonObject person = item.toObject();
        // QString already holds UTF-16, so the names need no PeerToUtf16.
        list.Persons.push_back({person.value(u"nom").toString().toStdU16String(),
                                person.value(u"prenom").toString().toStdU16String(),
                                person.value(u"age").toInt()});
    }
    return list;
}
