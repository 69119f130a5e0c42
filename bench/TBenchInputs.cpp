#include "TBenchInputs.h"

#include "PersonGenerator.h"
#include "TJson.h"

#include <map>
#include <utility>

namespace {

std::unique_ptr<TBenchInputs> MakeInputs(TPlainList persons) {
    auto inputs = std::make_unique<TBenchInputs>();
    inputs->Plain = std::move(persons);
    inputs->List = std::make_unique<TObjectList<TPersonne>>(true);
    // Made as the program makes every person it holds, by the list itself ("Créer" and the
    // loader alike), so that the writers read the memory they read in the program.
    for (const TPlainPerson& person : inputs->Plain.Persons)
        inputs->List->Add(inputs->List->NewItem(person.Nom, person.Prenom, person.Age));
    // The slots are the list's own: the peers write and must read back as many as it has.
    inputs->Plain.Capacity = inputs->List->Items().size();
    // The document is ASCII, written one byte a character as the file holds it.
    inputs->Bytes = TJson::ObjectToJsonString(*inputs->List, DateOptions);
    inputs->Document.assign(inputs->Bytes.begin(), inputs->Bytes.end());
    return inputs;
}

TPlainList Repeated(const TPlainList& pattern, std::size_t count) {
    TPlainList list;
    list.Persons.reserve(count);
    while (list.Persons.size() < count)
        for (std::size_t i = 0; i < pattern.Persons.size() && list.Persons.size() < count; ++i)
            list.Persons.push_back(pattern.Persons[i]);
    return list;
}

} // namespace

const TBenchInputs& InputsFor(std::size_t count) {
    static std::map<std::size_t, std::unique_ptr<TBenchInputs>> made;
    std::unique_ptr<TBenchInputs>& inputs = made[count];
    if (!inputs)
        inputs = MakeInputs(GeneratePersons(count));
    return *inputs;
}

const TBenchInputs& RepeatingInputsFor(std::size_t count, std::size_t period) {
    static std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<TBenchInputs>> made;
    std::unique_ptr<TBenchInputs>& inputs = made[{count, period}];
    if (!inputs)
        inputs = MakeInputs(Repeated(GeneratePersons(period), count));
    return *inputs;
}
