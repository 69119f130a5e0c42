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
    if (read.ownsObjects != written.ownsObjects || read.capacity != written.capacity ||
        read.persons.size() != written.persons.size())
        return false;
    for (std::size_t i = 0; i < read.persons.size(); ++i)
        if (!SamePerson(read.persons[i], written.persons[i]))
            return false;
    return true;
}

bool SameList(const TObjectList<TPersonne>& read, const PlainList& written) {
    if (read.OwnsObjects() != written.ownsObjects ||
        static_cast<std::size_t>(read.Count()) != written.persons.size() ||
        read.Items().size() != written.capacity)
        return false;
    for (std::size_t i = 0; i < read.Items().size(); ++i) {
        const TPersonne* person = read.Items()[i];
        if (i < written.persons.size()
                ? person == nullptr || !SamePerson(*person, written.persons[i])
                : person != nullptr)
            return false;
    }
    return true;
}
