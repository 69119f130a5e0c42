#include "BenchInputs.h"

#include "PersonGenerator.h"
#include "TJson.h"

#include <map>
#include <utility>

namespace {

std::unique_ptr<BenchInputs> MakeInputs(PlainList persons) {
    auto inputs = std::make_unique<BenchInputs>();
    inputs->plain = std::move(persons);
    inputs->list = std::make_unique<TObjectList<TPersonne>>(true);
    // Made as the program makes every person it holds, by the list itself ("Créer" and the
    // loader alike), so that the writers read the memory they read in the program.
    for (const PlainPerson& person : inputs->plain.persons) {
        TPersonne* made = inputs->list->NewItem();
        made->SetNom(person.nom);
        made->SetPrenom(person.prenom);
        made->SetAge(person.age);
        inputs->list->Add(made);
    }
    // The slots are the list's own: the peers write and must read back as many as it has.
    inputs->plain.capacity = inputs->list->Items().size();
    inputs->document = TJson::ObjectToJsonString(*inputs->list, DateOptions);
    // The document is ASCII: one byte per character in the file.
    inputs->bytes.assign(inputs->document.begin(), inputs->document.end());
    return inputs;
}

PlainList Repeated(const PlainList& pattern, std::size_t count) {
    PlainList list;
    list.persons.reserve(count);
    while (list.persons.size() < count)
        for (std::size_t i = 0; i < pattern.persons.size() && list.persons.size() < count; ++i)
            list.persons.push_back(pattern.persons[i]);
    return list;
}

} // namespace

const BenchInputs& InputsFor(std::size_t count) {
    static std::map<std::size_t, std::unique_ptr<BenchInputs>> made;
    std::unique_ptr<BenchInputs>& inputs = made[count];
    if (!inputs)
        inputs = MakeInputs(GeneratePersons(count));
    return *inputs;
}

const BenchInputs& RepeatingInputsFor(std::size_t count, std::size_t period) {
    static std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<BenchInputs>> made;
    std::unique_ptr<BenchInputs>& inputs = made[{count, period}];
    if (!inputs)
        inputs = MakeInputs(Repeated(GeneratePersons(period), count));
    return *inputs;
}
