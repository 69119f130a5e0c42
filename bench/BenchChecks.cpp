#include "BenchChecks.h"

namespace {

bool SamePerson(const TPersonne& read, const PlainPerson& written) {
    return read.Nom() == written.nom && read.Prenom() == written.prenom && read.fAge == written.age;
}

bool SamePerson(const PlainPerson& read, const PlainPerson& written) {
    return read.nom == written.nom && read.prenom == written.prenom && read.age == written.age;
}

} // namespace

bool SameList(const PlainList& read, const PlainList& written) {
    if (read.OwnsObjects != written.OwnsObjects || read.Capacity != written.Capacity ||
        read.Persons.size() != written.Persons.size())
        return false;
    for (std::size_t i = 0; i < read.Persons.size(); ++i)
        if (!SamePerson(read.Persons[i], written.Persons[i]))
            return false;
    return true;
}

bool SameList(const TObjectList<TPersonne>& read, const PlainList& written) {
    if (read.OwnsObjects() != written.OwnsObjects ||
        static_cast<std::size_t>(read.Count()) != written.Persons.size() ||
        read.Items().size() != written.Capacity)
        return false;
    for (std::size_t i = 0; i < read.Items().size(); ++i) {
        const TPersonne* person = read.Items()[i];
        if (i < written.Persons.size()
                ? person == nullptr || !SamePerson(*person, written.Persons[i])
                : person != nullptr)
            return false;
    }
    return true;
}
