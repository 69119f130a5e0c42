#include "BenchInputs.h"

#include "PersonGenerator.h"
#include "TJson.h"

#include <map>

namespace {

std::unique_ptr<BenchInputs> MakeInputs(std::size_t count) {
    auto inputs = std::make_unique<BenchInputs>();
    inputs->plain = GeneratePersons(count);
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
    inputs->document = TJson::ObjectToJsonString(*inputs->list, DateOptions);
    // The document is ASCII: one byte per character in the file.
    inputs->bytes.assign(inputs->document.begin(), inputs->document.end());
    return inputs;
}

} // namespace

const BenchInputs& InputsFor(std::size_t count) {
    static std::map<std::size_t, std::unique_ptr<BenchInputs>> made;
    std::unique_ptr<BenchInputs>& inputs = made[count];
    if (!inputs)
        inputs = MakeInputs(count);
    return *inputs;
}
