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

using Utf16 = rapidjson::UTF16<char16_t>;
using Dom16 = rapidjson::GenericDocument<Utf16>;
using Value16 = rapidjson::GenericValue<Utf16>;

[[noreturn]] void Refuse(const char* peer) {
    throw std::runtime_error(std::string(peer) + " refused the document");
}

std::u16string TextOf(const Value16& value) {
    return std::u16string(value.GetString(), value.GetStringLength());
}

// Fills one list from the SAX events of the document: root object, its listHelper and items
// arrays, and the persons in items.
class SaxHandler : public rapidjson::BaseReaderHandler<Utf16, SaxHandler> {
public:
    PlainList list;

    bool Null() {
        return true; // an empty slot: the capacity is counted at the end of items
    }
    bool Bool(bool value) {
        if (FKey == TMember::OwnsObjects)
            list.OwnsObjects = value;
        return true;
    }
    bool Int(int value) { return Number(value); }
    bool Uint(unsigned value) { return Number(static_cast<std::int32_t>(value)); }
    bool String(const char16_t* text, rapidjson::SizeType length, bool) {
        if (FKey == TMember::Nom)
            FPerson.nom.assign(text, length);
        else if (FKey == TMember::Prenom)
            FPerson.prenom.assign(text, length);
        return true;
    }
    bool Key(const char16_t* text, rapidjson::SizeType length, bool) {
        const std::u16string_view key(text, length);
        FKey = key == u"nom"           ? TMember::Nom
               : key == u"prenom"      ? TMember::Prenom
               : key == u"age"         ? TMember::Age
               : key == u"ownsObjects" ? TMember::OwnsObjects
               : key == u"items"       ? TMember::Items
                                       : TMember::Other;
        return true;
    }
    // The root object stands at depth 1, its arrays at 2, the persons at 3.
    bool StartObject() {
        if (++FDepth == 3)
            FPerson = PlainPerson();
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        if (FDepth-- == 3)
            list.Persons.push_back(std::move(FPerson));
        return true;
    }
    bool StartArray() {
        if (++FDepth == 2)
            FInItems = FKey == TMember::Items;
        return true;
    }
    bool EndArray(rapidjson::SizeType count) {
        if (FDepth-- == 2 && FInItems)
            list.Capacity = count;
        return true;
    }

private:
    enum class TMember { Other, OwnsObjects, Items, Nom, Prenom, Age };

    bool Number(std::int32_t value) {
        if (FKey == TMember::Age)
            FPerson.age = value;
        return true;
    }

    TMember FKey = TMember::Other;
    int FDepth = 0;
    bool FInItems = false;
    PlainPerson FPerson;
};

} // namespace

PlainList LoadRapidJsonDom(const std::u16string& text) {
    Dom16 document;
    document.Parse(text.c_str());
    if (document.HasParseError() || !document.IsObject())
        Refuse("RapidJSON");
    PlainList list;
    list.OwnsObjects = document[u"ownsObjects"].GetBool();
    const Value16& items = document[u"items"];
    list.Capacity = items.Size();
    for (const Value16& item : items.GetArray()) {
        if (item.IsNull())
            continue;
        PlainPerson person;
        person.nom = TextOf(item[u"nom"]);
        person.prenom = TextOf(item[u"prenom"]);
        person.age = item[u"age"].GetInt();
        list.Persons.push_back(std::move(person));
    }
    return list;
}

PlainList LoadRapidJsonSax(const std::u16string& text) {
    rapidjson::GenericReader<Utf16, Utf16> reader;
    rapidjson::GenericStringStream<Utf16> stream(text.c_str());
    SaxHandler handler;
    if (reader.Parse(stream, handler).IsError())
        Refuse("RapidJSON SAX");
    return std::move(handler.list);
}

PlainList LoadSimdjson(std::u16string_view text) {
    static simdjson::dom::parser parser;
    const std::string utf8 = PeerToUtf8(text);
    simdjson::dom::element root;
    if (parser.parse(utf8).get(root) != simdjson::SUCCESS)
        Refuse("simdjson");
    PlainList list;
    list.OwnsObjects = bool(root["ownsObjects"]);
    simdjson::dom::array items = root["items"];
    list.Capacity = items.size();
    for (simdjson::dom::element item : items) {
        if (item.is_null())
            continue;
        PlainPerson person;
        person.nom = PeerToUtf16(std::string_view(item["nom"]));
        person.prenom = PeerToUtf16(std::string_view(item["prenom"]));
        person.age = static_cast<std::int32_t>(std::int64_t(item["age"]));
        list.Persons.push_back(std::move(person));
    }
    return list;
}

PlainList LoadNlohmann(std::u16string_view text) {
    const nlohmann::json document = nlohmann::json::parse(text.begin(), text.end());
    PlainList list;
    list.OwnsObjects = document.at("ownsObjects").get<bool>();
    const nlohmann::json& items = document.at("items");
    list.Capacity = items.size();
    for (const nlohmann::json& item : items) {
        if (item.is_null())
            continue;
        PlainPerson person;
        person.nom = PeerToUtf16(item.at("nom").get_ref<const std::string&>());
        person.prenom = PeerToUtf16(item.at("prenom").get_ref<const std::string&>());
        person.age = item.at("age").get<std::int32_t>();
        list.Persons.push_back(std::move(person));
    }
    return list;
}

PlainList LoadQtJson(std::u16string_view text) {
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QStringView(text.data(), qsizetype(text.size())).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        Refuse("QJsonDocument");
    const QJsonObject root = document.object();
    PlainList list;
    list.OwnsObjects = root.value(u"ownsObjects").toBool();
    const QJsonArray items = root.value(u"items").toArray();
    list.Capacity = std::size_t(items.size());
    for (const QJsonValue& item : items) {
        if (item.isNull())
            continue;
        const QJsonObject person = item.toObject();
        list.Persons.push_back({person.value(u"nom").toString().toStdU16String(),
                                person.value(u"prenom").toString().toStdU16String(),
                                person.value(u"age").toInt()});
    }
    return list;
}
