/*
 * Writes one person list as JSON in four ways, three through a library and one by hand. Each
 * writer walks the slots in order, puts null for an empty one, and gives the same three members:
 * the ownership flag, the count in a one-element array, and the items. Three of them take the
 * names as UTF-16 through Wide and a reused room; the nlohmann one converts them to UTF-8 instead.
 */
#include "PeerWriters.h"

#include "PeerText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <rapidjson/writer.h>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

using TUtf16 = rapidjson::UTF16<char16_t>;
using TAscii = rapidjson::ASCII<char>;

// Works on one code unit at a time, so a character beyond U+FFFF comes out as two escapes, one per
// surrogate, which is the form JSON asks for.
void AppendEscaped(std::string& out, std::u16string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    out += '"';
    for (char16_t c : text) {
        switch (c) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'/':
            out += "\\/";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            // U+007F is the last unit written as it is, so the cast to char below always gets a
            // value that fits one ASCII byte.
            if (c < 0x20 || c > 0x7F) {
                out += "\\u";
                // Four digits, the highest first: é (0x00E9) gives 0, 0, E, 9.
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += Hex[(c >> shift) & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// The peers take UTF-16 names: one held a byte a unit is widened into room, which lasts
// from name to name, so that the peers pay a copy but no allocation.
std::u16string_view Wide(const TPersonne::TNameUnits& name, std::u16string& room) {
    // The view returned points either at the name's own units or into room, so it must be used up
    // before the next call with the same room.
    return name.Visit([&room](auto units) {
        if constexpr (std::is_same_v<decltype(units), std::u16string_view>) {
            return units;
        } else {
            room.resize(units.size());
            std::transform(units.begin(), units.end(), room.begin(), [](char c) {
                // By way of unsigned char: where char is signed, the byte 0xE9 would otherwise
                // widen to 0xFFE9 instead of 0x00E9.
                return static_cast<char16_t>(static_cast<unsigned char>(c));
            });
            return std::u16string_view(room);
        }
    });
}

void AppendInteger(std::string& out, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room. No terminator is written, hence the append up to end.
    char digits[12];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

} // namespace

void WriteRapidJson(const TObjectList<TPersonne>& list, TRapidJsonBuffer& buffer) {
    rapidjson::Writer<TRapidJsonBuffer, TUtf16, TAscii> writer(buffer);
    writer.StartObject();
    writer.Key(u"ownsObjects");
    writer.Bool(list.OwnsObjects());
    writer.Key(u"listHelper");
    writer.StartArray();
    // The list's count, not its slots: three persons in four slots give [3] here, then three
    // objects and a null.
    writer.Int(list.Count());
    writer.EndArray();
    writer.Key(u"items");
    writer.StartArray();
    std::u16string room;
    for (const TPersonne* person : list.Items()) {
        if (person == nullptr) {
            writer.Null();
            continue;
        }
        writer.StartObject();
        writer.Key(u"nom");
        const std::u16string_view nom = Wide(person->NomUnits(), room);
        // Written out before Wide is called for prenom, which may overwrite the room that nom
        // points into.
        writer.String(nom.data(), static_cast<rapidjson::SizeType>(nom.size()));
        writer.Key(u"prenom");
        const std::u16string_view prenom = Wide(person->PrenomUnits(), room);
        writer.String(prenom.data(), static_cast<rapidjson::SizeType>(prenom.size()));
        writer.Key(u"age");
        writer.Int(person->fAge);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

std::string WriteByAppending(const TObjectList<TPersonne>& list) {
    std::string out = "{\"ownsObjects\":";
    out += list.OwnsObjects() ? "true" : "false";
    out += ",\"listHelper\":[";
    AppendInteger(out, list.Count());
    out += "],\"items\":[";
    bool first = true;
    std::u16string room;
    for (const TPersonne* person : list.Items()) {
        if (!first)
            out += ',';
        // Cleared before the null test, so that a null in the first slot is still followed by a
        // comma.
        first = false;
        if (person == nullptr) {
            out += "null";
            continue;
        }
        out += "{\"nom\":";
        AppendEscaped(out, Wide(person->NomUnits(), room));
        out += ",\"prenom\":";
        AppendEscaped(out, Wide(person->PrenomUnits(), room));
        out += ",\"age\":";
        AppendInteger(out, person->fAge);
        out += '}';
    }
    out += "]}";
    return out;
}

std::string WriteNlohmann(const TObjectList<TPersonne>& list) {
    // The ordered type keeps members as inserted; the default json type would sort them, putting
    // age before nom.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const TPersonne* person : list.Items()) {
        if (person == nullptr) {
            items.push_back(nullptr);
            continue;
        }
        nlohmann::ordered_json object;
        object["nom"] = PeerToUtf8(person->Nom());
        object["prenom"] = PeerToUtf8(person->Prenom());
        object["age"] = person->fAge;
        items.push_back(std::move(object));
    }
    nlohmann::ordered_json document;
    document["ownsObjects"] = list.OwnsObjects();
    document["listHelper"] = nlohmann::ordered_json::array({list.Count()});
    document["items"] = std::move(items);
    // The -1 asks for one line without indentation.
    return document.dump(-1, ' ', true);
}

QByteArray WriteQtJson(const TObjectList<TPersonne>& list) {
    QJsonArray items;
    std::u16string room;
    for (const TPersonne* person : list.Items()) {
        if (person == nullptr) {
            items.append(QJsonValue::Null);
            continue;
        }
        const std::u16string_view nom = Wide(person->NomUnits(), room);
        // fromUtf16 copies the units, so nom is kept before the next Wide call reuses room; built
        // any later, it could hold the text of prenom.
        const QString nomText = QString::fromUtf16(nom.data(), qsizetype(nom.size()));
        const std::u16string_view prenom = Wide(person->PrenomUnits(), room);
        items.append(QJsonObject{
            {u"nom"_qs, nomText},
            {u"prenom"_qs, QString::fromUtf16(prenom.data(), qsizetype(prenom.size()))},
            {u"age"_qs, person->fAge},
        });
    }
    // QJsonObject keeps its members sorted by key, so the text starts with items and ends with
    // ownsObjects, whatever the order here.
    const QJsonObject document{
        {u"ownsObjects"_qs, list.OwnsObjects()},
        {u"listHelper"_qs, QJsonArray{list.Count()}},
        {u"items"_qs, items},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}
